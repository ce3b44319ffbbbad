/*
 * Builds the award and punishment edit form over the aWardRec table on top of TRecordFormDaily.
 * The constructor creates the inputs, places them in the field grid and binds each one to its
 * column through the fields() chain. It then adds a history tab whose grid shows QryTable.
 * Changing the department refills the person combo.
 */
#include "personnel/FrmAwardEdit.h"

#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmAwardEdit::TFrmAwardEdit(QWidget *parent)
    : TRecordFormDaily(QStringLiteral("奖罚记录编辑"), QStringLiteral("aWardRec"), parent)
{
    setObjectName(QStringLiteral("FrmAwardEdit"));
    cbbdepartment = newCombo("cbbdepartment", QStringLiteral("select f_name from DepartMent"));
    cbbDsr = newCombo("cbbDsr", employeeNames());
    cbbZw = newCombo("cbbZw", QStringLiteral("select f_name from zw"));
    cbbAwardLx = newCombo("cbbAwardLx", QStringLiteral("select f_name from AWardLx"));
    dtpDate = newDate("dtpDate");
    cbbFzr = newCombo("cbbFzr", employeeNames());
    Mem1 = newMemo("Mem1");
    Mem2 = newMemo("Mem2");
    Mem3 = newMemo("Mem3");
    Mem4 = newMemo("Mem4");
    for (QPlainTextEdit *m : {Mem1, Mem2, Mem3, Mem4})
        m->setFixedHeight(64);

    QGridLayout *g = fieldGrid();
    addField(g, 0, 0, QStringLiteral("部门："), cbbdepartment);
    addField(g, 0, 1, QStringLiteral("当事人："), cbbDsr);
    addField(g, 1, 0, QStringLiteral("职  务："), cbbZw);
    addField(g, 1, 1, QStringLiteral("奖惩类型："), cbbAwardLx);
    addField(g, 2, 0, QStringLiteral("奖惩日期："), dtpDate);
    addField(g, 2, 1, QStringLiteral("负责人："), cbbFzr);
    addField(g, 3, 0, QStringLiteral("奖惩原因："), Mem1, 1, 2);
    addField(g, 4, 0, QStringLiteral("事件经过："), Mem2, 1, 2);
    addField(g, 5, 0, QStringLiteral("处理结果："), Mem3, 1, 2);
    addField(g, 6, 0, QStringLiteral("备注："), Mem4, 1, 2);

    // The combos are bound with 50 as their column size; the four memos carry no size.
    fields()
        .Text(cbbdepartment, QStringLiteral("F_Department"), 50)
        .Text(cbbDsr, QStringLiteral("F_Dsr"), 50, true)
        .Text(cbbZw, QStringLiteral("F_Zw"), 50)
        .Text(cbbAwardLx, QStringLiteral("F_AWardLx"), 50, true)
        .Date(dtpDate, QStringLiteral("F_Date"))
        .Text(cbbFzr, QStringLiteral("F_Fzr"), 50, true)
        .Text(Mem1, QStringLiteral("F_Reason"))
        .Text(Mem2, QStringLiteral("F_Thing"))
        .Text(Mem3, QStringLiteral("F_Result"))
        .Text(Mem4, QStringLiteral("F_Mem"));

    // The records the list handed over, one per line.
    auto *history = new QWidget(PageControl1);
    DBGrid1 = new TDBGrid(history);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({
        {QStringLiteral("F_Code"), QStringLiteral("编号"), 50},
        {QStringLiteral("F_Date"), QStringLiteral("登记日期"), 80},
        {QStringLiteral("F_Topic"), QStringLiteral("主题"), 80},
        {QStringLiteral("F_zrr"), QStringLiteral("负责人"), 60},
        {QStringLiteral("F_aWardLx"), QStringLiteral("奖惩类型"), 70},
        {QStringLiteral("F_thing"), QStringLiteral("事情经过"), 120},
        {QStringLiteral("F_result"), QStringLiteral("原由"), 120},
        {QStringLiteral("F_Mem"), QStringLiteral("备注"), 120},
    });
    // The grid shows QryTable, the form's own record set, so it lists whatever that set holds.
    DBGrid1->SetDataSet(QryTable);
    auto *historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(4, 4, 4, 4);
    historyLayout->addWidget(DBGrid1);
    PageControl1->addTab(history, QStringLiteral("历史记录"));

    setUpdateRow(TUpdateRow::ByLookup);
    // textEdited fires only when the user types, not on setEditText, so loading a record does not
    // refill the persons; textActivated covers picking from the list.
    connect(cbbdepartment->lineEdit(), &QLineEdit::textEdited, this, &TFrmAwardEdit::cbbdepartmentChange);
    connect(cbbdepartment, &QComboBox::textActivated, this, &TFrmAwardEdit::cbbdepartmentChange);
    // Called last, once every widget and the history tab exist.
    finishLayout();
}

void TFrmAwardEdit::cbbdepartmentChange()
{
    // The department combo is the source and cbbDsr is the combo refilled.
    refillPersons(cbbdepartment, cbbDsr);
}

