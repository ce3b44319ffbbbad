/*
 * Builds the main window: an MDI area beside a navigation bar, plus a menu bar, a tool bar and a
 * three-panel status bar, all driven by one set of QActions. makeAction creates each command with
 * a category and an optional permission code collected for the login, and bind attaches its
 * handler. OpenMdiChild reuses an open child of the same class instead of creating a second one.
 * While any child that carries its own tool bar exists, that bar replaces the main tool bar and
 * the navigation bar. The constructor replaces the global ConfigIni and closeEvent deletes it; the
 * global FrmMain points at the window while it exists.
 */
#include "app/FrmMain.h"

#include "app/FrmAbout.h"
#include "app/Maintenance.h"
#include "contracts/FrmCompactCx.h"
#include "contracts/FrmCompactGl.h"
#include "contracts/FrmCompactNotice.h"
#include "storage/ConfigIni.h"
#include "storage/DataDir.h"
#include "widgets/Desktop.h"
#include "widgets/ListPrinter.h"
#include "widgets/FrmPrintTitle.h"
#include "widgets/ShowMsg.h"
#include "security/FrmAuditLog.h"
#include "security/FrmModPass.h"
#include "security/FrmOperGl.h"
#include "security/FrmOperLogin.h"
#include "masterdata/FrmCodeGl.h"
#include "masterdata/FrmDeptGl.h"
#include "masterdata/FrmGzItemEdit.h"
#include "masterdata/FrmUserInfo.h"
#include "payroll/FrmPayGl.h"
#include "personnel/FrmEmpList.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "statistics/FrmKhXxTj.h"
#include "tools/FrmManOriginInfo.h"
#include "widgets/EnterMovesOn.h"
#include "widgets/NavBar.h"
#include "widgets/ToolBarCarrier.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

// Set by the constructor and cleared by the destructor, but only if it still points at that
// instance.
TFrmMain *FrmMain = nullptr;

namespace {
// Property name under which each command stores its menu category caption.
const char kCategoryProperty[] = "category";
const char kWebsite[] = "https://www.example.com/";

// Both sizes are added so Qt picks the 32-pixel file for large tool buttons and the 16-pixel one
// for menus.
QIcon icon32(const QString &name)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/32/%1.png").arg(name), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/16/%1.png").arg(name), QSize(16, 16));
    return icon;
}
} // namespace

