/*
 * Declares the training query dialog; its inputs are public members that Statement reads each time
 * it builds the select.
 */
#pragma once

#include "personnel/DlgCxBase.h"

// "培训记录查询".
class TDlgPxCx : public TDlgCxBase
{
    Q_OBJECT
public:
    explicit TDlgPxCx(QWidget *parent = nullptr);
    QString Statement() const override;

    QLineEdit *edtcode, *edtname, *edtdsr, *edtQxr, *edtTime, *edtAddress;
    QComboBox *cbbDepartMent, *cbbType, *cbbFzr, *cbbachieve;
    TDateCheckEdit *dtpBegDate, *dtpEndDate, *dtpDate;
};
