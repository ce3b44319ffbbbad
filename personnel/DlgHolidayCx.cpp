/*
 * Builds the leave-record query dialog and its select on the Holiday table. Four combos become
 * column conditions in TCriteria, the 是否销假 box adds F_flag = true only when checked, and the
 * registration date picker adds dayCondition's text for F_Date.
 */
#include "personnel/DlgHolidayCx.h"

#include "storage/Criteria.h"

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
    // Only departments whose F_Parent is not '00' are offered.
    cbbDeptment = addCombo("cbbDeptment", QStringLiteral("所在部门："),
                           QStringLiteral("select f_name from DepartMent Where F_Parent <> '00' "));
    dtpDate = addDate("dtpDate", QStringLiteral("登记日期："));
    CheckBox1 = addCheck("CheckBox1", QStringLiteral("是否销假"));
}

QString TDlgHolidayCx::Statement() const
{
    TCriteria c;
    c.Prefix(QStringLiteral("f_dsr"), cbbDsr->currentText())
        .Prefix(QStringLiteral("f_fzr"), cbbFzr->currentText())
        .Prefix(QStringLiteral("f_topic"), cbbtopic->currentText())
        .Prefix(QStringLiteral("f_department"), cbbDeptment->currentText());
    // An unchecked box adds nothing, so rows with either F_flag value match.
    if (CheckBox1->isChecked())
        c.Raw(QStringLiteral("F_flag = true"));
    c.Raw(dayCondition(dtpDate, QStringLiteral("F_Date")));
    return selectWhere(QStringLiteral("Holiday"), c);
}
