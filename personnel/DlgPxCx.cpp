#include "personnel/DlgPxCx.h"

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
    cbbFzr = addCombo("cbbFzr", QStringLiteral("培训主讲："), employeeNames());
    cbbachieve = addCombo("cbbachieve", QStringLiteral("培训成绩："), QStringLiteral("select f_name from pxgrade"));
    edtTime = addEdit("edtTime", QStringLiteral("培训时间："));
    dtpDate = addDate("dtpDate", QStringLiteral("登记日期："));
    edtAddress = addEdit("edtAddress", QStringLiteral("培训地点："));
}

QString TDlgPxCx::Statement() const
{
    const QString dsr = t(edtdsr);
    const QString qxr = t(edtQxr);
    QString s = QStringLiteral("select * from pxrec where f_code Like '") + t(edtcode) + QStringLiteral("%' ")
        + QStringLiteral("And f_Name like '%") + t(edtname) + QStringLiteral("%' And f_department like '") + t(cbbDepartMent)
        + QStringLiteral("%' And f_type like '") + t(cbbType) + QStringLiteral("%' And ((f_dsr like '") + dsr
        + QStringLiteral("%')Or(f_dsr like '%,") + dsr + QStringLiteral("%')Or(f_dsr like '%，") + dsr
        + QStringLiteral("%'))And((f_Qxr like '") + qxr + QStringLiteral("%')Or(f_Qxr like '%,") + qxr
        + QStringLiteral("%')Or(f_Qxr like '%，") + qxr + QStringLiteral("%')) And f_fzr like '") + t(cbbFzr)
        + QStringLiteral("%' And f_achieve like '") + t(cbbachieve) + QStringLiteral("%' And f_time like '") + t(edtTime)
        + QStringLiteral("%' And f_address like '%") + t(edtAddress) + QStringLiteral("%' ");
    s += dayPiece(dtpBegDate, QStringLiteral("F_BegDate"));
    s += dayPiece(dtpEndDate, QStringLiteral("F_EndDate"));
    s += dayPiece(dtpDate, QStringLiteral("F_Date"));
    return s;
}
