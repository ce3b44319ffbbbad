// The main window: commands, menus, navigation bar, tool bar, child windows and the exit question.
#include "FakeDesktop.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/FrmAbout.h"
#include "app/FrmFlash.h"
#include "app/FrmMain.h"
#include "personnel/FrmEmpList.h"
#include "data/DataDm.h"
#include "widgets/NavBar.h"
#include "widgets/ToolBarCarrier.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Child windows for the tests; the second derives from the first, so only an exact class match
// finds the right one.
class TFrmChildA : public QWidget
{
    Q_OBJECT
public:
    // The title set here is what the window menu lists for this child, so windowMenu expects the
    // entry "&1 甲窗口" when this window is opened first.
    explicit TFrmChildA(QWidget *parent = nullptr) : QWidget(parent) { setWindowTitle(QStringLiteral("甲窗口")); }
};
class TFrmChildB : public TFrmChildA
{
    Q_OBJECT
public:
    // TFrmChildB gets its own title, so windowMenu can tell its entry "&2 乙窗口" from TFrmChildA's.
    // Because it is a TFrmChildA, openMdiChildRestoresMinimised checks that asking for a
    // TFrmChildA does not return this window.
    explicit TFrmChildB(QWidget *parent = nullptr) : TFrmChildA(parent) { setWindowTitle(QStringLiteral("乙窗口")); }
};

// A child that carries its own tool bar into the main window.
class TFrmCarrier : public QWidget, public TToolBarCarrier
{
    Q_OBJECT
public:
    // The bar is created as a child of this widget and gets one action. toolBarHandOver checks
    // that the main window re-parents it to itself while this child is active, and that the bar is
    // destroyed when this child closes.
    explicit TFrmCarrier(QWidget *parent = nullptr) : QWidget(parent), m_bar(new QToolBar(this))
    {
        m_bar->addAction(QStringLiteral("新增"));
    }
    // Returns the same pointer on every call, so the tests can compare it with the bar's parent
    // and keep a QPointer to it across a close.
    QToolBar *CarriedToolBar() const override { return m_bar; }

private:
    QToolBar *m_bar;
};
// TFrmCarrier2 is a separate class only so that two carriers can be open at once. It inherits the
// constructor and the bar.
class TFrmCarrier2 : public TFrmCarrier
{
    Q_OBJECT
public:
    using TFrmCarrier::TFrmCarrier;
};

// Each test function builds its own TFrmMain over the database that init creates for it, so no
// window state carries from one test to the next.
class TestFrmMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captionAndCommands();
    void menus_data();
    void menus();
    void navigationBar();
    void toolBarAndStatusBar();
    void openMdiChildRestoresMinimised();
    void windowMenu();
    void toolBarHandOver();
    void exitQuestion();
    void navBarToggleAndModalPosition();
    void employeeListCommands();
    void desktopPrograms();
    void splashAndAbout();
    void masterDataCommands_data();
    void masterDataCommands();

private:
    // The test owns this pointer. init creates it before every test function and data row, and
    // cleanup deletes it afterwards.
    TTestDb *m_db = nullptr;
};

void TestFrmMain::init()
{
    m_db = new TTestDb;
    // Stops the test at once, with the database's own error text, if the scratch database could
    // not be prepared.
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
}

void TestFrmMain::cleanup()
{
    delete m_db;
    // Nulled so a later cleanup without a matching init deletes nothing twice.
    m_db = nullptr;
}

// Flattens a menu into its item captions, writing each separator as "—". The expected lists can
// then state where separators sit, as in the 系统管理 row: "身份查询", "—", "数据清理".
static QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions)
        texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return texts;
}

