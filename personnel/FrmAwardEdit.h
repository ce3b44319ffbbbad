#pragma once

#include "personnel/RecordFormDaily.h"

class QComboBox;
class QPlainTextEdit;
class TDateCheckEdit;
class TDBGrid;

// "奖罚记录编辑": one award or punishment (table AWardRec), with a page of the records the
// list handed over.
class TFrmAwardEdit : public TRecordFormDaily
{
    Q_OBJECT
public:
    explicit TFrmAwardEdit(QWidget *parent = nullptr);

    QComboBox *cbbdepartment = nullptr;
    QComboBox *cbbDsr = nullptr;
    QComboBox *cbbZw = nullptr;
    QComboBox *cbbAwardLx = nullptr;
    TDateCheckEdit *dtpDate = nullptr;
    QComboBox *cbbFzr = nullptr;
    QPlainTextEdit *Mem1 = nullptr;    // 奖惩原因
    QPlainTextEdit *Mem2 = nullptr;    // 事件经过
    QPlainTextEdit *Mem3 = nullptr;    // 处理结果
    QPlainTextEdit *Mem4 = nullptr;    // 备注
    TDBGrid *DBGrid1 = nullptr;        // 历史记录

public slots:
    void cbbdepartmentChange();

protected:
    QComboBox *departmentCombo() const override { return cbbdepartment; }
    QComboBox *personCombo() const override { return cbbDsr; }
};
