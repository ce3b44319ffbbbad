/*
 * Builds the training-record form over table PxRec: controls for department, topic, type,
 * lecturer, dates, participants, time, result, fee, place, memo and absence, placed on the field
 * grid and each declared with its column. The participants box takes a free list of names, and
 * changing the department hands it to refillPersons.
 */
#include "personnel/FrmPxEdit.h"

#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

TFrmPxEdit::TFrmPxEdit(QWidget *parent)
    : TRecordFormDaily(QStringLiteral("培训记录编辑"), QStringLiteral("PxRec"), parent)
{
    setObjectName(QStringLiteral("FrmPxEdit"));
    // The creation order below follows the grid's rows, so with Qt's default focus chain Tab walks
    // the form row by row.
    cbbDepartMent = newCombo("cbbDepartMent", QStringLiteral("select f_name from DepartMent"));
    edtname = newEdit("edtname");
    cbbType = newCombo("cbbType", QStringLiteral("select f_name from pxtype"));
    edtFzr = newEdit("edtFzr");
    dtpBegDate = newDate("dtpBegDate");
    dtpEndDate = newDate("dtpEndDate");
    cbbDsr = newCombo("cbbDsr", employeeNames());
    edtTime = newEdit("edtTime");
    cbbachieve = newCombo("cbbachieve", QStringLiteral("select f_name from pxgrade"));
    // The fee box accepts up to 15 digits and 4 decimals and starts as 0.00; it is declared as
    // Money, not Number.
    cepxfy = newMoneyEdit("cepxfy");
    dtpDate = newDate("dtpDate");
    edtAddress = newEdit("edtAddress");
    Mem1 = newMemo("Mem1");
    CheckBox1 = newCheck("CheckBox1", QStringLiteral("缺席否"));
    Mem1->setFixedHeight(80);
    // Its column is declared with 255, where the single-name boxes get 50, leaving room for
    // several names.
    cbbDsr->setToolTip(QStringLiteral("多人时用“,”或“，”分隔"));

    QGridLayout *g = fieldGrid();
    addField(g, 0, 0, QStringLiteral("部门："), cbbDepartMent);
    addField(g, 0, 1, QStringLiteral("培训课题："), edtname);
    addField(g, 1, 0, QStringLiteral("培训类型："), cbbType);
    addField(g, 1, 1, QStringLiteral("培训主讲："), edtFzr);
    addField(g, 2, 0, QStringLiteral("起始日期："), dtpBegDate);
    addField(g, 2, 1, QStringLiteral("截止日期："), dtpEndDate);
    addField(g, 3, 0, QStringLiteral("参加人："), cbbDsr, 1, 2);
    addField(g, 4, 0, QStringLiteral("培训时间："), edtTime);
    addField(g, 4, 1, QStringLiteral("培训成绩："), cbbachieve);
    addField(g, 5, 0, QStringLiteral("培训费用："), cepxfy);
    addField(g, 5, 1, QStringLiteral("登记日期："), dtpDate);
    addField(g, 6, 0, QStringLiteral("培训地点："), edtAddress, 1, 2);
    addField(g, 7, 0, QStringLiteral("备注："), Mem1, 1, 2);
    // The uncaptioned check box goes in column 1, the left pair's input column, under the memo.
    g->addWidget(CheckBox1, 8, 1);

    fields()
        .Text(cbbDepartMent, QStringLiteral("F_Department"), 50)
        .Text(edtname, QStringLiteral("F_Name"), 100)
        .Text(cbbType, QStringLiteral("F_Type"), 50)
        .Text(edtFzr, QStringLiteral("F_Fzr"), 50, true)
        .Date(dtpBegDate, QStringLiteral("F_BegDate"))
        .Date(dtpEndDate, QStringLiteral("F_EndDate"))
        .Text(cbbDsr, QStringLiteral("F_Dsr"), 255, true)
        .Text(edtTime, QStringLiteral("F_Time"), 50)
        .Text(cbbachieve, QStringLiteral("F_Achieve"), 50)
        .Money(cepxfy, QStringLiteral("F_Price"))
        .Date(dtpDate, QStringLiteral("F_Date"))
        .Text(edtAddress, QStringLiteral("F_Address"), 100)
        .Text(Mem1, QStringLiteral("F_Mem"))
        .Check(CheckBox1, QStringLiteral("F_Flag"));

    // Both typing and picking a department refill the participants; a record load does not fire
    // textEdited.
    connect(cbbDepartMent->lineEdit(), &QLineEdit::textEdited, this, &TFrmPxEdit::cbbDepartMentChange);
    connect(cbbDepartMent, &QComboBox::textActivated, this, &TFrmPxEdit::cbbDepartMentChange);
    finishLayout();
}

void TFrmPxEdit::cbbDepartMentChange()
{
    refillPersons(cbbDepartMent, cbbDsr);
}

