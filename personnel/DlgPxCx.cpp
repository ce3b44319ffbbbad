/*
 * Builds the training-record query dialog and its select on the pxrec table. Code, department,
 * type, lecturer, grade and time go in as Prefix conditions, and topic and place as Contains. The
 * participant and absentee texts go through MemberPrefix with both comma forms, and the three date
 * pickers through dayCondition, all in one TCriteria chain read at call time.
 */
#include "personnel/DlgPxCx.h"

#include "storage/Criteria.h"

#include "widgets/DateCheckEdit.h"

#include <QComboBox>
#include <QLineEdit>

TDlgPxCx::TDlgPxCx(QWidget *parent)
    : TDlgCxBase(QStringLiteral("培训记录查询"), parent)
{
    setObjectName(QStringLiteral("DlgPxCx"));
    edtcode = addEdit("edtcode", QStringLiteral("流水号："));
    edtname = addEdit("edtname", QStringLiteral("培训课题："));
    cbbDepartMent = addCombo("cbbDepartMent", QStringLiteral("部门："), QStringLiteral("select f_name from DepartMent"));
    cbbType = addCombo("cbbType", QStringLiteral("培训类型："), QStringLiteral("select f_name from pxtype"));
    dtpBegDate = addDate("dtpBegDate", QStringLiteral("起始日期："));
    dtpEndDate = addDate("dtpEndDate", QStringLiteral("截止日期："));
    edtdsr = addEdit("edtdsr", QStringLiteral("参加人："));
    edtQxr = addEdit("edtQxr", QStringLiteral("缺席人："));
    // The lecturer list is the employee names, like the person combos of the other dialogs.
    cbbFzr = addCombo("cbbFzr", QStringLiteral("培训主讲："), employeeNames());
    cbbachieve = addCombo("cbbachieve", QStringLiteral("培训成绩："), QStringLiteral("select f_name from pxgrade"));
    edtTime = addEdit("edtTime", QStringLiteral("培训时间："));
    dtpDate = addDate("dtpDate", QStringLiteral("登记日期："));
    edtAddress = addEdit("edtAddress", QStringLiteral("培训地点："));
}

QString TDlgPxCx::Statement() const
{
    // Participants and absentees are lists of names separated by "," or "，".
    const QStringList separators{QStringLiteral(","), QStringLiteral("，")};
    TCriteria c;
    c.Prefix(QStringLiteral("f_code"), edtcode->text())
        .Contains(QStringLiteral("f_Name"), edtname->text())
        .Prefix(QStringLiteral("f_department"), cbbDepartMent->currentText())
        .Prefix(QStringLiteral("f_type"), cbbType->currentText())
        .MemberPrefix(QStringLiteral("f_dsr"), edtdsr->text(), separators)
        .MemberPrefix(QStringLiteral("f_Qxr"), edtQxr->text(), separators)
        .Prefix(QStringLiteral("f_fzr"), cbbFzr->currentText())
        .Prefix(QStringLiteral("f_achieve"), cbbachieve->currentText())
        .Prefix(QStringLiteral("f_time"), edtTime->text())
        .Contains(QStringLiteral("f_address"), edtAddress->text())
        .Raw(dayCondition(dtpBegDate, QStringLiteral("F_BegDate")))
        .Raw(dayCondition(dtpEndDate, QStringLiteral("F_EndDate")))
        .Raw(dayCondition(dtpDate, QStringLiteral("F_Date")));
    return selectWhere(QStringLiteral("pxrec"), c);
}
