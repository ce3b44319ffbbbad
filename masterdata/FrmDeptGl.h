#pragma once

#include "rules/RowConflict.h"
#include "widgets/FieldTable.h"

#include <QDialog>

class QAction;
class TBrowseEditState;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidgetItem;
class TFramTree;
class TRecordSet;

// "部门资料管理": the departments, a tree of at most two levels under "部门分类".
class TFrmDeptGl : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDeptGl(QWidget *parent = nullptr);

    void SetBrowseMode(bool on);
    void ShowDepartment(bool fill);
    bool Editing() const;
    bool Modifying() const { return m_editFlag; }

    TFramTree *FramTree = nullptr;
    QAction *tbNew, *tbEdit, *tbDel, *tbSave, *tbCancel, *tbQuery, *tbPrint, *tbExit;
    QWidget *Panel1 = nullptr;
    QLineEdit *edtCode, *edtName, *edtDutyer, *edtPhone, *edtParent, *edtAddress;
    QPlainTextEdit *Mem = nullptr;
    QLabel *StatusPanels[4] = {nullptr, nullptr, nullptr, nullptr};
    TRecordSet *QryTable = nullptr;

signals:
    // A department was saved: windows showing the tree load it again.
    void DepartmentsChanged();

public slots:
    void tbNewClick();
    void tbEditClick();
    bool tbSaveClick();
    void tbDelClick();
    void tbCancelClick();
    void FramTreeChange();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void FormShow();

    bool m_editFlag = false;
    TRowGuard m_guard;          // the department as shown when the change began
    bool m_shown = false;
    TBrowseEditState *m_state = nullptr;
    TFieldTable m_fields{QStringLiteral("DepartMent")};
    QString m_nodeText, m_nodeCode, m_nodeName;
};
