#pragma once

#include "personnel/RecordFormDaily.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TDateCheckEdit;

// "培训记录编辑": one training record (table PxRec). The participants box takes one name or
// several, separated by "," or "，".
class TFrmPxEdit : public TRecordFormDaily
{
    Q_OBJECT
public:
    explicit TFrmPxEdit(QWidget *parent = nullptr);

    QComboBox *cbbDepartMent = nullptr;
    QLineEdit *edtname = nullptr;      // 培训课题
    QComboBox *cbbType = nullptr;
    QLineEdit *edtFzr = nullptr;       // 培训主讲
    TDateCheckEdit *dtpBegDate = nullptr;
    TDateCheckEdit *dtpEndDate = nullptr;
    QComboBox *cbbDsr = nullptr;       // 参加人
    QLineEdit *edtTime = nullptr;
    QComboBox *cbbachieve = nullptr;
    QLineEdit *cepxfy = nullptr;       // 培训费用
    TDateCheckEdit *dtpDate = nullptr;
    QLineEdit *edtAddress = nullptr;
    QPlainTextEdit *Mem1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;    // 缺席否

public slots:
    void cbbDepartMentChange();

protected:
    QComboBox *departmentCombo() const override { return cbbDepartMent; }
    QComboBox *personCombo() const override { return cbbDsr; }
};
