#pragma once

#include "security/Limits.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class TFrmCompactCx;
class TFrmCompactGl;
class TFrmEmpList;
class TNavBar;

// The main window: a multiple-document frame with the menus, the commands, the navigation bar,
// the tool bar and the status bar. Every other window of the program is opened from here.
class TFrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // configPath: the configuration file; empty takes "Config.ini" beside the executable.
    explicit TFrmMain(const QString &configPath = {}, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The commands (permission code in LimitActions()).
    QAction *Action11, *Action12, *Action13, *Action14, *Action15, *Action16, *Action17;
    QAction *Action21, *Action22, *Action23, *Action24, *Action25, *Action26, *Action27;
    QAction *Action31, *Action32, *Action33, *Action34, *Action35, *Action36, *Action37, *Action38;
    QAction *Action41, *Action51, *Action52;
    QAction *actAuditLog;                 // 操作日志, shown with 权限管理
    QAction *actExit;
    QAction *actCascade, *actTileHorizontal, *actTileVertical, *actNext, *actClose, *actCloseAll;
    QAction *actCalculator, *actNotepad, *actHelp, *actAbout, *actWebsite;
    QAction *N32, *N34;

    QMenu *mnuWindow = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton9, *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton6, *ToolButton7,
        *ToolButton10, *ToolButton4;
    TNavBar *RzGroupBar1 = nullptr;
    QMdiArea *MdiArea = nullptr;
    QLabel *StatusPanels[3] = {nullptr, nullptr, nullptr};

    // The 24 commands under a permission, in the order of their codes.
    const TLimitActions &LimitActions() const { return m_limitActions; }
    // Every command with its category (for the role editor and the tests).
    QList<QAction *> AllActions() const;

    // Finds the child window of exactly the given class and brings it forward (restoring it
    // when minimised), or creates it with create().
    QWidget *OpenMdiChild(const QMetaObject &cls, const std::function<QWidget *(QWidget *)> &create);
    template<class T>
    T *OpenMdiChild(QPointer<T> &variable)
    {
        variable = static_cast<T *>(OpenMdiChild(T::staticMetaObject, [](QWidget *parent) { return new T(parent); }));
        return variable.data();
    }
    QList<QWidget *> ChildWindows() const;
    // The employee list window, opened first when it is not open.
    TFrmEmpList *EmpList();
    QMdiSubWindow *SubWindowOf(QWidget *child) const;
    // The tool bars of the child windows that carry their own (TToolBarCarrier): the current
    // child's bar shows; the main window's tool bar and navigation bar show again whenever no
    // open child carries a bar.
    void UpdateCarriedToolBars();

    // Where a command places the modal window it opens: just right of the navigation bar,
    // below the tool bar (global coordinates).
    QPoint ModalPosition() const;

    // After the cleanup: the department tree and the employee list show the emptied tables.
    void DataCleared();
    // After every successful login: the notice of expiring contracts.
    void LoggedIn();

    // Tells that a command's window is not there yet.
    static void NotAvailable();

signals:
    // Departments were changed: the employee list loads its tree again.
    void DepartmentsChanged();

public slots:
    void ToolButton9Click();     // 导行
    void ToolButton1Click();     // 登录
    void ToolButton2Click();     // 设置
    void Cascade();
    void TileHorizontal();
    void TileVertical();
    void CloseAllChildren();
    void Calculator();
    void Notepad();
    void Help();
    void About();
    void Website();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QAction *makeAction(const QString &name, const QString &category, const QString &caption,
                        const QString &icon, const QString &code = {});
    void createMenus();
    void createToolBar();
    void createNavBar();
    void createStatusBar();
    void fillWindowMenu();

    TLimitActions m_limitActions;
    QList<QAction *> m_actions;
    QMenu *mnuWindowList = nullptr;
    bool m_firstShow = true;
    bool m_navBarWanted = true;           // the navigation bar's state chosen with 导行
    bool m_barsHandedOver = false;        // a child's bar stands in place of the main window's
    QHash<QObject *, QPointer<QToolBar>> m_carriedBars;
    QPointer<TFrmEmpList> m_empList;
    QPointer<TFrmCompactGl> m_compactGl;
    QPointer<TFrmCompactCx> m_compactCx;
};

extern TFrmMain *FrmMain;
