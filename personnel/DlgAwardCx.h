/*
 * Query dialog for award and penalty records, whose statement selects from Awardrec.
 */
#pragma once

#include "personnel/DlgCxBase.h"

// "奖惩记录查询".
class TDlgAwardCx : public TDlgCxBase
{
    Q_OBJECT
public:
    explicit TDlgAwardCx(QWidget *parent = nullptr);
    QString Statement() const override;

    QComboBox *cbbdepartment, *cbbDsr, *cbbZw, *cbbAwardLx, *cbbFzr;
    TDateCheckEdit *dtpDate;
};
