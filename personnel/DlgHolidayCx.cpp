#include "personnel/DlgHolidayCx.h"

#include "widgets/DateCheckEdit.h"

#include <QCheckBox>
#include <QComboBox>

TDlgHolidayCx::TDlgHolidayCx(QWidget *parent)
    : TDlgCxBase(QStringLiteral("事假记录查询"), parent)
{
    setObjectName(QStringLiteral("DlgHolidayCx"));
    cbbDsr = addCombo("cbbDsr", QStringLiteral("当事人："), employeeNames());
    cbbtopic = addCombo("cbbtopic", QStringLiteral("请假类型："), QStringLiteral("select f_name from sjLx"));
    cbbFzr = addCombo("cbbFzr", QStringLiteral("负责人："), employeeNames());
    cbbDeptment = addCombo("cbbDeptment", QStringLiteral("所在部门："),
                           QStringLiteral("select f_name from DepartMent Where F_Parent <> '00' "));
    dtpDate = addDate("dtpDate", QStringLiteral("登记日期："));
    CheckBox1 = addCheck("CheckBox1", QStringLiteral("是否销假"));
}

QString TDlgHolidayCx::Statement() const
{
    QString s = QStringLiteral("select * from Holiday where f_dsr like '") + t(cbbDsr) + QStringLiteral("%' And f_fzr like '")
        + t(cbbFzr) + QStringLiteral("%' And f_topic Like '") + t(cbbtopic) + QStringLiteral("%' And f_department like '")
        + t(cbbDeptment) + QStringLiteral("%' ");
    if (CheckBox1->isChecked())
        s += QStringLiteral("And F_flag = true ");
    return s + dayPiece(dtpDate, QStringLiteral("F_Date"));
}
