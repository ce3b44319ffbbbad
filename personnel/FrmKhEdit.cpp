/*
 * Builds the assessment form over table KhRec: department, assessed person, job, assessor, type,
 * two three-decimal score boxes, grade and dates, each declared with its KhRec column. The end
 * date is hidden but still declared, so it is loaded and saved with the rest. cbbTypeChange sets
 * the period box's display format from the type text: once at construction, on each edit-text
 * change, and after each showFields.
 */
#include "personnel/FrmKhEdit.h"

#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Shared by the score boxes and their field declarations; the validator takes at most three
// decimals, so 85.125 can be typed and 85.1254 cannot.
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
    // addField returns the caption so that it can be hidden together with the date.
    lblEndDate = addField(g, 5, 0, QStringLiteral("截止日期："), dtpEndDate);
    lblEndDate->hide();
    dtpEndDate->hide();
    addField(g, 6, 0, QStringLiteral("备注："), Mem1, 1, 2);

    fields()
        .Text(cbbDepartMent, QStringLiteral("F_Department"), 50)
        .Text(cbbDsr, QStringLiteral("F_Dsr"), 255, true)
        .Text(cbbZw, QStringLiteral("F_Zw"), 50)
        .Text(cbbFzr, QStringLiteral("F_Fzr"), 50, true)
        .Text(cbbType, QStringLiteral("F_Type"), 50)
        .Number(rceKhFs, QStringLiteral("F_KhFs"), kScoreDecimals)
        .Number(rceprice, QStringLiteral("F_Price"), kScoreDecimals)
        .Text(cbbgrade, QStringLiteral("F_Grade"), 50)
        .Date(dtpDate, QStringLiteral("F_Date"))
        .Date(dtpBegDate, QStringLiteral("F_BegDate"))
        .Date(dtpEndDate, QStringLiteral("F_EndDate"))
        .Text(Mem1, QStringLiteral("F_Mem"), 255);

    connect(cbbDepartMent->lineEdit(), &QLineEdit::textEdited, this, &TFrmKhEdit::cbbDepartMentChange);
    connect(cbbDepartMent, &QComboBox::textActivated, this, &TFrmKhEdit::cbbDepartMentChange);
    connect(cbbType, &QComboBox::editTextChanged, this, &TFrmKhEdit::cbbTypeChange);
    // The type box starts empty, which is not 年度考核, so the period first shows year and month.
    cbbTypeChange();
    finishLayout();
}

void TFrmKhEdit::cbbDepartMentChange()
{
    refillPersons(cbbDepartMent, cbbDsr);
}

void TFrmKhEdit::cbbTypeChange()
{
    // The trimmed text must equal 年度考核 exactly: " 年度考核 " counts as yearly, "年度考核二" does not.
    const bool yearly = cbbType->currentText().trimmed() == QStringLiteral("年度考核");
    dtpBegDate->SetDisplayFormat(yearly ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM"));
}

void TFrmKhEdit::showFields(bool load)
{
    // The base fills the controls first; setting the format afterwards uses the loaded record's
    // type rather than the previous record's.
    TRecordFormDaily::showFields(load);
    cbbTypeChange();
}

