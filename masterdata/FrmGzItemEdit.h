#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class TBrowseEditState;
class TRecordSet;

// "工资项目": names, use and default amounts of the five increment and five deduction items of
// the pay sheet. Changes stay on the screen until 保存 writes them together or 取消 drops them.
class TFrmGzItemEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGzItemEdit(QWidget *parent = nullptr);

    bool Editing() const;
    // Rows shown: 0 the increments (items 1–5), 1 the deductions (items 6–10).
    int ItemGroup() const;

    QGroupBox *rgItem = nullptr;
    QRadioButton *rbInc = nullptr;
    QRadioButton *rbDec = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QStandardItemModel *Model = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    TRecordSet *QryTable = nullptr;

public slots:
    void rgItemClick();
    void btnEditClick();
    bool btnSaveClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openItems();
    // The grid's cells while browsing or editing: only names, use and amounts can be edited.
    void lockCells(bool editing);

    QButtonGroup *m_group = nullptr;
    TBrowseEditState *m_state = nullptr;
    bool m_shown = false;
};