void TestFrmMain::captionAndCommands()
{
    TFrmMain main(m_db->ConfigPath());
    QCOMPARE(main.windowTitle(), QStringLiteral("启衡人力资源管理软件(HRM) - v2.12"));
    // 25 commands in all, of which 24 are controlled by a limit code. Action17 carries an empty
    // limitCode property.
    QCOMPARE(main.AllActions().size(), 25);
    QCOMPARE(main.LimitActions().size(), 24);
    QStringList codes;
    for (const TLimitAction &a : main.LimitActions())
        codes << a.code;
    QCOMPARE(codes, (QStringList{"101", "102", "103", "104", "105", "106", "201", "202", "203", "204", "205", "206", "207",
                                 "301", "302", "303", "304", "305", "306", "307", "308", "401", "501", "502"}));
    // Each code's catalogue name is the caption of the command it controls.
    for (const TLimitAction &a : main.LimitActions())
        QCOMPARE(m_db->Dm().GetFieldStr(QStringLiteral("select F_Name from Limits where F_Code = '%1'").arg(a.code)),
                 a.action->text());
    QCOMPARE(main.Action17->property("limitCode").toString(), QString());
    QCOMPARE(main.Action17->property("category").toString(), QStringLiteral("系统设置"));
    QCOMPARE(main.Action27->property("category").toString(), QStringLiteral("基本资料管理"));
    QCOMPARE(main.Action38->property("category").toString(), QStringLiteral("人事管理"));
    QCOMPARE(main.Action41->property("category").toString(), QStringLiteral("工资管理"));
    QCOMPARE(main.Action52->property("category").toString(), QStringLiteral("统计报表"));
    // 数据服务器 is bound to no menu item, button or navigation item.
    QVERIFY(main.Action14->associatedObjects().size() <= 1);
    for (QAction *a : main.AllActions())
        QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
}

// One row per top-level menu. "—" marks a separator, as menuTexts writes it.
void TestFrmMain::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("系统管理") << "系统管理" << QStringList{"公司信息", "更改密码", "权限管理", "操作日志", "身份查询", "—", "数据清理", "数据备份", "—", "退出系统"};
    QTest::newRow("基本资料管理") << "基本资料管理" << QStringList{"部门信息管理", "档案信息资料", "—", "奖惩信息资料", "事假信息资料",
                                                      "培训信息资料", "考核信息资料", "—", "工资项目资料"};
    QTest::newRow("人事管理") << "人事管理" << QStringList{"员工档案资料", "员工档案", "合同管理", "—", "奖惩记录", "请假记录", "培训记录", "考核记录", "调动记录"};
    QTest::newRow("工资管理") << "工资管理" << QStringList{"工资单据管理"};
    QTest::newRow("统计报表") << "统计报表" << QStringList{"考核分析统计", "合同分析报表"};
    QTest::newRow("窗口") << "窗口" << QStringList{"层叠", "横向重排", "纵向重排", "—", "切换", "关闭", "全部关闭"};
    QTest::newRow("辅助功能") << "辅助功能" << QStringList{"计算器", "笔记本", "—", "帮助..", "关于..", "访问我们的网站"};
}

void TestFrmMain::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    TFrmMain main(m_db->ConfigPath());
    QMenu *found = nullptr;
    QStringList titles;
    // Every row also checks the order of the menu bar titles. The row's own menu is the one whose
    // title matches.
    for (QAction *a : main.menuBar()->actions()) {
        titles << a->text();
        if (a->text() == menu)
            found = a->menu();
    }
    QCOMPARE(titles, (QStringList{"系统管理", "基本资料管理", "人事管理", "工资管理", "统计报表", "窗口", "辅助功能"}));
    QVERIFY(found);
    QCOMPARE(menuTexts(found), items);
}

