/*
 * Builds the leave-record form on TRecordFormDaily: it creates the controls, places them in pairs
 * on the field grid, and declares each control's column in table Holiday so the base can load,
 * empty and save them. Picking or typing a department hands the department and party boxes to
 * refillPersons.
 */
#include "personnel/FrmHolidayEdit.h"

#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

TFrmHolidayEdit::TFrmHolidayEdit(QWidget *parent)
    : TRecordFormDaily(QStringLiteral("事假记录编辑"), QStringLiteral("Holiday"), parent)
{
    setObjectName(QStringLiteral("FrmHolidayEdit"));
    // Leave is kept for the departments below the top level.
    cbbDeptment = newCombo("cbbDeptment", QStringLiteral("select f_name from DepartMent Where F_Parent <> '000'"));
    // Party and responsible person start from the same name list, but only the party box is passed
    // to refillPersons on a department change, so cbbFzr keeps the full list.
    cbbDsr = newCombo("cbbDsr", employeeNames());
    cbbtopic = newCombo("cbbtopic", QStringLiteral("select f_name from sjLx"));
    cbbFzr = newCombo("cbbFzr", employeeNames());
    dtpBegDate = newDate("dtpBegDate");
    dtpEndDate = newDate("dtpEndDate");
    Mem1 = newMemo("Mem1");
    dtpDate = newDate("dtpDate");
    CheckBox1 = newCheck("CheckBox1", QStringLiteral("是否销假"));
    mem2 = newMemo("mem2");
    Mem1->setFixedHeight(90);
    mem2->setFixedHeight(64);

    QGridLayout *g = fieldGrid();
    addField(g, 0, 0, QStringLiteral("部  门："), cbbDeptment);
    addField(g, 0, 1, QStringLiteral("当事人："), cbbDsr);
    addField(g, 1, 0, QStringLiteral("请假类型："), cbbtopic);
    addField(g, 1, 1, QStringLiteral("负责人："), cbbFzr);
    addField(g, 2, 0, QStringLiteral("起始日期："), dtpBegDate);
    addField(g, 2, 1, QStringLiteral("截止日期："), dtpEndDate);
    // A column span of 2 lets the memo run across both pairs: addField puts it at column 1,
    // spanning 3 columns.
    addField(g, 3, 0, QStringLiteral("事件经过："), Mem1, 1, 2);
    addField(g, 4, 0, QStringLiteral("登记日期："), dtpDate);
    // Without a caption the check box goes in column 3, the right pair's input column, beside the
    // registration date.
    g->addWidget(CheckBox1, 4, 3);
    addField(g, 5, 0, QStringLiteral("备注："), mem2, 1, 2);

    fields()
        .Text(cbbDeptment, QStringLiteral("F_Department"), 50)
        .Text(cbbDsr, QStringLiteral("F_Dsr"), 50, true)
        .Text(cbbtopic, QStringLiteral("F_Topic"), 50)
        .Text(cbbFzr, QStringLiteral("F_Fzr"), 50, true)
        .Date(dtpBegDate, QStringLiteral("F_BegDate"))
        .Date(dtpEndDate, QStringLiteral("F_EndDate"))
        .Text(Mem1, QStringLiteral("F_Reason"))
        .Date(dtpDate, QStringLiteral("F_Date"))
        .Check(CheckBox1, QStringLiteral("F_Flag"))
        .Text(mem2, QStringLiteral("F_Mem"));

    setUpdateRow(TUpdateRow::ByLookup);
    // textEdited fires only when the user types, not when a record load sets the text;
    // textActivated fires on a pick from the list.
    connect(cbbDeptment->lineEdit(), &QLineEdit::textEdited, this, &TFrmHolidayEdit::cbbDeptmentChange);
    connect(cbbDeptment, &QComboBox::textActivated, this, &TFrmHolidayEdit::cbbDeptmentChange);
    finishLayout();
}

void TFrmHolidayEdit::cbbDeptmentChange()
{
    refillPersons(cbbDeptment, cbbDsr);
}

