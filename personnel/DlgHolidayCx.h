/*
 * Declares the leave-record query dialog; its inputs are public and read by Statement at call
 * time.
 */
#pragma once

#include "personnel/DlgCxBase.h"

// "事假记录查询".
class TDlgHolidayCx : public TDlgCxBase
{
    Q_OBJECT
public:
    explicit TDlgHolidayCx(QWidget *parent = nullptr);
    QString Statement() const override;

    QComboBox *cbbDsr, *cbbtopic, *cbbFzr, *cbbDeptment;
    QCheckBox *CheckBox1;
    TDateCheckEdit *dtpDate;
};
