/*
 * Declares the appraisal query dialog; cbbTypeChange is the slot that keeps the appraisal-time
 * format in step with the type.
 */
#pragma once

#include "personnel/DlgCxBase.h"

// "考核记录查询".
class TDlgKhCx : public TDlgCxBase
{
    Q_OBJECT
public:
    explicit TDlgKhCx(QWidget *parent = nullptr);
    QString Statement() const override;

    QComboBox *cbbDepartMent, *cbbDsr, *cbbZw, *cbbFzr, *cbbType, *cbbgrade;
    TDateCheckEdit *dtpDate, *dtpbegDate;

public slots:
    void cbbTypeChange();
};
