/*
 * Builds the award and penalty query dialog. It adds six criteria to the base panel, which fills
 * them two per row: department with party, post with award type, and date with the person in
 * charge. The department list leaves out rows whose F_Parent is '00'.
 */
#include "personnel/DlgAwardCx.h"

#include "storage/Criteria.h"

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

// Each combo's current text feeds one Prefix condition on its column. The date adds a raw
// condition only while its picker is checked, and all of them are combined into a select on
// Awardrec.
QString TDlgAwardCx::Statement() const
{
    TCriteria c;
    c.Prefix(QStringLiteral("f_department"), cbbdepartment->currentText())
        .Prefix(QStringLiteral("f_dsr"), cbbDsr->currentText())
        .Prefix(QStringLiteral("f_zw"), cbbZw->currentText())
        .Prefix(QStringLiteral("f_fzr"), cbbFzr->currentText())
        .Prefix(QStringLiteral("f_aWardLx"), cbbAwardLx->currentText())
        .Raw(dayCondition(dtpDate, QStringLiteral("F_Date")));
    return selectWhere(QStringLiteral("Awardrec"), c);
}
