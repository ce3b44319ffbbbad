#include "personnel/DlgAwardCx.h"

#include "widgets/DateCheckEdit.h"

#include <QComboBox>

TDlgAwardCx::TDlgAwardCx(QWidget *parent)
    : TDlgCxBase(QStringLiteral("奖惩记录查询"), parent)
{
    setObjectName(QStringLiteral("DlgAwardCx"));
    cbbdepartment = addCombo("cbbdepartment", QStringLiteral("部门："),
                             QStringLiteral("select f_name from DepartMent where F_Parent <> '00' "));
    cbbDsr = addCombo("cbbDsr", QStringLiteral("当事人："), employeeNames());
    cbbZw = addCombo("cbbZw", QStringLiteral("职务："), QStringLiteral("select f_name from zw"));
    cbbAwardLx = addCombo("cbbAwardLx", QStringLiteral("奖惩类型："), QStringLiteral("select f_name from AWardLx"));
    dtpDate = addDate("dtpDate", QStringLiteral("奖惩日期："));
    cbbFzr = addCombo("cbbFzr", QStringLiteral("负责人："), employeeNames());
}

QString TDlgAwardCx::Statement() const
{
    return QStringLiteral("select * from Awardrec where f_department like '") + t(cbbdepartment)
        + QStringLiteral("%' And f_dsr like '") + t(cbbDsr) + QStringLiteral("%' And f_zw like '") + t(cbbZw)
        + QStringLiteral("%' And f_fzr like '") + t(cbbFzr) + QStringLiteral("%' And f_aWardLx like '") + t(cbbAwardLx)
        + QStringLiteral("%' ") + dayPiece(dtpDate, QStringLiteral("F_Date"));
}
