#include "personnel/DlgKhCx.h"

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
    QString s = QStringLiteral("select * from Khrec where f_department like '") + t(cbbDepartMent)
        + QStringLiteral("%' And f_dsr like '") + t(cbbDsr) + QStringLiteral("%' And f_zw Like '") + t(cbbZw)
        + QStringLiteral("%' And f_fzr like '") + t(cbbFzr) + QStringLiteral("%' And f_type Like '") + t(cbbType)
        + QStringLiteral("%' And f_grade like '") + t(cbbgrade) + QStringLiteral("%' ");
    if (dtpbegDate->Checked()) {
        const QDate d = dtpbegDate->Date();
        if (cbbType->currentText().trimmed() == QStringLiteral("年度考核"))
            s += QStringLiteral("and year(f_begdate) = ") + QString::number(d.year()) + QStringLiteral(" ");
        else
            s += QStringLiteral("and (year(f_begdate) = ") + QString::number(d.year()) + QStringLiteral(" ")
                + QStringLiteral("and month(f_begdate) = ") + QString::number(d.month()) + QStringLiteral(") ");
    }
    return s + dayPiece(dtpDate, QStringLiteral("F_Date"));
}
