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
    addField(g, 3, 0, QStringLiteral("事件经过："), Mem1, 1, 2);
    addField(g, 4, 0, QStringLiteral("登记日期："), dtpDate);
    g->addWidget(CheckBox1, 4, 3);
    addField(g, 5, 0, QStringLiteral("备注："), mem2, 1, 2);

    limitText(cbbDeptment, QStringLiteral("部  门："), 50, false);
    limitText(cbbDsr, QStringLiteral("当事人："), 50, true);
    limitText(cbbtopic, QStringLiteral("请假类型："), 50, false);
    limitText(cbbFzr, QStringLiteral("负责人："), 50, true);

    setStatements({
        QStringLiteral("select f_id from holiday where f_code = '"),
        QStringLiteral("select f_Id from holiday where f_code = '"),
        QStringLiteral("Insert into holiday(f_code,f_date,f_topic,f_reason,f_begDate, f_endDate,f_dsr,f_fzr,f_Flag,"
                       "f_Mem,f_department) Values(:code,:date,:topic,:reason, :begDate,:EndDate,:dsr,:fzr,:flag,"
                       ":mem,:department) "),
        QStringLiteral("Update holiday Set F_date = :date,f_topic = :topic,f_Reason = :Reason, f_BegDate = :BegDate,"
                       "F_EndDate = :EndDate,F_dsr = :dsr,f_fzr = :fzr, F_flag = :flag,F_Mem = :Mem,"
                       "F_department = :department Where f_ID = :ID "),
        TUpdateRow::ByLookup,
    });
    connect(cbbDeptment->lineEdit(), &QLineEdit::textEdited, this, &TFrmHolidayEdit::cbbDeptmentChange);
    connect(cbbDeptment, &QComboBox::textActivated, this, &TFrmHolidayEdit::cbbDeptmentChange);
    finishLayout();
}

void TFrmHolidayEdit::cbbDeptmentChange()
{
    refillPersons(cbbDeptment, cbbDsr);
}

void TFrmHolidayEdit::showFields(bool load)
{
    auto text = [this, load](const char *field) {
        return load ? QryTable->AsString(QLatin1String(field)) : QString();
    };
    cbbDeptment->setEditText(text("F_Department"));
    cbbDsr->setEditText(text("F_Dsr"));
    cbbtopic->setEditText(text("F_Topic"));
    cbbFzr->setEditText(text("F_Fzr"));
    Mem1->setPlainText(text("F_Reason"));
    mem2->setPlainText(text("F_Mem"));
    CheckBox1->setChecked(load && QryTable->FieldValue(QStringLiteral("F_Flag")).toBool());
    for (auto [picker, field] : {std::pair{dtpBegDate, "F_BegDate"}, {dtpEndDate, "F_EndDate"}, {dtpDate, "F_Date"}}) {
        if (load)
            loadDate(picker, QryTable->FieldValue(QLatin1String(field)));
        else
            clearDate(picker);
    }
}

void TFrmHolidayEdit::bindFields(TRecordSet *q)
{
    q->SetParam(QStringLiteral("date"), dateParam(dtpDate));
    q->SetParam(QStringLiteral("topic"), cbbtopic->currentText());
    q->SetParam(QStringLiteral("reason"), Mem1->toPlainText());
    q->SetParam(QStringLiteral("begDate"), dateParam(dtpBegDate));
    q->SetParam(QStringLiteral("EndDate"), dateParam(dtpEndDate));
    q->SetParam(QStringLiteral("dsr"), cbbDsr->currentText().trimmed());
    q->SetParam(QStringLiteral("fzr"), cbbFzr->currentText().trimmed());
    q->SetParam(QStringLiteral("flag"), CheckBox1->isChecked());
    q->SetParam(QStringLiteral("mem"), mem2->toPlainText());
    q->SetParam(QStringLiteral("department"), cbbDeptment->currentText());
}