void TestFrmMain::navigationBar()
{
    TFrmMain main(m_db->ConfigPath());
    TNavBar *bar = main.RzGroupBar1;
    QCOMPARE(bar->width(), 145);
    QCOMPARE(bar->GroupCount(), 4);
    const QStringList groups = {"人事管理", "工资管理", "统计报表", "系统管理"};
    const QList<QStringList> items = {
        {"员工档案资料", "员工列表", "合同管理", "奖惩记录", "请假记录", "培训记录", "考核记录", "调动记录"},
        {"工资单据"},
        {"考核分析统计"},
        {"公司信息", "更改密码", "权限管理", "数据清理", "数据备份"}};
    for (int g = 0; g < 4; ++g) {
        QCOMPARE(bar->GroupCaption(g), groups.at(g));
        // Only the first group, 人事管理, starts open.
        QCOMPARE(bar->IsGroupOpen(g), g == 0);
        QStringList captions;
        for (QToolButton *b : bar->Items(g))
            captions << b->text();
        QCOMPARE(captions, items.at(g));
    }
    // An item runs its command: 员工列表 is 员工档案 (Action32).
    TMsgScript msgs;
    QSignalSpy spy(main.Action32, &QAction::triggered);
    // Items(0).at(1) is the second button of the first group, 员工列表.
    QTest::mouseClick(bar->Items(0).at(1), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // Opening and closing a group.
    QTest::mouseClick(bar->GroupHeader(1), Qt::LeftButton);
    QVERIFY(bar->IsGroupOpen(1));
    QTest::mouseClick(bar->GroupHeader(0), Qt::LeftButton);
    QVERIFY(!bar->IsGroupOpen(0));
}

void TestFrmMain::toolBarAndStatusBar()
{
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    // The window must be shown and exposed before tool button widgets and the tool bar height are
    // read, because they depend on layout.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QStringList captions;
    for (QAction *a : main.ToolBar1->actions()) {
        // Separators are written as "|" so the expected captions show the three button groups.
        if (a->isSeparator()) {
            captions << QStringLiteral("|");
            continue;
        }
        auto *b = qobject_cast<QToolButton *>(main.ToolBar1->widgetForAction(a));
        QVERIFY(b);
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(!b->icon().isNull());
        // Each button's accessible name equals its caption.
        QCOMPARE(b->accessibleName(), b->text());
        captions << b->text();
    }
    QCOMPARE(captions, (QStringList{"导行", "登录", "设置", "备份", "|", "查询", "打印", "导出", "|", "退出"}));
    QVERIFY(main.ToolBar1->height() >= 37);
    // ToolButton7 (打印) carries a drop-down menu with two print choices.
    QCOMPARE(menuTexts(main.ToolButton7->menu()), (QStringList{"打印当前列表", "更改表头打印"}));
    QCOMPARE(main.StatusPanels[0]->width(), 180);
    QCOMPARE(main.StatusPanels[1]->width(), 180);
    // The third status panel is right-aligned and already holds text after construction.
    QVERIFY(main.StatusPanels[2]->alignment() & Qt::AlignRight);
    QVERIFY(!main.StatusPanels[2]->text().isEmpty());
}

void TestFrmMain::openMdiChildRestoresMinimised()
{
    TFrmMain main(m_db->ConfigPath());
    main.show();
    // Showing the main window already opened one child, the employee list, so later counts are
    // relative to it.
    const int list = int(main.ChildWindows().size());   // the employee list opens with the main window
    QCOMPARE(list, 1);
    QPointer<TFrmChildA> a;
    QPointer<TFrmChildB> b;
    // OpenMdiChild takes the QPointer by reference. It creates the window when the pointer is
    // null. b is opened first, so a lookup by base class would wrongly find it for a.
    main.OpenMdiChild(b);
    main.OpenMdiChild(a);
    QVERIFY(a && b);
    // The two windows differ even though a TFrmChildB is a TFrmChildA.
    QVERIFY(a.data() != static_cast<TFrmChildA *>(b.data()));
    QCOMPARE(main.ChildWindows().size(), list + 2);
    TFrmChildA *first = a;
    QMdiSubWindow *sub = main.SubWindowOf(a);
    // The first window is minimised and another one activated, so reopening it must both restore
    // and activate it.
    sub->showMinimized();
    main.MdiArea->setActiveSubWindow(main.SubWindowOf(b));
    QVERIFY(sub->isMinimized());
    // A live pointer makes OpenMdiChild reuse the window: same object, same count.
    main.OpenMdiChild(a);
    QCOMPARE(a.data(), first);
    QCOMPARE(main.ChildWindows().size(), list + 2);
    QVERIFY(!sub->isMinimized());
    QCOMPARE(main.MdiArea->activeSubWindow(), sub);
    // Closing frees the window; the next command creates a new one.
    sub->close();
    // Closing schedules deletion. Flushing deferred deletes destroys the window and clears the
    // QPointer, which the next OpenMdiChild then fills with a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!a);
    main.OpenMdiChild(a);
    QVERIFY(a);
    QCOMPARE(main.ChildWindows().size(), list + 2);
}

void TestFrmMain::toolBarHandOver()
{
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Tests the widget's own hidden flag rather than isVisible, so a bar counts as shown only if
    // it was not explicitly hidden.
    auto shown = [&](QWidget *w) { return w && !w->isHidden(); };
    QPointer<TFrmCarrier> one;
    QPointer<TFrmCarrier2> two;
    QPointer<TFrmChildA> plain;
    main.OpenMdiChild(one);
    QToolBar *barOne = one->CarriedToolBar();
    // While a carrier is active, its bar belongs to the main window, and the main tool bar and
    // navigation bar are hidden.
    QCOMPARE(barOne->parentWidget(), &main);
    QVERIFY(shown(barOne));
    QVERIFY(!shown(main.ToolBar1));
    QVERIFY(!shown(main.RzGroupBar1));
    main.OpenMdiChild(two);
    main.OpenMdiChild(plain);
    // A child without a bar of its own: every carried bar hidden, the main bars stay away.
    QVERIFY(!shown(barOne));
    QVERIFY(!shown(two->CarriedToolBar()));
    QVERIFY(!shown(main.ToolBar1));
    // Reopening the second carrier activates it: its bar shows and the first carrier's bar stays
    // hidden.
    main.OpenMdiChild(two);
    QVERIFY(shown(two->CarriedToolBar()));
    QVERIFY(!shown(barOne));
    // Closing in any order: the main bars come back only when no carrier is left.
    QPointer<QToolBar> barTwo = two->CarriedToolBar();
    main.SubWindowOf(two)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!two);
    QVERIFY(!barTwo);
    // The first carrier is still open although not active, so the main bars stay hidden.
    QVERIFY(!shown(main.ToolBar1));
    main.OpenMdiChild(one);
    QVERIFY(shown(barOne));
    main.SubWindowOf(one)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the last carrier, with only a plain child left, brings back both main bars.
    QVERIFY(shown(main.ToolBar1));
    QVERIFY(shown(main.RzGroupBar1));
    // The navigation bar the user had hidden stays hidden after a hand-over.
    QTest::mouseClick(main.ToolButton9, Qt::LeftButton);
    QVERIFY(!shown(main.RzGroupBar1));
    main.OpenMdiChild(one);
    main.SubWindowOf(one)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown(main.ToolBar1));
    QVERIFY(!shown(main.RzGroupBar1));
}

