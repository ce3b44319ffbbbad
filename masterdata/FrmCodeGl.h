#pragma once

#include <QDialog>

class QAction;
class TBrowseEditState;
class QTabBar;
class TCodeGrid;
class TRecordSet;

// "基本信息资料": the eighteen code tables, one at a time in a one-column grid edited in place.
// Edits are held in a transaction of their own until 保存 commits them together or 取消 rolls
// them back; nothing else of the program writes while this modal window is open.
class TFrmCodeGl : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCodeGl(QWidget *parent = nullptr);
    ~TFrmCodeGl() override;

    // Opens the table of the number (1–18), shows the pages of its group and runs the window.
    int OpenCodeTables(int number);
    // Opens the table of the number in the grid.
    void OpenCodeTable(int number);
    // Shows the pages of the number's group only (OpenCodeTables without running the window).
    void ShowGroupOf(int number);
    void SetBrowseMode(bool on);
    bool Editing() const;
    int CurrentNumber() const { return m_number; }

    // Page caption, table, and the table and column of the records that use a code.
    struct TCodeTable
    {
        const char *caption;
        const char *table;
        const char *usedIn;
        const char *usedColumn;
        int group;
    };
    static const TCodeTable &Table(int number);

    QTabBar *PageControl1 = nullptr;
    TCodeGrid *DBGrid1 = nullptr;
    QAction *tbNew, *tbEdit, *tbDel, *tbSave, *tbCancel, *tbPrint, *tbRefresh, *tbExit, *N1;
    TRecordSet *QryTable = nullptr;

public slots:
    void tbNewClick();
    void tbEditClick();
    bool tbSaveClick();
    void tbCancelClick();
    void tbDelClick();
    void tbPrintClick();
    void tbRefreshClick();

protected:
    void reject() override;

private:
    void beginEditing();
    void reopen(int keepId);

    int m_number = 2;
    bool m_inTransaction = false;
    TBrowseEditState *m_state = nullptr;
};
