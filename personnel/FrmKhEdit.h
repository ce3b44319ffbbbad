#pragma once

#include "personnel/RecordFormDaily.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDateCheckEdit;

// "考核记录编辑": one assessment (table KhRec). The period shows the year only for a yearly
// assessment and year and month otherwise; the whole date is stored either way.
class TFrmKhEdit : public TRecordFormDaily
{
    Q_OBJECT
public:
    explicit TFrmKhEdit(QWidget *parent = nullptr);

    QComboBox *cbbDepartMent = nullptr;
    QComboBox *cbbDsr = nullptr;       // 被考核人
    QComboBox *cbbZw = nullptr;
    QComboBox *cbbFzr = nullptr;       // 考核人
    QComboBox *cbbType = nullptr;
    QLineEdit *rceKhFs = nullptr;      // 考核分数
    QLineEdit *rceprice = nullptr;     // 最终得分
    QComboBox *cbbgrade = nullptr;
    TDateCheckEdit *dtpDate = nullptr;
    TDateCheckEdit *dtpBegDate = nullptr;  // 考核时间
    QLabel *lblEndDate = nullptr;
    TDateCheckEdit *dtpEndDate = nullptr;  // not shown; loaded and saved
    QPlainTextEdit *Mem1 = nullptr;

public slots:
    void cbbDepartMentChange();
    void cbbTypeChange();

protected:
    QComboBox *departmentCombo() const override { return cbbDepartMent; }
    QComboBox *personCombo() const override { return cbbDsr; }
    void showFields(bool load) override;
};
