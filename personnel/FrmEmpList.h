#pragma once

#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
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
    void PrintList(const QString &title);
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

private:
    void FormShow();
    QList<TDBGridEh *> grids() const;
    int recordPageOf(const TDBGridEh *grid) const;    // 0–4 for grids 4–8, -1 otherwise
    void openRecordPage();
    void deleteEmployee();
    void deleteRecord(int page);
    void reopenEmployees();

    int m_viewMode = 1;
    bool m_shown = false;
    QWidget *m_employeePanel = nullptr;
    QWidget *m_lastFocusedGrid = nullptr;
};

extern TFrmEmpList *FrmEmpList;
