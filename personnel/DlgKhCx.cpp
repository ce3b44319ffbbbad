/*
 * Builds the appraisal-record query dialog and its select on the Khrec table. The appraisal type
 * sets how precise the appraisal-time picker is: cbbTypeChange switches its display between year
 * and year-month, and Statement applies the same text test on its own when it builds the
 * condition.
 */
#include "personnel/DlgKhCx.h"

#include "storage/Criteria.h"

#include "widgets/DateCheckEdit.h"

#include <QComboBox>

TDlgKhCx::TDlgKhCx(QWidget *parent)
    : TDlgCxBase(QStringLiteral("考核记录查询"), parent)
{
    setObjectName(QStringLiteral("DlgKhCx"));
    cbbDepartMent = addCombo("cbbDepartMent", QStringLiteral("部门："), QStringLiteral("select f_name from DepartMent"));
    cbbDsr = addCombo("cbbDsr", QStringLiteral("被考核人："), employeeNames());
    cbbZw = addCombo("cbbZw", QStringLiteral("职务："), QStringLiteral("select f_name from zw"));
    cbbFzr = addCombo("cbbFzr", QStringLiteral("考核人："), employeeNames());
    cbbType = addCombo("cbbType", QStringLiteral("考核类型："), QStringLiteral("select f_name from khtype"));
    cbbgrade = addCombo("cbbgrade", QStringLiteral("得分级别："), QStringLiteral("select f_name from khgrade"));
    dtpDate = addDate("dtpDate", QStringLiteral("登记日期："));
    dtpbegDate = addDate("dtpbegDate", QStringLiteral("考核时间："), QStringLiteral("yyyy-MM"));
    // Connected to both signals so that typed and chosen text alike switch the format; one change
    // can call the slot twice, which only sets the same format again.
    connect(cbbType, &QComboBox::editTextChanged, this, &TDlgKhCx::cbbTypeChange);
    connect(cbbType, &QComboBox::currentTextChanged, this, &TDlgKhCx::cbbTypeChange);
}

void TDlgKhCx::cbbTypeChange()
{
    const bool yearly = cbbType->currentText().trimmed() == QStringLiteral("年度考核");
    dtpbegDate->SetDisplayFormat(yearly ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM"));
}

QString TDlgKhCx::Statement() const
{
    TCriteria c;
    c.Prefix(QStringLiteral("f_department"), cbbDepartMent->currentText())
        .Prefix(QStringLiteral("f_dsr"), cbbDsr->currentText())
        .Prefix(QStringLiteral("f_zw"), cbbZw->currentText())
        .Prefix(QStringLiteral("f_fzr"), cbbFzr->currentText())
        .Prefix(QStringLiteral("f_type"), cbbType->currentText())
        .Prefix(QStringLiteral("f_grade"), cbbgrade->currentText());
    if (dtpbegDate->Checked()) {
        const QDate d = dtpbegDate->Date();
        // Decided from the type text, not from the picker's format: with 年度考核 only the year is
        // compared, otherwise year and month, so a picked month 5 adds month(f_begdate) = 5.
        if (cbbType->currentText().trimmed() == QStringLiteral("年度考核"))
            c.Raw(QStringLiteral("year(f_begdate) = %1").arg(d.year()));
        else
            c.Raw(QStringLiteral("(year(f_begdate) = %1 and month(f_begdate) = %2)").arg(d.year()).arg(d.month()));
    }
    c.Raw(dayCondition(dtpDate, QStringLiteral("F_Date")));
    return selectWhere(QStringLiteral("Khrec"), c);
}
