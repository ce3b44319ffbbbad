#include "personnel/FrmKhEdit.h"

#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
constexpr int kScoreDecimals = 3;
}

TFrmKhEdit::TFrmKhEdit(QWidget *parent)
    : TRecordFormDaily(QStringLiteral("考核记录编辑"), QStringLiteral("KhRec"), parent)
{
    setObjectName(QStringLiteral("FrmKhEdit"));
    cbbDepartMent = newCombo("cbbDepartMent", QStringLiteral("select f_name from DepartMent"));
    cbbDsr = newCombo("cbbDsr", employeeNames());
    cbbZw = newCombo("cbbZw", QStringLiteral("select f_name from zw"));
    cbbFzr = newCombo("cbbFzr", employeeNames());
    cbbType = newCombo("cbbType", QStringLiteral("select f_name from khtype"));
    rceKhFs = newNumberEdit("rceKhFs", kScoreDecimals);
    rceprice = newNumberEdit("rceprice", kScoreDecimals);
    cbbgrade = newCombo("cbbgrade", QStringLiteral("select f_name from khgrade"));
    dtpDate = newDate("dtpDate");
    dtpBegDate = newDate("dtpBegDate");
    dtpEndDate = newDate("dtpEndDate");
    Mem1 = newMemo("Mem1");
    Mem1->setFixedHeight(80);

    QGridLayout *g = fieldGrid();
    addField(g, 0, 0, QStringLiteral("部门："), cbbDepartMent);
    addField(g, 0, 1, QStringLiteral("被考核人："), cbbDsr);
    addField(g, 1, 0, QStringLiteral("职务："), cbbZw);
    addField(g, 1, 1, QStringLiteral("考核人："), cbbFzr);
    addField(g, 2, 0, QStringLiteral("考核类型："), cbbType);
    addField(g, 2, 1, QStringLiteral("考核时间："), dtpBegDate);
    addField(g, 3, 0, QStringLiteral("考核分数："), rceKhFs);
    addField(g, 3, 1, QStringLiteral("最终得分："), rceprice);
    addField(g, 4, 0, QStringLiteral("得分级别："), cbbgrade);
    addField(g, 4, 1, QStringLiteral("登记日期："), dtpDate);
    lblEndDate = addField(g, 5, 0, QStringLiteral("截止日期："), dtpEndDate);
    lblEndDate->hide();
    dtpEndDate->hide();
    addField(g, 6, 0, QStringLiteral("备注："), Mem1, 1, 2);

    limitText(cbbDepartMent, QStringLiteral("部门："), 50, false);
    limitText(cbbDsr, QStringLiteral("被考核人："), 255, true);
    limitText(cbbZw, QStringLiteral("职务："), 50, false);
    limitText(cbbFzr, QStringLiteral("考核人："), 50, true);
    limitText(cbbType, QStringLiteral("考核类型："), 50, false);
    limitText(cbbgrade, QStringLiteral("得分级别："), 50, false);
    limitText(Mem1, QStringLiteral("备注："), 255, false);

    setStatements({
        QStringLiteral("select f_id from khRec where f_code = '"),
        QStringLiteral("select f_id from khRec where f_code = '"),
        QStringLiteral("Insert into khRec(f_code,f_Khfs,f_type,f_begdate,f_enddate, f_dsr,f_fzr,f_department,"
                       "f_grade,f_date,f_Mem,f_price,f_zw) Values( :code,:Khfs,:type,:begdate,:EndDate,:dsr,:fzr,"
                       ":department,:grade, :date,:Mem,:price,:zw) "),
        QStringLiteral("Update khRec Set F_Khfs = :Khfs,f_type = :type,f_begdate = :BegDate,F_EndDate = :EndDate,"
                       "F_dsr = :dsr,f_fzr = :fzr, F_department = :department,F_grade = :grade,f_zw = :zw, "
                       "f_date = :date,f_mem = :mem,f_price = :price Where f_ID = :ID "),
        TUpdateRow::CurrentRow,
    });
    connect(cbbDepartMent->lineEdit(), &QLineEdit::textEdited, this, &TFrmKhEdit::cbbDepartMentChange);
    connect(cbbDepartMent, &QComboBox::textActivated, this, &TFrmKhEdit::cbbDepartMentChange);
    connect(cbbType, &QComboBox::editTextChanged, this, &TFrmKhEdit::cbbTypeChange);
    cbbTypeChange();
    finishLayout();
}

void TFrmKhEdit::cbbDepartMentChange()
{
    refillPersons(cbbDepartMent, cbbDsr);
}

void TFrmKhEdit::cbbTypeChange()
{
    const bool yearly = cbbType->currentText().trimmed() == QStringLiteral("年度考核");
    dtpBegDate->SetDisplayFormat(yearly ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM"));
}

void TFrmKhEdit::showFields(bool load)
{
    auto text = [this, load](const char *field) {
        return load ? QryTable->AsString(QLatin1String(field)) : QString();
    };
    cbbDepartMent->setEditText(text("F_Department"));
    cbbDsr->setEditText(text("F_Dsr"));
    cbbZw->setEditText(text("F_Zw"));
    cbbFzr->setEditText(text("F_Fzr"));
    cbbType->setEditText(text("F_Type"));
    cbbgrade->setEditText(text("F_Grade"));
    Mem1->setPlainText(text("F_Mem"));
    setNumber(rceKhFs, load ? QryTable->FieldValue(QStringLiteral("F_KhFs")).toDouble() : 0.0, kScoreDecimals);
    setNumber(rceprice, load ? QryTable->FieldValue(QStringLiteral("F_Price")).toDouble() : 0.0, kScoreDecimals);
    for (auto [picker, field] : {std::pair{dtpDate, "F_Date"}, {dtpBegDate, "F_BegDate"}, {dtpEndDate, "F_EndDate"}}) {
        if (load)
            loadDate(picker, QryTable->FieldValue(QLatin1String(field)));
        else
            clearDate(picker);
    }
    cbbTypeChange();
}

void TFrmKhEdit::bindFields(TRecordSet *q)
{
    q->SetParam(QStringLiteral("Khfs"), numberValue(rceKhFs));
    q->SetParam(QStringLiteral("type"), cbbType->currentText());
    q->SetParam(QStringLiteral("begdate"), dateParam(dtpBegDate));
    q->SetParam(QStringLiteral("EndDate"), dateParam(dtpEndDate));
    q->SetParam(QStringLiteral("dsr"), cbbDsr->currentText().trimmed());
    q->SetParam(QStringLiteral("fzr"), cbbFzr->currentText().trimmed());
    q->SetParam(QStringLiteral("department"), cbbDepartMent->currentText());
    q->SetParam(QStringLiteral("grade"), cbbgrade->currentText());
    q->SetParam(QStringLiteral("date"), dateParam(dtpDate));
    q->SetParam(QStringLiteral("Mem"), Mem1->toPlainText());
    q->SetParam(QStringLiteral("price"), numberValue(rceprice));
    q->SetParam(QStringLiteral("zw"), cbbZw->currentText());
}
