#include "personnel/DlgEmpCx.h"

#include "widgets/DateCheckEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

TDlgEmpCx::TDlgEmpCx(QWidget *parent)
    : TDlgCxBase(QStringLiteral("员工查询"), parent)
{
    setObjectName(QStringLiteral("DlgEmpCx"));
    edtCode = addEdit("edtCode", QStringLiteral("编号："));
    edtName = addEdit("edtName", QStringLiteral("姓名："));
    cbbDept = addCombo("cbbDept", QStringLiteral("部门："), QStringLiteral("select f_name from DepartMent"));
    cbbSex = addCombo("cbbSex", QStringLiteral("性别："), QString());
    cbbSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    cbbSex->setCurrentIndex(-1);
    cbbSex->setEditText(QString());
    cbbeducation = addCombo("cbbeducation", QStringLiteral("学历："), QStringLiteral("select f_name from education"));
    cbbrsbz = addCombo("cbbrsbz", QStringLiteral("人事编制："), QStringLiteral("select f_name from rsbz"));
    cbbZw = addCombo("cbbZw", QStringLiteral("职务："), QStringLiteral("select f_name from zw"));
    cbbForeign = addCombo("cbbForeign", QStringLiteral("掌握外语："), QStringLiteral("select f_name from Foreigns"));
    cbbGrade = addCombo("cbbGrade", QStringLiteral("技术职称："), QStringLiteral("select f_name from Grade"));
    cbbFolk = addCombo("cbbFolk", QStringLiteral("民族："), QStringLiteral("select f_name from Folk"));
    cbbContext = addCombo("cbbContext", QStringLiteral("户口性质："), QStringLiteral("select f_name from Context"));
    cbbDeGree = addCombo("cbbDeGree", QStringLiteral("本人身份："), QStringLiteral("select f_name from DeGree"));
    edtPhone = addEdit("edtPhone", QStringLiteral("电话："));

    auto *birth = new QWidget(this);
    auto *birthRow = new QHBoxLayout(birth);
    birthRow->setContentsMargins(0, 0, 0, 0);
    CheckBox3 = new QCheckBox(QStringLiteral("生日月份"), birth);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    rceYf = new QSpinBox(birth);
    rceYf->setObjectName(QStringLiteral("rceYf"));
    rceYf->setRange(1, 12);
    rceYf->setValue(1);
    rceYf->setSuffix(QStringLiteral(" 月"));
    rceYf->setAccessibleName(QStringLiteral("生日月份"));
    rceYf->setEnabled(false);
    birthRow->addWidget(CheckBox3);
    birthRow->addWidget(rceYf, 1);
    addWidget(birth, QString());
    birth->setFocusProxy(CheckBox3);

    dtpBegDate = addDate("dtpBegDate", QStringLiteral("入职时间："), QStringLiteral("yyyy-MM"));
    dtpEndDate = addDate("dtpEndDate", QStringLiteral("离职时间："), QStringLiteral("yyyy-MM"));
    dtpzzdate = addDate("dtpzzdate", QStringLiteral("转正日期："), QStringLiteral("yyyy-MM"));
    cbMarryIF = addCheck("cbMarryIF", QStringLiteral("婚否"));
    CheckBox2 = addCheck("CheckBox2", QStringLiteral("有无子女"));
    CheckBox1 = addCheck("CheckBox1", QStringLiteral("是否离职"));
    connect(CheckBox3, &QCheckBox::toggled, this, &TDlgEmpCx::CheckBox3Click);
}

void TDlgEmpCx::CheckBox3Click()
{
    rceYf->setEnabled(CheckBox3->isChecked());
}

QString TDlgEmpCx::Statement() const
{
    QString s = QStringLiteral("select * from employee where f_code Like '") + t(edtCode) + QStringLiteral("%' ");
    s += QStringLiteral("And f_Name like '%") + t(edtName) + QStringLiteral("%' And f_bm like '") + t(cbbDept)
        + QStringLiteral("%' And f_phone like '") + t(edtPhone) + QStringLiteral("%' And f_educate like '")
        + t(cbbeducation) + QStringLiteral("%' And f_zw like '") + t(cbbZw) + QStringLiteral("%' And f_Foreign like '")
        + t(cbbForeign) + QStringLiteral("%' And f_Grade like '") + t(cbbGrade) + QStringLiteral("%' And f_rsbz like '%")
        + t(cbbrsbz) + QStringLiteral("%' And f_Context Like '%") + t(cbbContext)
        + QStringLiteral("%' And f_degree like '") + t(cbbDeGree) + QStringLiteral("%' And f_folk like '") + t(cbbFolk)
        + QStringLiteral("%' ");
    if (CheckBox3->isChecked())
        s += QStringLiteral("And Month(f_birthday) = ") + QString::number(rceYf->value()) + QStringLiteral(" ");
    if (!cbbSex->currentText().trimmed().isEmpty()) {
        const bool male = cbbSex->currentIndex() == 0 && cbbSex->currentText() == cbbSex->itemText(0);
        s += male ? QStringLiteral("And F_Sex = true ") : QStringLiteral("And F_Sex = false ");
    }
    s += CheckBox1->isChecked() ? QStringLiteral("And F_flag = true ") : QStringLiteral("And F_flag = false ");
    if (CheckBox2->isChecked())
        s += QStringLiteral("And F_ifChild = true ");
    if (cbMarryIF->isChecked())
        s += QStringLiteral("And F_MarryIf = true ");
    // A month: from its first day to the first day of the next month, both included.
    auto month = [&s](const TDateCheckEdit *picker, const QString &column) {
        if (!picker->Checked())
            return;
        const QDate d = picker->Date();
        s += QStringLiteral("And (") + column + QStringLiteral(" >= ") + hashDate(d, QStringLiteral("yyyy-MM-01"))
            + QStringLiteral(" And ") + column + QStringLiteral(" <= ") + hashDate(d.addMonths(1), QStringLiteral("yyyy-MM"))
            + QStringLiteral(") ");
    };
    month(dtpBegDate, QStringLiteral("F_BegDate"));
    month(dtpEndDate, QStringLiteral("F_EndDate"));
    month(dtpzzdate, QStringLiteral("F_zzDate"));
    return s;
}