TFrmMain::TFrmMain(const QString &configPath, QWidget *parent)
    : QMainWindow(parent)
{
    FrmMain = this;
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("启衡人力资源管理软件(HRM) - v2.12"));
    setWindowIcon(icon32(QStringLiteral("employees")));

    // Any earlier ConfigIni is discarded. An empty configPath means Config.ini in
    // ProgramDataDir(), so the file exists before RunProgram opens the database from it.
    delete ConfigIni;
    ConfigIni = new TIniFile(configPath.isEmpty()
                                 ? QDir(ProgramDataDir()).absoluteFilePath(QStringLiteral("Config.ini"))
                                 : configPath);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(QColor(0x8a, 0xa4, 0xc8));
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(MdiArea);
    // Switching children changes which carried tool bar is visible.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateCarriedToolBars(); });

    const QString sys = QStringLiteral("系统设置");
    const QString base = QStringLiteral("基本资料管理");
    const QString hr = QStringLiteral("人事管理");
    // Each command with a code, such as "101", also goes into m_limitActions. Action17 has none,
    // so the login's permission list never sees it.
    Action11 = makeAction(QStringLiteral("Action11"), sys, QStringLiteral("公司信息"), QStringLiteral("company"), QStringLiteral("101"));
    Action12 = makeAction(QStringLiteral("Action12"), sys, QStringLiteral("更改密码"), QStringLiteral("password"), QStringLiteral("102"));
    Action13 = makeAction(QStringLiteral("Action13"), sys, QStringLiteral("权限管理"), QStringLiteral("permissions"), QStringLiteral("103"));
    Action14 = makeAction(QStringLiteral("Action14"), sys, QStringLiteral("数据服务器"), QStringLiteral("server"), QStringLiteral("104"));
    Action15 = makeAction(QStringLiteral("Action15"), sys, QStringLiteral("数据清理"), QStringLiteral("cleanup"), QStringLiteral("105"));
    Action16 = makeAction(QStringLiteral("Action16"), sys, QStringLiteral("数据备份"), QStringLiteral("backup"), QStringLiteral("106"));
    Action17 = makeAction(QStringLiteral("Action17"), sys, QStringLiteral("身份查询"), QStringLiteral("idcard"));
    Action21 = makeAction(QStringLiteral("Action21"), base, QStringLiteral("部门信息管理"), QStringLiteral("department"), QStringLiteral("201"));
    Action22 = makeAction(QStringLiteral("Action22"), base, QStringLiteral("档案信息资料"), QStringLiteral("codes"), QStringLiteral("202"));
    Action23 = makeAction(QStringLiteral("Action23"), base, QStringLiteral("奖惩信息资料"), QStringLiteral("awardcodes"), QStringLiteral("203"));
    Action24 = makeAction(QStringLiteral("Action24"), base, QStringLiteral("事假信息资料"), QStringLiteral("leavecodes"), QStringLiteral("204"));
    Action25 = makeAction(QStringLiteral("Action25"), base, QStringLiteral("培训信息资料"), QStringLiteral("trainingcodes"), QStringLiteral("205"));
    Action26 = makeAction(QStringLiteral("Action26"), base, QStringLiteral("考核信息资料"), QStringLiteral("assesscodes"), QStringLiteral("206"));
    Action27 = makeAction(QStringLiteral("Action27"), base, QStringLiteral("工资项目资料"), QStringLiteral("payitems"), QStringLiteral("207"));
    Action31 = makeAction(QStringLiteral("Action31"), hr, QStringLiteral("员工档案资料"), QStringLiteral("employees"), QStringLiteral("301"));
    Action32 = makeAction(QStringLiteral("Action32"), hr, QStringLiteral("员工档案"), QStringLiteral("employeelist"), QStringLiteral("302"));
    Action33 = makeAction(QStringLiteral("Action33"), hr, QStringLiteral("奖惩记录"), QStringLiteral("awards"), QStringLiteral("303"));
    Action34 = makeAction(QStringLiteral("Action34"), hr, QStringLiteral("请假记录"), QStringLiteral("leave"), QStringLiteral("304"));
    Action35 = makeAction(QStringLiteral("Action35"), hr, QStringLiteral("培训记录"), QStringLiteral("training"), QStringLiteral("305"));
    Action36 = makeAction(QStringLiteral("Action36"), hr, QStringLiteral("考核记录"), QStringLiteral("assessments"), QStringLiteral("306"));
    Action37 = makeAction(QStringLiteral("Action37"), hr, QStringLiteral("调动记录"), QStringLiteral("transfers"), QStringLiteral("307"));
    Action38 = makeAction(QStringLiteral("Action38"), hr, QStringLiteral("合同管理"), QStringLiteral("contracts"), QStringLiteral("308"));
    Action41 = makeAction(QStringLiteral("Action41"), QStringLiteral("工资管理"), QStringLiteral("工资单据管理"), QStringLiteral("paysheet"), QStringLiteral("401"));
    Action51 = makeAction(QStringLiteral("Action51"), QStringLiteral("统计报表"), QStringLiteral("考核分析统计"), QStringLiteral("assessstats"), QStringLiteral("501"));
    Action52 = makeAction(QStringLiteral("Action52"), QStringLiteral("统计报表"), QStringLiteral("合同分析报表"), QStringLiteral("contractstats"), QStringLiteral("502"));

    // The commands whose windows are not part of the program yet say so.
    for (QAction *a : std::as_const(m_actions))
        connect(a, &QAction::triggered, this, &TFrmMain::NotAvailable);
    // disconnect removes every connection from this action's triggered signal to this window, both
    // the NotAvailable default and any earlier lambda, so only run fires afterwards.
    auto bind = [this](QAction *action, const std::function<void()> &run) {
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, run);
    };
    bind(Action11, [this] {
        TFrmUserInfo form(this);
        form.exec();
    });
    bind(Action12, [this] {
        TfrmModPass dialog(this);
        dialog.exec();
    });
    bind(Action13, [this] {
        TFrmOperGl window(this);
        window.exec();
    });
    // 数据服务器 is on no menu, button or navigation item: its key reaches it.
    Action14->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    // A window-level shortcut works only on an action added to a widget of the window. Adding it
    // to the main window makes Ctrl+Alt+D live without any menu entry.
    Action14->setShortcutContext(Qt::WindowShortcut);
    addAction(Action14);
    bind(Action14, [this] { RunDataServer(this); });
    // Only a cleanup that reports success refreshes the open views through DataCleared.
    bind(Action15, [this] {
        if (RunCleanup())
            DataCleared();
    });
    bind(Action16, [] { RunBackup(); });
    bind(Action17, [this] { TFrmManOriginInfo::Execute(this, ModalPosition()); });
    bind(Action21, [this] {
        TFrmDeptGl form(this);
        // Department edits reach the employee list's tree through DepartmentsChanged, handled
        // further down.
        connect(&form, &TFrmDeptGl::DepartmentsChanged, this, &TFrmMain::DepartmentsChanged);
        form.exec();
    });
    const QList<QAction *> views = {Action31, Action32, Action33, Action34, Action35, Action36, Action37};
    // The list position picks the view mode: Action31 gives SetViewMode(1) and Action37 gives
    // SetViewMode(7).
    for (int i = 0; i < views.size(); ++i)
        bind(views.at(i), [this, i] { EmpList()->SetViewMode(i + 1); });
    const QList<QPair<QAction *, int>> codeTables = {{Action22, 2}, {Action23, 10}, {Action24, 12}, {Action25, 13}, {Action26, 15}};
    for (const auto &[action, number] : codeTables)
        bind(action, [this, number = number] {
            TFrmCodeGl form(this);
            form.OpenCodeTables(number);
        });
    bind(Action38, [this] { OpenMdiChild(m_compactGl); });
    bind(Action52, [this] { OpenMdiChild(m_compactCx); });
    bind(Action27, [this] {
        TFrmGzItemEdit form(this);
        form.exec();
    });
    bind(Action51, [this] {
        QPointer<TFrmKhXxTj> window;
        OpenMdiChild(window);
    });
    bind(Action41, [this] {
        // Uses the meta-object overload, so a second click brings back the existing TFrmPayGl
        // instead of making another. The sub-window is maximised in both cases.
        QWidget *w = OpenMdiChild(TFrmPayGl::staticMetaObject, [](QWidget *parent) { return new TFrmPayGl(parent); });
        if (QMdiSubWindow *sub = SubWindowOf(w))
            sub->showMaximized();
    });

    // The audit trail goes with the permission administration.
    actAuditLog = new QAction(icon32(QStringLiteral("find")), QStringLiteral("操作日志"), this);
    actAuditLog->setObjectName(QStringLiteral("actAuditLog"));
    connect(actAuditLog, &QAction::triggered, this, [this] { TFrmAuditLog::Execute(this); });
    // QAction::changed fires on any property change of Action13, and the audit log entry copies
    // only its visibility.
    connect(Action13, &QAction::changed, actAuditLog, [this] { actAuditLog->setVisible(Action13->isVisible()); });
    actExit = new QAction(icon32(QStringLiteral("exit")), QStringLiteral("退出系统"), this);
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    actCascade = new QAction(icon32(QStringLiteral("cascade")), QStringLiteral("层叠"), this);
    actTileHorizontal = new QAction(icon32(QStringLiteral("tilehorizontal")), QStringLiteral("横向重排"), this);
    actTileVertical = new QAction(icon32(QStringLiteral("tilevertical")), QStringLiteral("纵向重排"), this);
    actNext = new QAction(icon32(QStringLiteral("nextwindow")), QStringLiteral("切换"), this);
    actClose = new QAction(icon32(QStringLiteral("closewindow")), QStringLiteral("关闭"), this);
    actCloseAll = new QAction(icon32(QStringLiteral("closeall")), QStringLiteral("全部关闭"), this);
    connect(actCascade, &QAction::triggered, this, &TFrmMain::Cascade);
    connect(actTileHorizontal, &QAction::triggered, this, &TFrmMain::TileHorizontal);
    connect(actTileVertical, &QAction::triggered, this, &TFrmMain::TileVertical);
    connect(actNext, &QAction::triggered, MdiArea, &QMdiArea::activateNextSubWindow);
    connect(actClose, &QAction::triggered, this, [this] {
        if (QMdiSubWindow *sub = MdiArea->activeSubWindow()) {
            // The property marks the sub-window as closed through the window menu, so whatever
            // handles its close can tell this path apart from its own close box.
            sub->setProperty("closeFromWindowMenu", true);
            sub->close();
        }
    });
    connect(actCloseAll, &QAction::triggered, this, &TFrmMain::CloseAllChildren);
    actCalculator = new QAction(icon32(QStringLiteral("calculator")), QStringLiteral("计算器"), this);
    actNotepad = new QAction(icon32(QStringLiteral("notepad")), QStringLiteral("笔记本"), this);
    actHelp = new QAction(icon32(QStringLiteral("help")), QStringLiteral("帮助.."), this);
    actAbout = new QAction(icon32(QStringLiteral("about")), QStringLiteral("关于.."), this);
    actWebsite = new QAction(icon32(QStringLiteral("website")), QStringLiteral("访问我们的网站"), this);
    connect(actCalculator, &QAction::triggered, this, &TFrmMain::Calculator);
    connect(actNotepad, &QAction::triggered, this, &TFrmMain::Notepad);
    connect(actHelp, &QAction::triggered, this, &TFrmMain::Help);
    connect(actAbout, &QAction::triggered, this, &TFrmMain::About);
    connect(actWebsite, &QAction::triggered, this, &TFrmMain::Website);
    N32 = new QAction(icon32(QStringLiteral("print")), QStringLiteral("打印当前列表"), this);
    N32->setObjectName(QStringLiteral("N32"));
    N34 = new QAction(icon32(QStringLiteral("print")), QStringLiteral("更改表头打印"), this);
    N34->setObjectName(QStringLiteral("N34"));
    // An empty heading prints under the list's own heading.
    connect(N32, &QAction::triggered, this, [this] { EmpList()->PrintList(QString()); });
    connect(N34, &QAction::triggered, this, [this] {
        QString heading;
        TListFit fit = TListFit::AsIs;
        {
            // The dialog lives in an inner scope, so it is gone before printing begins.
            TFrmPrintTitle dialog(this);
            // A list wider than the page: the dialog says so and offers to fit it.
            if (TDBGridEh *grid = EmpList()->CurrentListGrid())
                dialog.SetListColumns(grid->Columns());
            heading = AskPrintHeading(&dialog, QString());
            fit = dialog.Fit();
        }
        // Cancel ("-1") prints under the list's own heading.
        EmpList()->PrintList(heading == QLatin1String("-1") ? QString() : heading, fit);
    });

    // Before the employee list has been opened there is no tree to reload.
    connect(this, &TFrmMain::DepartmentsChanged, this, [this] {
        if (m_empList)
            m_empList->LoadTree();
    });

    // The menus and the navigation bar use the actions created above. createNavBar must come after
    // MdiArea is the central widget, because it takes that widget back out.
    createMenus();
    createToolBar();
    createNavBar();
    createStatusBar();
    TEnterMovesOn::Install(this, TEnterMovesOn::Full);
}

