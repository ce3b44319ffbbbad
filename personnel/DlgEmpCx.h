/*
 * Declares the employee query dialog: its inputs are public members, set up by the constructor and
 * read by Statement.
 */
#pragma once

#include "personnel/DlgCxBase.h"

// "员工查询": employees by up to twenty criteria.
class TDlgEmpCx : public TDlgCxBase
{
    Q_OBJECT
public:
    explicit TDlgEmpCx(QWidget *parent = nullptr);
    QString Statement() const override;

    QLineEdit *edtCode, *edtName, *edtPhone;
    QComboBox *cbbDept, *cbbSex, *cbbeducation, *cbbrsbz, *cbbZw, *cbbForeign, *cbbGrade, *cbbFolk,
        *cbbContext, *cbbDeGree;
    QCheckBox *CheckBox3;       // 生日月份
    // Birth month, 1 to 12, enabled only while CheckBox3 is checked.
    QSpinBox *rceYf;
    TDateCheckEdit *dtpBegDate, *dtpEndDate, *dtpzzdate;
    QCheckBox *cbMarryIF, *CheckBox2, *CheckBox1;

public slots:
    void CheckBox3Click();
};