void TestFrmMain::windowMenu()
{
    TFrmMain main(m_db->ConfigPath());
    main.show();
    // 全部关闭 also closes the employee list, which its own close box cannot close (see
    // employeeListCommands).
    main.actCloseAll->trigger();   // the employee list too
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(main.ChildWindows().size(), 0);
    // 全部关闭 with no child window does nothing.
    main.actCloseAll->trigger();
    main.actClose->trigger();
    QCOMPARE(main.ChildWindows().size(), 0);
    QPointer<TFrmChildA> a;
    QPointer<TFrmChildB> b;
    main.OpenMdiChild(a);
    main.OpenMdiChild(b);
    // The numbered window entries are rebuilt when the menu is about to show, so the signal is
    // emitted by hand before reading it.
    emit main.mnuWindow->aboutToShow();
    const QStringList items = menuTexts(main.mnuWindow);
    // mid(7) skips the seven fixed items listed in menus_data's 窗口 row. Then come a separator and
    // one numbered entry per child, in opening order, each with an "&n" mnemonic.
    QCOMPARE(items.mid(7), (QStringList{"—", "&1 甲窗口", "&2 乙窗口"}));
    // actTileVertical places the children side by side with equal tops. actTileHorizontal stacks
    // them one above the other.
    main.actTileVertical->trigger();
    const QRect ra = main.SubWindowOf(a)->geometry();
    const QRect rb = main.SubWindowOf(b)->geometry();
    QVERIFY(ra.right() < rb.left());
    QCOMPARE(ra.top(), rb.top());
    main.actTileHorizontal->trigger();
    QVERIFY(main.SubWindowOf(a)->geometry().bottom() < main.SubWindowOf(b)->geometry().top());
    main.actCloseAll->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(main.ChildWindows().size(), 0);
}

