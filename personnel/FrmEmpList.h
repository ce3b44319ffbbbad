#pragma once

#include "widgets/ListFit.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class TDBGridEh;
class TFramTree;
class TRecordSet;

// "员工档案": the department tree, three pages of employee grids over one set of employee rows
// and five pages of daily record grids whose rows follow the current employee. All employee
// and record editing starts here; the main window's view, query, print and export commands
// address this window.
class TFrmEmpList : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmEmpList(QWidget *parent = nullptr);
    ~TFrmEmpList() override;

    // 1 employees with their records, 2 employees only, 3–7 one record table alone.
    void SetViewMode(int mode);
    int ViewMode() const { return m_viewMode; }
    void QueryRecords();
    // A list wider than the page asks how to fit it unless the caller has asked already.
    void PrintList(const QString &title);
    void PrintList(const QString &title, TListFit fit);
    void ExportList();
    // Reloads the department tree (after departments changed).
    void LoadTree();

    // The grid and default heading of the current view (print and export).
    TDBGridEh *CurrentListGrid(QString *heading = nullptr) const;
    // The grid the pop-up commands act on: the focused one, else the current page's.
    TDBGridEh *ActiveGrid() const;
    // Whether the logged-in operator may add, modify and delete on the grid: the employee
    // grids need 301 or 302, a record page the permission of its own view (303–307).
    bool MayChange(const TDBGridEh *grid) const;
    // Enables 新增, 修改 and 删除 for the active grid as the operator's permissions allow.
    void UpdateCommands();

    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    TFramTree *ftTree = nullptr;
    QSplitter *Splitter = nullptr;
    QTabWidget *PageControl2 = nullptr;   // employee pages
    QTabWidget *PageControl1 = nullptr;   // record pages
    TDBGridEh *DBGridEh1, *DBGridEh2, *DBGridEh3, *DBGridEh4, *DBGridEh5, *DBGridEh6, *DBGridEh7, *DBGridEh8;
    TRecordSet *QryEmp = nullptr;          // employee rows
    TRecordSet *QryRec = nullptr;          // record rows
    QMenu *PopupMenu1 = nullptr;
    QAction *mAdd, *mMod, *mDel, *N2;
    QSplitter *RightSplitter = nullptr;   // employee pages over record pages
    // Below: how many rows are listed, what limits the list, and hints.
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanels[3] = {};

    // The department the employee list is limited to; empty for all or for a search or query.
    QString ListedDepartment() const { return m_listedDept; }
    // The record pane's height in view 1 (the user's, kept in the configuration file).
    int RecordPaneHeight() const;

public slots:
    void ftTreetvTreeDblClick();
    void PageControl1Change();
    void BitBtn1Click();
    void CheckBox1Click();
    void mAddClick();
    void mModClick();
    void mDelClick();
    void N2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    QList<TDBGridEh *> grids() const;
    int recordPageOf(const TDBGridEh *grid) const;    // 0–4 for grids 4–8, -1 otherwise
    void openRecordPage();
    void deleteEmployee();
    void deleteRecord(int page);
    void reopenEmployees();
    void PrintList(const QString &title, TListFit fit, bool askWhenWide);
    void followEmployee();                            // record pane linked to the current employee
    void updateStatus();
    void saveRecordPaneHeight();
    void placeRecordPane();

    int m_viewMode = 1;
    bool m_shown = false;
    QWidget *m_employeePanel = nullptr;
    QWidget *m_lastFocusedGrid = nullptr;
    QString m_listScope;        // what limits the employee list (status bar)
    QString m_recordScope;      // what limits the record list in views 3 to 7
    QString m_listedDept;
    bool m_arranging = false;   // the window, not the user, moves the splitter
};

extern TFrmEmpList *FrmEmpList;
