/*
 * Declares the leave-record form: the constructor fills the public control members, and the two
 * overrides give the base class the department and party boxes.
 */
#pragma once

#include "personnel/RecordFormDaily.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class TDateCheckEdit;

// "事假记录编辑": one leave record (table Holiday).
class TFrmHolidayEdit : public TRecordFormDaily
{
    Q_OBJECT
public:
    explicit TFrmHolidayEdit(QWidget *parent = nullptr);

    QComboBox *cbbDeptment = nullptr;
    QComboBox *cbbDsr = nullptr;
    QComboBox *cbbtopic = nullptr;
    QComboBox *cbbFzr = nullptr;
    TDateCheckEdit *dtpBegDate = nullptr;
    TDateCheckEdit *dtpEndDate = nullptr;
    QPlainTextEdit *Mem1 = nullptr;    // 事件经过
    TDateCheckEdit *dtpDate = nullptr;
    QCheckBox *CheckBox1 = nullptr;    // 是否销假
    QPlainTextEdit *mem2 = nullptr;    // 备注

public slots:
    void cbbDeptmentChange();

protected:
    // Both return members that stay null until the constructor has created them.
    QComboBox *departmentCombo() const override { return cbbDeptment; }
    QComboBox *personCombo() const override { return cbbDsr; }
};