void TestFrmMain::exitQuestion()
{
    TFrmMain main(m_db->ConfigPath());
    main.show();
    QPointer<TFrmChildA> a;
    main.OpenMdiChild(a);
    TMsgScript msgs;
    // The queued Cancel answers the exit question, so close() must return false and leave the main
    // window and its child open.
    msgs.AnswerCancel();
    QVERIFY(!main.close());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("系统提示"));
    // The question text, including its trailing spaces, must match exactly.
    QCOMPARE(msgs.Last().text, QStringLiteral("真的要退出本系统吗？     "));
    QCOMPARE(msgs.Last().icon, QMessageBox::Question);
    QCOMPARE(msgs.Last().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(main.isVisible());
    QVERIFY(a && a->isVisible());
    // With Ok queued, close() returns true and the window hides.
    msgs.AnswerOk();
    QVERIFY(main.close());
    QVERIFY(!main.isVisible());
}

void TestFrmMain::navBarToggleAndModalPosition()
{
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QPoint before = main.ModalPosition();
    const QPoint navLeft = main.RzGroupBar1->mapToGlobal(QPoint(0, 0));
    // The modal position sits right of the navigation bar and below the tool bar. If the bar's
    // global top-left is (10, 60) and the tool bar is 40 high, the position is (10 + 145 + 4, 60 +
    // 40 + 2) = (159, 102).
    QCOMPARE(before.x(), navLeft.x() + 145 + 4);
    QCOMPARE(before.y(), navLeft.y() + main.ToolBar1->height() + 2);
    QTest::mouseClick(main.ToolButton9, Qt::LeftButton);
    QVERIFY(!main.RzGroupBar1->isVisible());
    // The position stays the same with the navigation bar hidden, because it is computed from the
    // fixed width 145 and not from the bar's current visibility.
    QCOMPARE(main.ModalPosition(), before);
    QTest::mouseClick(main.ToolButton9, Qt::LeftButton);
    QVERIFY(main.RzGroupBar1->isVisible());
    // Showing the bar again restores its width of 145.
    QCOMPARE(main.RzGroupBar1->width(), 145);
}

void TestFrmMain::employeeListCommands()
{
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Showing the main window opens the employee list, maximised, in view 1.
    QCOMPARE(main.ChildWindows().size(), 1);
    auto *list = qobject_cast<TFrmEmpList *>(main.ChildWindows().at(0));
    QVERIFY(list);
    QVERIFY(main.SubWindowOf(list)->isMaximized());
    QCOMPARE(list->ViewMode(), 1);
    // Action31 to Action37 set view modes 1 to 7 of the employee list.
    const QList<QAction *> views = {main.Action31, main.Action32, main.Action33, main.Action34,
                                    main.Action35, main.Action36, main.Action37};
    // Runs backwards from 7, so every trigger changes the mode, starting from the initial 1.
    // Running forwards, the first trigger would set 1 over 1 and prove nothing.
    for (int i = views.size() - 1; i >= 0; --i) {
        views.at(i)->trigger();
        QCOMPARE(list->ViewMode(), i + 1);
    }
    // Its own close box does not close it; the window menu does, and the commands reopen it.
    main.SubWindowOf(list)->close();
    QCOMPARE(main.ChildWindows().size(), 1);
    // actClose closes the active child, here the list. A view command then creates a new list in
    // its own view mode.
    main.actClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(main.ChildWindows().size(), 0);
    main.Action33->trigger();
    QCOMPARE(main.ChildWindows().size(), 1);
    QCOMPARE(main.EmpList()->ViewMode(), 3);
    // 打印 with nothing listed says so.
    TMsgScript msgs;
    // View 1 with nothing listed makes N32 (print) show exactly one message instead of printing.
    main.EmpList()->SetViewMode(1);
    main.N32->trigger();
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("请查询选择当前打印了记录!")});
}

