/*
 * Builds the transfer edit form over the DdRec table. Unlike the award form it binds no fields()
 * chain. setStatements supplies the SQL, showFields fills the widgets from QryTable or clears
 * them, and bindFields sets the statement parameters from the widgets. In Add mode, choosing the
 * person pre-fills values from Employee. Saving goes through writeRecord, which finds the employee
 * by name and passes the record and the new department, position and pay to SaveTransfer.
 */
#include "personnel/FrmDdEdit.h"

#include "storage/Clock.h"
#include "data/DataDm.h"
#include "storage/DbError.h"
#include "widgets/ShowMsg.h"
#include "storage/SqlDialect.h"
#include "storage/RecordSet.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

TFrmDdEdit::TFrmDdEdit(QWidget *parent)
    : TRecordFormDaily(QStringLiteral("调动记录编辑"), QStringLiteral("DdRec"), parent)
{
    setObjectName(QStringLiteral("FrmDdEdit"));
    cbbDsr = newCombo("cbbDsr", employeeNames());
    cbbFzr = newCombo("cbbFzr", employeeNames());
    dtpDdDate = new QDateTimeEdit(this);
    dtpDdDate->setObjectName(QStringLiteral("dtpDdDate"));
    dtpDdDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpDdDate->setCalendarPopup(true);
    dtpDdDate->setMinimumDate(QDate(1900, 1, 1));
    // A new transfer starts on the current moment from HrmNow.
    dtpDdDate->setDateTime(HrmNow());
    // The departments that have no sub-departments: people work there.
    cbbOldDept = newCombo("cbbOldDept", QStringLiteral("select f_name from DepartMent Where not (F_Code in "
                                                       "(select F_Parent from DepartMent))"));
    cbbOldZw = newCombo("cbbOldZw", QStringLiteral("select f_name from zw"));
    // Old and new pay are text boxes, written through setMoney and read through moneyText.
    ceOldPay = newMoneyEdit("ceOldPay");
    Mem1 = newMemo("Mem1");
    cbbDept = newCombo("cbbDept", QStringLiteral("select f_name from DepartMent"));
    cbbZw = newCombo("cbbZw", QStringLiteral("select f_name from zw"));
    cePay = newMoneyEdit("cePay");
    Mem2 = newMemo("Mem2");
    Mem1->setFixedHeight(80);
    Mem2->setFixedHeight(64);

    QGridLayout *g = fieldGrid();
    addField(g, 0, 0, QStringLiteral("当事人："), cbbDsr);
    addField(g, 0, 1, QStringLiteral("负责人："), cbbFzr);
    addField(g, 1, 0, QStringLiteral("调动日期："), dtpDdDate);
    addField(g, 2, 0, QStringLiteral("原部门："), cbbOldDept);
    addField(g, 2, 1, QStringLiteral("原职务："), cbbOldZw);
    addField(g, 3, 0, QStringLiteral("原工资："), ceOldPay);
    addField(g, 4, 0, QStringLiteral("调动理由："), Mem1, 1, 2);
    addField(g, 5, 0, QStringLiteral("现部门："), cbbDept);
    addField(g, 5, 1, QStringLiteral("现职务："), cbbZw);
    addField(g, 6, 0, QStringLiteral("现工资："), cePay);
    addField(g, 7, 0, QStringLiteral("备注："), Mem2, 1, 2);

    limitText(cbbDsr, QStringLiteral("当事人："), 50, true);
    limitText(cbbFzr, QStringLiteral("负责人："), 50, true);
    limitText(cbbOldDept, QStringLiteral("原部门："), 50, true);
    limitText(cbbOldZw, QStringLiteral("原职务："), 50, true);
    limitText(cbbDept, QStringLiteral("现部门："), 50, true);
    limitText(cbbZw, QStringLiteral("现职务："), 50, true);

    // The named parameters here are the ones bindFields sets, plus :Code and :ID, which bindFields
    // does not set.
    setStatements({
        QStringLiteral("select f_id from DdRec where f_code = '"),
        QStringLiteral("select f_id from DdRec where f_code = '"),
        QStringLiteral("Insert into DdRec(f_code,f_Dsr,f_Fzr,f_Dddate,f_OldDept,F_OldZw, f_OldPay,f_Dept,f_Zw,f_Pay,"
                       "f_date,f_Reason,f_Mem) Values(:Code,:Dsr, :Fzr,:DdDate,:OldDept,:OldZw,:Oldpay,:Dept,:Zw,:Pay,"
                       ":DateTime, :Reason,:Mem) "),
        QStringLiteral("Update DdRec Set F_Dsr = :Dsr,F_Fzr = :Fzr,F_DdDate = :DdDate, F_OldDept = :OldDept,"
                       "F_OldZw= :OldZw,F_OldPay = :OldPay,F_Dept = :Dept, F_Zw = :Zw,F_Pay = :pay,"
                       "F_Date = :DateTime,F_Reason = :Reason, F_Mem = :Mem Where f_ID = :ID "),
        TUpdateRow::CurrentRow,
    });
    connect(cbbOldDept->lineEdit(), &QLineEdit::textEdited, this, &TFrmDdEdit::cbbOldDeptChange);
    connect(cbbOldDept, &QComboBox::textActivated, this, &TFrmDdEdit::cbbOldDeptChange);
    // Picking or typing the person calls cbbDsrChange; filling the combo from a record with
    // setEditText does not, since neither signal fires for it.
    connect(cbbDsr->lineEdit(), &QLineEdit::textEdited, this, &TFrmDdEdit::cbbDsrChange);
    connect(cbbDsr, &QComboBox::textActivated, this, &TFrmDdEdit::cbbDsrChange);
    finishLayout();
}

