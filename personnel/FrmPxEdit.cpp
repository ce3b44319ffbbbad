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
    cbbDepartMent = newCombo("cbbDepartMent", QStringLiteral("select f_name from DepartMent"));
    edtname = newEdit("edtname");
    cbbType = newCombo("cbbType", QStringLiteral("select f_name from pxtype"));
    edtFzr = newEdit("edtFzr");
    dtpBegDate = newDate("dtpBegDate");
    dtpEndDate = newDate("dtpEndDate");
    cbbDsr = newCombo("cbbDsr", employeeNames());
    edtTime = newEdit("edtTime");
    cbbachieve = newCombo("cbbachieve", QStringLiteral("select f_name from pxgrade"));
    cepxfy = newMoneyEdit("cepxfy");
    dtpDate = newDate("dtpDate");
    edtAddress = newEdit("edtAddress");
    Mem1 = newMemo("Mem1");
    CheckBox1 = newCheck("CheckBox1", QStringLiteral("缺席否"));
    Mem1->setFixedHeight(80);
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
    g->addWidget(CheckBox1, 8, 1);

    limitText(cbbDepartMent, QStringLiteral("部门："), 50, false);
    limitText(edtname, QStringLiteral("培训课题："), 100, false);
    limitText(cbbType, QStringLiteral("培训类型："), 50, false);
    limitText(edtFzr, QStringLiteral("培训主讲："), 50, true);
    limitText(cbbDsr, QStringLiteral("参加人："), 255, true);
    limitText(edtTime, QStringLiteral("培训时间："), 50, false);
    limitText(cbbachieve, QStringLiteral("培训成绩："), 50, false);
    limitText(edtAddress, QStringLiteral("培训地点："), 100, false);

    setStatements({
        QStringLiteral("select f_id from PxRec where f_code = '"),
        QStringLiteral("select f_id from PxRec where f_code = '"),
        QStringLiteral("Insert into PxRec(f_code,f_name,f_type,f_begdate,f_enddate, f_dsr,f_fzr,f_department,"
                       "f_achieve,f_price,f_date,f_Mem,f_time, f_address,f_Flag) Values( :code,:name,:type,:begdate,"
                       ":EndDate,:dsr,:fzr,:department,:achieve, :price,:date,:Mem,:time,:address,:Flag) "),
        QStringLiteral("Update pxRec Set F_name = :name,f_type = :type,f_begdate = :BegDate,F_EndDate = :EndDate,"
                       "F_dsr = :dsr,f_fzr = :fzr, F_department = :department,F_achieve = :achieve,f_price = :price, "
                       "f_date = :date,f_mem = :mem,f_time = :time,f_address = :address, F_Flag = :Flag "
                       "Where f_ID = :ID "),
        TUpdateRow::CurrentRow,
    });
    connect(cbbDepartMent->lineEdit(), &QLineEdit::textEdited, this, &TFrmPxEdit::cbbDepartMentChange);
    connect(cbbDepartMent, &QComboBox::textActivated, this, &TFrmPxEdit::cbbDepartMentChange);
    finishLayout();
}

void TFrmPxEdit::cbbDepartMentChange()
{
    refillPersons(cbbDepartMent, cbbDsr);
}

void TFrmPxEdit::showFields(bool load)
{
    auto text = [this, load](const char *field) {
        return load ? QryTable->AsString(QLatin1String(field)) : QString();
    };
    cbbDepartMent->setEditText(text("F_Department"));
    edtname->setText(text("F_Name"));
    cbbType->setEditText(text("F_Type"));
    edtFzr->setText(text("F_Fzr"));
    cbbDsr->setEditText(text("F_Dsr"));
    edtTime->setText(text("F_Time"));
    cbbachieve->setEditText(text("F_Achieve"));
    edtAddress->setText(text("F_Address"));
    Mem1->setPlainText(text("F_Mem"));
    setMoney(cepxfy, load ? QryTable->FieldValue(QStringLiteral("F_Price")) : QVariant());
    CheckBox1->setChecked(load && QryTable->FieldValue(QStringLiteral("F_Flag")).toBool());
    for (auto [picker, field] : {std::pair{dtpBegDate, "F_BegDate"}, {dtpEndDate, "F_EndDate"}, {dtpDate, "F_Date"}}) {
        if (load)
            loadDate(picker, QryTable->FieldValue(QLatin1String(field)));
        else
            clearDate(picker);
    }
}

void TFrmPxEdit::bindFields(TRecordSet *q)
{
    q->SetParam(QStringLiteral("name"), edtname->text());
    q->SetParam(QStringLiteral("type"), cbbType->currentText());
    q->SetParam(QStringLiteral("begdate"), dateParam(dtpBegDate));
    q->SetParam(QStringLiteral("EndDate"), dateParam(dtpEndDate));
    q->SetParam(QStringLiteral("dsr"), cbbDsr->currentText().trimmed());
    q->SetParam(QStringLiteral("fzr"), edtFzr->text().trimmed());
    q->SetParam(QStringLiteral("department"), cbbDepartMent->currentText());
    q->SetParam(QStringLiteral("achieve"), cbbachieve->currentText());
    q->SetParam(QStringLiteral("price"), moneyText(cepxfy));
    q->SetParam(QStringLiteral("date"), dateParam(dtpDate));
    q->SetParam(QStringLiteral("Mem"), Mem1->toPlainText());
    q->SetParam(QStringLiteral("time"), edtTime->text());
    q->SetParam(QStringLiteral("address"), edtAddress->text());
    q->SetParam(QStringLiteral("Flag"), CheckBox1->isChecked());
}
