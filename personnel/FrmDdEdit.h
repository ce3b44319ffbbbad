#pragma once

#include "personnel/RecordFormDaily.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;

// "调动记录编辑": one transfer (table DdRec). Saving it also moves the employee: department,
// position and base pay become the new side's, in the same transaction.
class TFrmDdEdit : public TRecordFormDaily
{
    Q_OBJECT
public:
    explicit TFrmDdEdit(QWidget *parent = nullptr);

    QComboBox *cbbDsr = nullptr;       // 当事人
    QComboBox *cbbFzr = nullptr;       // 负责人
    QDateTimeEdit *dtpDdDate = nullptr;
    QComboBox *cbbOldDept = nullptr;
    QComboBox *cbbOldZw = nullptr;
    QLineEdit *ceOldPay = nullptr;
    QPlainTextEdit *Mem1 = nullptr;    // 调动理由
    QComboBox *cbbDept = nullptr;      // 现部门
    QComboBox *cbbZw = nullptr;        // 现职务
    QLineEdit *cePay = nullptr;        // 现工资
    QPlainTextEdit *Mem2 = nullptr;    // 备注

public slots:
    void cbbOldDeptChange();
    // Add mode: the chosen employee's department, position and pay fill 现部门, 现职务 and 原工资.
    void cbbDsrChange();

protected:
    QComboBox *departmentCombo() const override { return cbbOldDept; }
    QComboBox *personCombo() const override { return cbbDsr; }
    QWidget *firstField() const override;
    void showFields(bool load) override;
    void bindFields(TRecordSet *statement) override;
    bool writeRecord(const TRecordSave &record) override;
};
