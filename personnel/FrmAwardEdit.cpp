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

    limitText(cbbdepartment, QStringLiteral("部门："), 50, false);
    limitText(cbbDsr, QStringLiteral("当事人："), 50, true);
    limitText(cbbZw, QStringLiteral("职  务："), 50, false);
    limitText(cbbAwardLx, QStringLiteral("奖惩类型："), 50, true);
    limitText(cbbFzr, QStringLiteral("负责人："), 50, true);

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
    DBGrid1->SetDataSet(QryTable);
    auto *historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(4, 4, 4, 4);
    historyLayout->addWidget(DBGrid1);
    PageControl1->addTab(history, QStringLiteral("历史记录"));

    setStatements({
        QStringLiteral("select f_id from aWardRec where f_code = '"),
        QStringLiteral("select f_ID from aWardRec where f_code = '"),
        QStringLiteral("Insert into aWardRec(f_code,f_date,f_zw,f_dsr,f_fzr,f_aWardLx, f_thing,f_result,f_Mem,"
                       "f_department,f_reason) Values(:code,:date, :zw,:dsr,:fzr,:aWardLx,:thing,:result,:mem,"
                       ":department,:Reason) "),
        QStringLiteral("Update aWardRec Set F_date = :date,f_zw = :zw,F_dsr = :dsr, f_fzr = :fzr,"
                       "F_aWardLx = :aWardLx,F_thing = :thing,F_Result = :Result, F_Mem = :Mem,"
                       "f_department = :department,f_reason = :reason Where f_ID = :ID "),
        TUpdateRow::ByLookup,
    });
    connect(cbbdepartment->lineEdit(), &QLineEdit::textEdited, this, &TFrmAwardEdit::cbbdepartmentChange);
    connect(cbbdepartment, &QComboBox::textActivated, this, &TFrmAwardEdit::cbbdepartmentChange);
    finishLayout();
}

void TFrmAwardEdit::cbbdepartmentChange()
{
    refillPersons(cbbdepartment, cbbDsr);
}

void TFrmAwardEdit::showFields(bool load)
{
    auto text = [this, load](const char *field) {
        return load ? QryTable->AsString(QLatin1String(field)) : QString();
    };
    cbbdepartment->setEditText(text("F_Department"));
    cbbDsr->setEditText(text("F_Dsr"));
    cbbZw->setEditText(text("F_Zw"));
    cbbAwardLx->setEditText(text("F_AwardLx"));
    cbbFzr->setEditText(text("F_Fzr"));
    Mem1->setPlainText(text("F_Reason"));
    Mem2->setPlainText(text("F_Thing"));
    Mem3->setPlainText(text("F_Result"));
    Mem4->setPlainText(text("F_Mem"));
    if (load)
        loadDate(dtpDate, QryTable->FieldValue(QStringLiteral("F_Date")));
    else
        clearDate(dtpDate);
}

void TFrmAwardEdit::bindFields(TRecordSet *q)
{
    q->SetParam(QStringLiteral("date"), dateParam(dtpDate));
    q->SetParam(QStringLiteral("zw"), cbbZw->currentText());
    q->SetParam(QStringLiteral("dsr"), cbbDsr->currentText().trimmed());
    q->SetParam(QStringLiteral("fzr"), cbbFzr->currentText().trimmed());
    q->SetParam(QStringLiteral("aWardLx"), cbbAwardLx->currentText().trimmed());
    q->SetParam(QStringLiteral("thing"), Mem2->toPlainText());
    q->SetParam(QStringLiteral("result"), Mem3->toPlainText());
    q->SetParam(QStringLiteral("mem"), Mem4->toPlainText());
    q->SetParam(QStringLiteral("department"), cbbdepartment->currentText());
    q->SetParam(QStringLiteral("reason"), Mem1->toPlainText());
}
