/*
 * Builds the employee query dialog and turns its inputs into one SQL select on the employee table.
 * The constructor adds the inputs through TDlgCxBase's add helpers, most combos filled from the
 * f_name column of a lookup table, and links the birth-month check box to its spin box. Statement
 * reads every input at call time and feeds each text to a TCriteria under its column. It then adds
 * raw conditions for the month, the sex, the flags and the date pickers, and hands the criteria to
 * selectWhere.
 */
#include "personnel/DlgEmpCx.h"

#include "storage/Criteria.h"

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
    // No sex is chosen at first, and the edit text is emptied too, so Statement's empty-text test
    // skips the sex condition until the user picks one.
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

    // The check box and the month spin box share one row inside a plain widget, which is added
    // with an empty caption.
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
    // Disabled to match the unchecked box; CheckBox3Click keeps the two in step after this.
    rceYf->setEnabled(false);
    birthRow->addWidget(CheckBox3);
    birthRow->addWidget(rceYf, 1);
    addWidget(birth, QString());
    // Focus given to the row passes on to the check box.
    birth->setFocusProxy(CheckBox3);

    dtpBegDate = addDate("dtpBegDate", QStringLiteral("入职时间："), QStringLiteral("yyyy-MM"));
    dtpEndDate = addDate("dtpEndDate", QStringLiteral("离职时间："), QStringLiteral("yyyy-MM"));
    dtpzzdate = addDate("dtpzzdate", QStringLiteral("转正日期："), QStringLiteral("yyyy-MM"));
    cbMarryIF = addCheck("cbMarryIF", QStringLiteral("婚否"));
    CheckBox2 = addCheck("CheckBox2", QStringLiteral("有无子女"));
    CheckBox1 = addCheck("CheckBox1", QStringLiteral("是否离职"));
    // toggled fires for clicks and for setChecked alike, so the spin box follows every change of
    // the box.
    connect(CheckBox3, &QCheckBox::toggled, this, &TDlgEmpCx::CheckBox3Click);
}

void TDlgEmpCx::CheckBox3Click()
{
    rceYf->setEnabled(CheckBox3->isChecked());
}

QString TDlgEmpCx::Statement() const
{
    TCriteria c;
    c.Prefix(QStringLiteral("f_code"), edtCode->text())
        .Contains(QStringLiteral("f_Name"), edtName->text())
        .Prefix(QStringLiteral("f_bm"), cbbDept->currentText())
        .Prefix(QStringLiteral("f_phone"), edtPhone->text())
        .Prefix(QStringLiteral("f_educate"), cbbeducation->currentText())
        .Prefix(QStringLiteral("f_zw"), cbbZw->currentText())
        .Prefix(QStringLiteral("f_Foreign"), cbbForeign->currentText())
        .Prefix(QStringLiteral("f_Grade"), cbbGrade->currentText())
        .Contains(QStringLiteral("f_rsbz"), cbbrsbz->currentText())
        .Contains(QStringLiteral("f_Context"), cbbContext->currentText())
        .Prefix(QStringLiteral("f_degree"), cbbDeGree->currentText())
        .Prefix(QStringLiteral("f_folk"), cbbFolk->currentText());
    // Only the month is compared, so any year matches; with 3 picked the condition reads
    // Month(f_birthday) = 3.
    if (CheckBox3->isChecked())
        c.Raw(QStringLiteral("Month(f_birthday) = %1").arg(rceYf->value()));
    if (!cbbSex->currentText().trimmed().isEmpty()) {
        // Male only when the current item is the first one, 男, with its text unchanged; 女 and any
        // other non-empty text give F_Sex = false.
        const bool male = cbbSex->currentIndex() == 0 && cbbSex->currentText() == cbbSex->itemText(0);
        c.Raw(male ? QStringLiteral("F_Sex = true") : QStringLiteral("F_Sex = false"));
    }
    // Added on every call: an unchecked box does not mean any employee, it limits the result to
    // rows with F_flag false.
    c.Raw(CheckBox1->isChecked() ? QStringLiteral("F_flag = true") : QStringLiteral("F_flag = false"));
    // Unlike 是否离职, an unchecked 有无子女 or 婚否 adds nothing, so rows with either value match.
    if (CheckBox2->isChecked())
        c.Raw(QStringLiteral("F_ifChild = true"));
    if (cbMarryIF->isChecked())
        c.Raw(QStringLiteral("F_MarryIf = true"));
    // A month: from its first day to the first day of the next month, both included.
    for (auto [picker, column] : {std::pair{dtpBegDate, "F_BegDate"}, {dtpEndDate, "F_EndDate"}, {dtpzzdate, "F_zzDate"}}) {
        if (!picker->Checked())
            continue;
        const QDate d = picker->Date();
        // The lower bound is the picked month's first day, and the upper one is formatted from
        // d.addMonths(1), so a picked December reaches into January of the next year.
        c.Raw(QStringLiteral("(%1 >= %2 And %1 <= %3)")
                  .arg(QLatin1String(column), hashDate(d, QStringLiteral("yyyy-MM-01")),
                       hashDate(d.addMonths(1), QStringLiteral("yyyy-MM"))));
    }
    return selectWhere(QStringLiteral("employee"), c);
}