void TestFrmMain::desktopPrograms()
{
    TFrmMain main(m_db->ConfigPath());
    TMsgScript msgs;
    // The fake desktop records program starts and URL openings instead of launching anything.
    TFakeDesktop desktop;
    main.actCalculator->trigger();
    main.actNotepad->trigger();
    main.actWebsite->trigger();
    // Calculator and notepad are two program starts. The website is one URL opening, over https.
    QCOMPARE(desktop.startedPrograms.size(), 2);
    QVERIFY(desktop.startedPrograms.at(0).contains(QStringLiteral("gnome-calculator")));
    QCOMPARE(desktop.openedUrls.size(), 1);
    QCOMPARE(desktop.openedUrls.at(0).scheme(), QStringLiteral("https"));
    QCOMPARE(msgs.Count(), 0);
    // Nothing installed: said in Chinese, as a warning.
    desktop.programsInstalled = false;
    desktop.urlsOpen = false;
    main.actCalculator->trigger();
    main.actNotepad->trigger();
    main.actWebsite->trigger();
    QCOMPARE(msgs.Count(), 3);
    QVERIFY(msgs.Shown().at(0).text.contains(QStringLiteral("计算器")));
    QVERIFY(msgs.Shown().at(1).text.contains(QStringLiteral("文本编辑")));
    QVERIFY(msgs.Shown().at(2).text.contains(QStringLiteral("浏览器")));
    // Kind 2 is the warning named in the comment above.
    QCOMPARE(msgs.Last().kind, 2);
    // The help file is looked up in the current directory.
    main.actHelp->trigger();
    QVERIFY(msgs.Last().text.contains(QStringLiteral("help.chm")));
}

void TestFrmMain::splashAndAbout()
{
    TfrmFlash splash;
    splash.ShowNow();
    // At 470 by 294, the centre pixel is (235, 147). That pixel and the corner (5, 5) must not be
    // white, so the picture covers both the middle and the edge.
    QCOMPARE(splash.size(), QSize(470, 294));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    const QImage shot = splash.grab().toImage();
    // The picture fills the window: not a plain white area.
    QVERIFY(shot.pixelColor(235, 147) != QColor(Qt::white));
    QVERIFY(shot.pixelColor(5, 5) != QColor(Qt::white));
    // The picture is saved only when HRM_SHOTS names a directory.
    if (!qEnvironmentVariableIsEmpty("HRM_SHOTS"))
        shot.save(qEnvironmentVariable("HRM_SHOTS") + QStringLiteral("/splash.png"));

    TfrmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于我们"));
}

// Each row names the action by object name and the class name of the dialog it must open. Action22
// and Action26 share TFrmCodeGl.
void TestFrmMain::masterDataCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::newRow("公司信息") << "Action11" << "TFrmUserInfo";
    QTest::newRow("部门信息管理") << "Action21" << "TFrmDeptGl";
    QTest::newRow("工资项目资料") << "Action27" << "TFrmGzItemEdit";
    QTest::newRow("档案信息资料") << "Action22" << "TFrmCodeGl";
    QTest::newRow("考核信息资料") << "Action26" << "TFrmCodeGl";
    QTest::newRow("身份查询") << "Action17" << "TFrmManOriginInfo";
}

void TestFrmMain::masterDataCommands()
{
    QFETCH(QString, action);
    QFETCH(QString, window);
    TFrmMain main(m_db->ConfigPath());
    main.show();
    TMsgScript msgs;
    QString opened;
    // The hook records the class of the next modal window and rejects it, ending its loop so that
    // trigger() returns.
    OnNextModal([&](QWidget *m) {
        opened = QString::fromLatin1(m->metaObject()->className());
        static_cast<QDialog *>(m)->done(QDialog::Rejected);
    });
    // The action is found by its objectName, which must match the row's text.
    main.findChild<QAction *>(action)->trigger();
    QCOMPARE(opened, window);
    // Opening the dialog must not show any message.
    QCOMPARE(msgs.Count(), 0);
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