// The person combo is the field this form names first.
QWidget *TFrmDdEdit::firstField() const
{
    return cbbDsr;
}

void TFrmDdEdit::cbbOldDeptChange()
{
    // Refills cbbDsr from the old department, chosen from the list of leaf departments.
    refillPersons(cbbOldDept, cbbDsr);
}

void TFrmDdEdit::cbbDsrChange()
{
    const QString person = cbbDsr->currentText().trimmed();
    // Modify mode keeps the loaded values, and an empty name has nothing to look up.
    if (EditMode() != TEditMode::Add || person.isEmpty())
        return;
    // QryPub is the data module's shared record set, reused here for the lookup.
    TRecordSet *q = dmData->QryPub;
    if (!dmData->OpenSql(QStringLiteral("select F_Bm,F_Zw,F_JbGz from Employee Where F_Name = ") + QuotedStr(person)
                             + QStringLiteral(" "),
                         q)
        || q->IsEmpty())
        return;
    cbbDept->setEditText(q->AsString(QStringLiteral("F_Bm")));
    cbbZw->setEditText(q->AsString(QStringLiteral("F_Zw")));
    setMoney(ceOldPay, q->FieldValue(QStringLiteral("F_JbGz")));
}

void TFrmDdEdit::showFields(bool load)
{
    // One path both loads and clears: with load false every text becomes empty.
    auto text = [this, load](const char *field) {
        return load ? QryTable->AsString(QLatin1String(field)) : QString();
    };
    cbbDsr->setEditText(text("F_Dsr"));
    cbbFzr->setEditText(text("F_Fzr"));
    cbbOldDept->setEditText(text("F_OldDept"));
    cbbOldZw->setEditText(text("F_OldZw"));
    cbbDept->setEditText(text("F_Dept"));
    cbbZw->setEditText(text("F_Zw"));
    Mem1->setPlainText(text("F_Reason"));
    Mem2->setPlainText(text("F_Mem"));
    setMoney(ceOldPay, load ? QryTable->FieldValue(QStringLiteral("F_OldPay")) : QVariant());
    setMoney(cePay, load ? QryTable->FieldValue(QStringLiteral("F_Pay")) : QVariant());
    // The transfer date is a date of its own: loaded as stored, no empty-date rule.
    const QDateTime stored = load ? QryTable->FieldValue(QStringLiteral("F_DdDate")).toDateTime() : QDateTime();
    // A row whose F_DdDate is null gives an invalid QDateTime, so the current moment is shown
    // instead.
    dtpDdDate->setDateTime(stored.isValid() ? stored : HrmNow());
}

void TFrmDdEdit::bindFields(TRecordSet *q)
{
    q->SetParam(QStringLiteral("Dsr"), cbbDsr->currentText().trimmed());
    q->SetParam(QStringLiteral("Fzr"), cbbFzr->currentText().trimmed());
    q->SetParam(QStringLiteral("DdDate"), dtpDdDate->dateTime());
    q->SetParam(QStringLiteral("OldDept"), cbbOldDept->currentText().trimmed());
    q->SetParam(QStringLiteral("OldZw"), cbbOldZw->currentText().trimmed());
    q->SetParam(QStringLiteral("Oldpay"), moneyText(ceOldPay));
    q->SetParam(QStringLiteral("Dept"), cbbDept->currentText().trimmed());
    q->SetParam(QStringLiteral("Zw"), cbbZw->currentText().trimmed());
    q->SetParam(QStringLiteral("Pay"), moneyText(cePay));
    // F_Date holds the moment of saving, set anew on every save, while the transfer date comes
    // from dtpDdDate.
    q->SetParam(QStringLiteral("DateTime"), HrmNow());
    q->SetParam(QStringLiteral("Reason"), Mem1->toPlainText());
    q->SetParam(QStringLiteral("Mem"), Mem2->toPlainText());
}

bool TFrmDdEdit::writeRecord(const TRecordSave &record)
{
    // The transfer moves one employee: the one of that name. Several of that name cannot be
    // told apart, and none moving all of them is wrong.
    const QString person = cbbDsr->currentText().trimmed();
    // A record set of its own on the connection, so the shared QryPub is left alone.
    TRecordSet found(&dmData->adoCnn);
    found.SetSQL(QStringLiteral("select F_ID from Employee where F_Name = :Name"));
    found.SetParam(QStringLiteral("Name"), person);
    found.Open();
    // Nothing is written and the person combo takes focus, so the user can pick another name.
    if (found.RecordCount() > 1) {
        ShowMsg(QStringLiteral("有%1名员工都叫“%2”，无法确定调动的是哪一位，调动记录未保存！\n请先在员工档案中区分他们的姓名。")
                    .arg(found.RecordCount())
                    .arg(person),
                2);
        cbbDsr->setFocus(Qt::OtherFocusReason);
        return false;
    }
    TTransferSave transfer;
    transfer.record = record;
    // A name that matches no employee gives employeeId 0, and the transfer record is still handed
    // on.
    transfer.employeeId = found.IsEmpty() ? 0 : found.Value(0, 0).toInt();
    transfer.dept = cbbDept->currentText().trimmed();
    transfer.zw = cbbZw->currentText().trimmed();
    transfer.pay = moneyText(cePay);
    SaveTransfer(dmData->adoCnn, transfer);
    return true;
}