TFrmMain::~TFrmMain()
{
    // The children go after this object's members: they must not call back into it.
    disconnect(MdiArea, nullptr, this, nullptr);
    // Each carried child has a destroyed handler that touches m_carriedBars and the tool bar area.
    // Disconnecting keeps those handlers from running against a window that is partly destroyed.
    for (auto it = m_carriedBars.constBegin(); it != m_carriedBars.constEnd(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    if (FrmMain == this)
        FrmMain = nullptr;
}

// An empty code leaves the action out of m_limitActions and gives it no limitCode property. Every
// action, with or without a code, is appended to m_actions in creation order.
QAction *TFrmMain::makeAction(const QString &name, const QString &category, const QString &caption,
                              const QString &icon, const QString &code)
{
    auto *a = new QAction(icon32(icon), caption, this);
    a->setObjectName(name);
    a->setProperty(kCategoryProperty, category);
    a->setToolTip(caption);
    if (!code.isEmpty()) {
        a->setProperty("limitCode", code);
        m_limitActions.append({code, a});
    }
    m_actions.append(a);
    return a;
}

QList<QAction *> TFrmMain::AllActions() const
{
    return m_actions;
}

void TFrmMain::createMenus()
{
    QMenu *m = menuBar()->addMenu(QStringLiteral("系统管理"));
    m->addActions({Action11, Action12, Action13, actAuditLog, Action17});
    m->addSeparator();
    m->addActions({Action15, Action16});
    m->addSeparator();
    m->addAction(actExit);

    m = menuBar()->addMenu(QStringLiteral("基本资料管理"));
    m->addActions({Action21, Action22});
    m->addSeparator();
    m->addActions({Action23, Action24, Action25, Action26});
    m->addSeparator();
    m->addAction(Action27);

    m = menuBar()->addMenu(QStringLiteral("人事管理"));
    m->addActions({Action31, Action32, Action38});
    m->addSeparator();
    m->addActions({Action33, Action34, Action35, Action36, Action37});

    m = menuBar()->addMenu(QStringLiteral("工资管理"));
    m->addAction(Action41);

    m = menuBar()->addMenu(QStringLiteral("统计报表"));
    m->addActions({Action51, Action52});

    mnuWindow = menuBar()->addMenu(QStringLiteral("窗口"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    // The window menu is rebuilt each time it opens, so its list matches the open children. The
    // call below fills it once for the first display.
    connect(mnuWindow, &QMenu::aboutToShow, this, &TFrmMain::fillWindowMenu);
    fillWindowMenu();

    m = menuBar()->addMenu(QStringLiteral("辅助功能"));
    m->addActions({actCalculator, actNotepad});
    m->addSeparator();
    m->addActions({actHelp, actAbout, actWebsite});
}

void TFrmMain::fillWindowMenu()
{
    mnuWindow->clear();
    mnuWindow->addActions({actCascade, actTileHorizontal, actTileVertical});
    mnuWindow->addSeparator();
    mnuWindow->addActions({actNext, actClose, actCloseAll});
    const QList<QMdiSubWindow *> subs = MdiArea->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    mnuWindow->addSeparator();
    auto *group = new QActionGroup(mnuWindow);
    int n = 1;
    for (QMdiSubWindow *sub : subs) {
        // Entries are numbered from 1 in creation order with a mnemonic digit; for example, the
        // second child appears as "&2 " plus its title. The active child is checked.
        QAction *a = mnuWindow->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == MdiArea->activeSubWindow());
        group->addAction(a);
        // A minimised child is restored before it is activated, so choosing it shows it.
        connect(a, &QAction::triggered, this, [this, sub] {
            if (sub->isMinimized())
                sub->showNormal();
            MdiArea->setActiveSubWindow(sub);
        });
    }
}

void TFrmMain::createToolBar()
{
    ToolBar1 = new QToolBar(QStringLiteral("工具栏"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setMinimumHeight(37);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto button = [this](const QString &name, const QString &caption, const QString &icon) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(caption);
        b->setAccessibleName(caption);
        b->setToolTip(caption);
        b->setIcon(icon32(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(44);
        return b;
    };
    ToolButton9 = button(QStringLiteral("ToolButton9"), QStringLiteral("导行"), QStringLiteral("navbar"));
    ToolButton1 = button(QStringLiteral("ToolButton1"), QStringLiteral("登录"), QStringLiteral("login"));
    ToolButton2 = button(QStringLiteral("ToolButton2"), QStringLiteral("设置"), QStringLiteral("printsetup"));
    ToolButton3 = button(QStringLiteral("ToolButton3"), QStringLiteral("备份"), QStringLiteral("backup"));
    // The backup button triggers Action16, so it runs the same handler as the menu command.
    connect(ToolButton3, &QToolButton::clicked, Action16, &QAction::trigger);
    ToolButton6 = button(QStringLiteral("ToolButton6"), QStringLiteral("查询"), QStringLiteral("query"));
    ToolButton7 = button(QStringLiteral("ToolButton7"), QStringLiteral("打印"), QStringLiteral("print"));
    auto *printMenu = new QMenu(ToolButton7);
    printMenu->setObjectName(QStringLiteral("PopupMenu1"));
    printMenu->addActions({N32, N34});
    ToolButton7->setMenu(printMenu);
    // MenuButtonPopup opens the print menu from the arrow part of the button.
    ToolButton7->setPopupMode(QToolButton::MenuButtonPopup);
    // The button comes up again when its menu closes.
    connect(printMenu, &QMenu::aboutToHide, ToolButton7, [this] {
        ToolButton7->setDown(false);
        ToolButton7->setAttribute(Qt::WA_UnderMouse, false);
        ToolButton7->update();
    });
    ToolButton10 = button(QStringLiteral("ToolButton10"), QStringLiteral("导出"), QStringLiteral("export"));
    ToolButton4 = button(QStringLiteral("ToolButton4"), QStringLiteral("退出"), QStringLiteral("exit"));

    ToolBar1->addWidget(ToolButton9);
    ToolBar1->addWidget(ToolButton1);
    ToolBar1->addWidget(ToolButton2);
    // Qt shows and hides a tool bar widget through the action addWidget returns, not through the
    // widget itself, so that action is kept.
    QAction *backupSlot = ToolBar1->addWidget(ToolButton3);
    // The backup button vanishes with its command.
    connect(Action16, &QAction::changed, backupSlot, [this, backupSlot] {
        backupSlot->setVisible(Action16->isVisible());
        ToolButton3->setEnabled(Action16->isEnabled());
    });
    ToolBar1->addSeparator();
    ToolBar1->addWidget(ToolButton6);
    ToolBar1->addWidget(ToolButton7);
    ToolBar1->addWidget(ToolButton10);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(ToolButton4);

    connect(ToolButton9, &QToolButton::clicked, this, &TFrmMain::ToolButton9Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TFrmMain::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TFrmMain::ToolButton2Click);
    connect(ToolButton6, &QToolButton::clicked, this, [this] { EmpList()->QueryRecords(); });
    connect(ToolButton10, &QToolButton::clicked, this, [this] { EmpList()->ExportList(); });
    connect(ToolButton4, &QToolButton::clicked, this, &QWidget::close);
}

void TFrmMain::createNavBar()
{
    RzGroupBar1 = new TNavBar(this);
    // The navigation bar's width stays fixed at 145 pixels; ModalPosition uses that width.
    RzGroupBar1->setFixedWidth(145);
    int g = RzGroupBar1->AddGroup(QStringLiteral("人事管理"), true);
    RzGroupBar1->AddItem(g, Action31);
    RzGroupBar1->AddItem(g, Action32, QStringLiteral("员工列表"));
    for (QAction *a : {Action38, Action33, Action34, Action35, Action36, Action37})
        RzGroupBar1->AddItem(g, a);
    g = RzGroupBar1->AddGroup(QStringLiteral("工资管理"), false);
    RzGroupBar1->AddItem(g, Action41, QStringLiteral("工资单据"));
    g = RzGroupBar1->AddGroup(QStringLiteral("统计报表"), false);
    RzGroupBar1->AddItem(g, Action51);
    g = RzGroupBar1->AddGroup(QStringLiteral("系统管理"), false);
    for (QAction *a : {Action11, Action12, Action13, Action15, Action16})
        RzGroupBar1->AddItem(g, a);

    // Docked at the left of the client area, below the tool bar.
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // setCentralWidget would delete the current central widget. takeCentralWidget releases MdiArea
    // first so it can be moved into the new row.
    takeCentralWidget();
    row->addWidget(RzGroupBar1);
    row->addWidget(MdiArea, 1);
    setCentralWidget(central);
}

void TFrmMain::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Three sunken panels: the first two are 180 pixels wide each, and the third stretches and
    // holds right-aligned text.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(bar);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    }
    StatusPanels[0]->setFixedWidth(180);
    StatusPanels[1]->setFixedWidth(180);
    StatusPanels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanels[2]->setText(QStringLiteral("启衡人力资源管理软件(HRM) v2.12  欢迎使用  "));
    bar->addWidget(StatusPanels[0]);
    bar->addWidget(StatusPanels[1]);
    bar->addWidget(StatusPanels[2], 1);
}

// Children are matched on their exact meta-object, so a subclass does not count as the same class.
// A new child is created without a parent, and addSubWindow reparents it into the MDI area.
QWidget *TFrmMain::OpenMdiChild(const QMetaObject &cls, const std::function<QWidget *(QWidget *)> &create)
{
    const QList<QMdiSubWindow *> subs = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        QWidget *w = sub->widget();
        if (w && w->metaObject() == &cls) {
            if (sub->isMinimized())
                sub->showNormal();
            else if (sub->isHidden())
                sub->show();
            MdiArea->setActiveSubWindow(sub);
            sub->raise();
            w->setFocus();
            return w;
        }
    }
    QWidget *w = create(nullptr);
    QMdiSubWindow *sub = MdiArea->addSubWindow(w);
    sub->setWindowIcon(w->windowIcon());
    // A child that carries a tool bar hands it to the main window hidden. The bar is recorded
    // against the child, then removed and deleted when the child is destroyed.
    if (auto *carrier = dynamic_cast<TToolBarCarrier *>(w)) {
        if (QToolBar *bar = carrier->CarriedToolBar()) {
            bar->hide();
            addToolBar(Qt::TopToolBarArea, bar);
            m_carriedBars.insert(w, bar);
            // After destruction w is used only as the map key; it is never dereferenced.
            connect(w, &QObject::destroyed, this, [this, w] {
                if (QToolBar *gone = m_carriedBars.take(w)) {
                    removeToolBar(gone);
                    delete gone;
                }
                UpdateCarriedToolBars();
            });
        }
    }
    sub->show();
    UpdateCarriedToolBars();
    return w;
}

void TFrmMain::UpdateCarriedToolBars()
{
    // The current sub-window stays current while a modal form has the focus, so a form opened
    // from a child does not take that child's bar away.
    QMdiSubWindow *current = MdiArea->currentSubWindow();
    QWidget *active = current ? current->widget() : nullptr;
    for (auto it = m_carriedBars.constBegin(); it != m_carriedBars.constEnd(); ++it)
        if (it.value())
            it.value()->setVisible(it.key() == active);
    // The navigation bar's visibility is recorded only on the change from no carried bars to some.
    // Example: with the bar showing, opening a child with a carried bar sets m_navBarWanted true
    // and hides both bars. When that child is destroyed and the map empties, ToolBar1 and the
    // navigation bar come back.
    const bool handOver = !m_carriedBars.isEmpty();
    if (handOver && !m_barsHandedOver)
        m_navBarWanted = !RzGroupBar1->isHidden();
    m_barsHandedOver = handOver;
    ToolBar1->setVisible(!handOver);
    RzGroupBar1->setVisible(!handOver && m_navBarWanted);
}

TFrmEmpList *TFrmMain::EmpList()
{
    // Opened once after the login; the view, query, print and export commands open it again
    // after the window menu closed it.
    if (!m_empList) {
        // The sub-window is set up only on the call that creates the list. Later calls return the
        // existing child unchanged.
        OpenMdiChild(m_empList);
        if (QMdiSubWindow *sub = SubWindowOf(m_empList)) {
            // Its own close box and the Close item of its system menu do nothing; the window
            // menu's 关闭 and 全部关闭 close it.
            sub->setWindowFlags((sub->windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::CustomizeWindowHint
                                | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
            if (QMenu *menu = sub->systemMenu()) {
                const QList<QAction *> items = menu->actions();
                for (QAction *a : items)
                    if (a->shortcut() == QKeySequence(QKeySequence::Close) || a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4))
                        a->setEnabled(false);
            }
            sub->showMaximized();
        }
    }
    return m_empList;
}

// Child widgets in creation order. The list is empty when no child is open.
QList<QWidget *> TFrmMain::ChildWindows() const
{
    QList<QWidget *> result;
    const QList<QMdiSubWindow *> subs = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs)
        result << sub->widget();
    return result;
}

// A linear search over the MDI children; returns nullptr for a widget that is not one of them.
QMdiSubWindow *TFrmMain::SubWindowOf(QWidget *child) const
{
    const QList<QMdiSubWindow *> subs = MdiArea->subWindowList();
    for (QMdiSubWindow *sub : subs)
        if (sub->widget() == child)
            return sub;
    return nullptr;
}

QPoint TFrmMain::ModalPosition() const
{
    // The navigation bar keeps its place in the layout when hidden.
    const QPoint navTopLeft = RzGroupBar1->isVisible() ? RzGroupBar1->mapTo(this, QPoint(0, 0))
                                                       : centralWidget()->mapTo(this, QPoint(0, 0));
    // Example: with the reference point at (0, 60), a tool bar 37 high and a navigation bar 145
    // wide, the point is (149, 99) in the window, which is then mapped to screen coordinates.
    const int top = navTopLeft.y() + ToolBar1->height() + 2;
    const int left = navTopLeft.x() + RzGroupBar1->width() + 4;
    return mapToGlobal(QPoint(left, top));
}

void TFrmMain::DataCleared()
{
    // The department tree and the employee rows show the emptied tables.
    emit DepartmentsChanged();
    if (!m_empList)
        return;
    // Only record sets that are open are requeried. A TDbError on either one shows a single
    // message and skips the rest.
    for (TRecordSet *rows : {m_empList->QryEmp, m_empList->QryRec}) {
        try {
            if (rows && rows->Active())
                rows->Requery();
        } catch (const TDbError &) {
            ShowMsg(QStringLiteral("数据连接出错，请检查。。。"), 3);
            return;
        }
    }
}

void TFrmMain::NotAvailable()
{
    ShowMsg(QStringLiteral("此功能尚未提供"), 0);
}

void TFrmMain::ToolButton9Click()
{
    // The wish is recorded so that UpdateCarriedToolBars restores the same state after a carried
    // bar goes away.
    m_navBarWanted = RzGroupBar1->isHidden();
    RzGroupBar1->setVisible(m_navBarWanted);
}

void TFrmMain::ToolButton1Click()
{
    // Logs in again with this window as parent and the permission list. Only a successful login
    // shows the contract notice.
    if (RunLogin(true, this, m_limitActions))
        LoggedIn();
}

void TFrmMain::LoggedIn()
{
    // The notice receives a way to open the contract window, so it opens only if the notice asks
    // for it.
    ShowContractNotice(this, [this] { return OpenMdiChild(m_compactCx); });
}

void TFrmMain::ToolButton2Click()
{
    // The dialog edits the shared ListPrinter(), so the choices made here apply to later list
    // prints.
    QPrintDialog dialog(&ListPrinter(), this);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.exec();
}

void TFrmMain::Cascade()
{
    MdiArea->cascadeSubWindows();
}

void TFrmMain::TileHorizontal()
{
    // One above the other, each the full width.
    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *s : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (!s->isMinimized() && s->isVisible())
            subs << s;
    if (subs.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    // Example: three visible windows in a viewport 600 high give h = 200 and tops at 0, 200 and
    // 400. Any leftover pixels from the integer division stay empty, and showNormal first lets
    // maximised windows take the new geometry.
    const int h = area.height() / int(subs.size());
    for (int i = 0; i < subs.size(); ++i) {
        subs[i]->showNormal();
        subs[i]->setGeometry(0, i * h, area.width(), h);
    }
}

void TFrmMain::TileVertical()
{
    // Side by side, each the full height.
    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *s : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (!s->isMinimized() && s->isVisible())
            subs << s;
    if (subs.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    // Same division across the width: two windows in 900 pixels each get 450.
    const int w = area.width() / int(subs.size());
    for (int i = 0; i < subs.size(); ++i) {
        subs[i]->showNormal();
        subs[i]->setGeometry(i * w, 0, w, area.height());
    }
}

void TFrmMain::CloseAllChildren()
{
    QList<QMdiSubWindow *> subs = MdiArea->subWindowList(QMdiArea::CreationOrder);
    // Closes from the newest window to the oldest, marking each one like the single 关闭 command
    // does.
    for (auto it = subs.crbegin(); it != subs.crend(); ++it) {
        (*it)->setProperty("closeFromWindowMenu", true);
        (*it)->close();
    }
}

void TFrmMain::Calculator()
{
    // The candidate programs are handed to StartProgram; a false result brings a warning.
    if (!Desktop().StartProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
                                 QStringLiteral("galculator"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")}))
        ShowMsg(QStringLiteral("没有找到计算器程序，请先安装一个计算器（例如 gnome-calculator）。"), 2);
}

void TFrmMain::Notepad()
{
    if (!Desktop().StartProgram({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                                 QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                                 QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")}))
        ShowMsg(QStringLiteral("没有找到文本编辑程序，请先安装一个文本编辑器（例如 gedit）。"), 2);
}

void TFrmMain::Help()
{
    // The help file is looked for in the current working directory, not the program's directory.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("help.chm"));
    if (!QFileInfo::exists(path)) {
        ShowMsg(QStringLiteral("找不到帮助文件 ") + path, 2);
        return;
    }
    if (!Desktop().OpenUrl(QUrl::fromLocalFile(path)))
        ShowMsg(QStringLiteral("没有可以打开帮助文件的程序，请先安装一个帮助文件阅读器（例如 xchm）。"), 2);
}

void TFrmMain::About()
{
    TfrmAbout dialog(this);
    dialog.exec();
}

void TFrmMain::Website()
{
    if (!Desktop().OpenUrl(QUrl(QString::fromLatin1(kWebsite))))
        ShowMsg(QStringLiteral("没有可以打开网页的浏览器，请先安装一个浏览器。"), 2);
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The employee list opens once, on the first show, after the login that comes before it in
    // RunProgram.
    if (m_firstShow) {
        m_firstShow = false;
        EmpList();
    }
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // A refused exit keeps the window open and leaves ConfigIni intact.
    if (!AskExitQuestion()) {
        event->ignore();
        return;
    }
    event->accept();
    // Once the close is accepted, the configuration object is deleted and the global is cleared,
    // so nothing may read ConfigIni afterwards.
    delete ConfigIni;
    ConfigIni = nullptr;
}
