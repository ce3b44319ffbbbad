// The contract list: its rows, its commands, its keys, and its tool bar in the main window.
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/FrmMain.h"
#include "contracts/DlgCompCx.h"
#include "contracts/FrmCompactCx.h"
#include "contracts/FrmCompactEdit.h"
#include "contracts/FrmCompactGl.h"
#include "data/DataDm.h"
#include "personnel/FrmEmpList.h"
#include "storage/Clock.h"
#include "storage/RecordSet.h"
#include "storage/Session.h"
#include "widgets/DBGrid.h"
#include "widgets/FrmPrintTitle.h"
#include "widgets/NavBar.h"
#include "widgets/PreviewHandler.h"
#include "widgets/QrCYBB.h"
#include "widgets/ReportElement.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// Inserts one Compact row and returns Exec's result, so callers wrap it in QVERIFY. Only the code,
// party (F_Dsr), department, edit date (F_Date) and start date (F_BegDate) vary. Every other
// column is fixed: 李四 as 负责人, flag 0, normal pay 4500.5 and end date 2026-12-31.
bool addContract(TTestDb &db, const QString &code, const QString &party, const QString &dept,
                 const QString &date = QStringLiteral("2024-01-02"), const QString &beg = QStringLiteral("2024-01-01"))
{
    // %5 comes before %4 in the text. QString::arg fills placeholders by number, not by position,
    // so %4 takes date (F_Date) and %5 takes beg (F_BegDate).
    return db.Exec(QStringLiteral("insert into Compact (F_CompactCode, F_Dsr, F_Fzr, F_Dept, F_CompactType, F_BegDate, "
                                  "F_EndDate, F_EffectDate, F_TryOutDate, F_NomalPay, F_tryOutPay, F_Flag, F_Date, F_Mem) "
                                  "values ('%1', '%2', '李四', '%3', '固定期限', '%5', '2026-12-31', 3, 2, 4500.5, 3000, 0, "
                                  "'%4', '')")
                       .arg(code, party, dept, date, beg));
}

// Reads one field from every row, in row order, as text. Tests can then compare the whole result
// set with a single list.
QStringList column(TRecordSet *rows, const char *field)
{
    QStringList out;
    for (int r = 0; r < rows->RecordCount(); ++r)
        out << rows->Value(r, QLatin1String(field)).toString();
    return out;
}

} // namespace

// Each test gets a fresh database from init() and loses it in cleanup(). No rows carry over
// between tests.
class TestFrmCompactGl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showListsEveryContract();
    void emptyListCommands_data();
    void emptyListCommands();
    void deleteAsksFirst();
    void searchAndSearchAgain();
    void printHeadings();
    void keys();
    void mainWindowCommands();
    void toolBarHandOverWithThreeChildren_data();
    void toolBarHandOverWithThreeChildren();

private:
    // Owned by the test object. It is created in init() and deleted in cleanup().
    TTestDb *m_db = nullptr;
};

void TestFrmCompactGl::init()
{
    // Fixes the clock at 2025-03-10 09:00, so anything that reads the current date sees the same
    // day in every run.
    PinClock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Matches the operator row with code 000 that a new test database holds (see newDatabaseRows
    // in tst_datadm.cpp).
    CurrentOperatorCode = QStringLiteral("000");
}

void TestFrmCompactGl::cleanup()
{
    delete m_db;
    m_db = nullptr;
    // Pins an empty QDateTime, so the next test does not inherit this test's date.
    PinClock(QDateTime());
}

void TestFrmCompactGl::showListsEveryContract()
{
    QVERIFY(addContract(*m_db, "B-1", "乙", "销售部"));
    // This row's edit date and start date are both 1900-08-14. The test checks how the grid shows
    // the same date in two different columns.
    QVERIFY(addContract(*m_db, "A-1", "甲", "办公室", "1900-08-14", "1900-08-14"));
    QVERIFY(addContract(*m_db, "C-1", "丙", "财务部"));
    TMsgScript msgs;
    TFrmCompactGl list;
    list.show();
    QCOMPARE(list.windowTitle(), QStringLiteral("合同管理"));
    // The third status panel shows the row count as soon as the list opens: 3 rows give 记录条数：3.
    QCOMPARE(list.StatusPanels[2]->text(), QStringLiteral("记录条数：3"));
    // The list loads every contract, sorted by department. The insert order B, A, C therefore does
    // not decide row order, and the tests look rows up by code.
    QCOMPARE(list.QryTable->SQL(), QStringLiteral("select * from Compact order by f_dept"));
    QStringList titles;
    for (const TGridColumn &c : list.DBGridEh1->Columns())
        titles << c.Title;
    QCOMPARE(titles, (QStringList{"合同编号", "当事人", "负责人", "部门", "合同类型", "开始日期", "终止日期", "有效期限(年)",
                                  "试用期限(月)", "正常工资", "试用工资", "状态", "编辑日期", "备注"}));
    const int row = list.QryTable->RowOf("F_CompactCode", "A-1");
    QVERIFY(row >= 0);
    // F_Date holds 1900-08-14 for A-1, yet its cell is expected to be blank. The start date with
    // the same value, on the next line, is expected to show.
    QCOMPARE(list.DBGridEh1->CellText(row, list.DBGridEh1->ColumnIndex("F_Date")), QString());
    QCOMPARE(list.DBGridEh1->CellText(row, list.DBGridEh1->ColumnIndex("F_BegDate")), QStringLiteral("1900-08-14"));
    QCOMPARE(list.DBGridEh1->CellText(row, list.DBGridEh1->ColumnIndex("F_Flag")), QStringLiteral("0"));
    const int other = list.QryTable->RowOf("F_CompactCode", "B-1");
    QCOMPARE(list.DBGridEh1->CellText(other, list.DBGridEh1->ColumnIndex("F_Date")), QStringLiteral("2024-01-02"));
    // The stored 4500.5 is expected with two decimals, 4500.50.
    QCOMPARE(list.DBGridEh1->CellText(other, list.DBGridEh1->ColumnIndex("F_NomalPay")), QStringLiteral("4500.50"));
    // Opening the list must raise no message at all.
    QCOMPARE(msgs.Count(), 0);
}

// Each row gives an action's object name, the one message it must show when the list is empty, and
// that message's kind. Only delete uses kind 2; the others use 0.
void TestFrmCompactGl::emptyListCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::newRow("修改") << "tbEdit" << "当前记录为空，不能修改！" << 0;
    QTest::newRow("删除") << "tbDel" << "当前合同记录为空，没有记录需要删除" << 2;
    QTest::newRow("打印员工档案") << "N3" << "请查询选择当前打印的记录!" << 0;
    QTest::newRow("更改表头打印") << "N4" << "请查询选择当前打印的记录!" << 0;
}

void TestFrmCompactGl::emptyListCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(int, kind);
    TMsgScript msgs;
    TFrmCompactGl list;
    list.show();
    bool printed = false;
    // While the command runs, any print preview only sets the flag. The previous handler is
    // restored right after, so other tests are unaffected.
    auto previous = SetPreviewHandler([&](TReport &, QPrinter &) { printed = true; });
    // The action is found by object name. Renaming tbEdit, tbDel, N3 or N4 makes findChild return
    // null here.
    list.findChild<QAction *>(command)->trigger();
    SetPreviewHandler(previous);
    QCOMPARE(msgs.Texts(), QStringList{message});
    QCOMPARE(msgs.Last().kind, kind);
    QVERIFY(!printed);
    // The command must stop at its message and open no dialog.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFrmCompactGl::deleteAsksFirst()
{
    QVERIFY(addContract(*m_db, "D-1", "甲", "办公室"));
    QVERIFY(addContract(*m_db, "D-2", "乙", "办公室"));
    QVERIFY(addContract(*m_db, "X-1", "丙", "销售部"));
    TMsgScript msgs;
    TFrmCompactGl list;
    list.show();
    // Scope of a search: only 办公室.
    OnNextModal([](QWidget *m) {
        auto *dialog = static_cast<TDlgCompCx *>(m);
        dialog->cbbdepartment->setEditText(QStringLiteral("办公室"));
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    // The queued handler fills the query dialog's department with 办公室 and presses Button1. In
    // searchAndSearchAgain, Button2 is the button that cancels.
    list.tbQuery->trigger();
    // Fails if any queued modal handler was never used, that is, if the dialog did not open.
    QVERIFY(ModalActionsDone());
    QCOMPARE(list.QryTable->RecordCount(), 2);
    // Makes D-2 the current row, since delete works on the current row.
    QVERIFY(list.QryTable->Locate("F_CompactCode", "D-2"));
    // The answer is queued for the next question. Cancel must leave all three rows in the table.
    msgs.AnswerCancel();
    list.tbDel->trigger();
    QCOMPARE(msgs.Last().text, QStringLiteral("真的要删除当前合同编号为:D-2 的合同吗？"));
    QCOMPARE(msgs.Last().kind, 1);
    QCOMPARE(m_db->Scalar("select count(*) from Compact").toInt(), 3);
    msgs.AnswerOk();
    list.tbDel->trigger();
    QCOMPARE(m_db->Scalar("select count(*) from Compact where F_CompactCode = 'D-2'").toInt(), 0);
    QCOMPARE(m_db->Scalar("select count(*) from Compact").toInt(), 2);
    // After the delete the list still holds only the 办公室 search result. X-1 stays in the table but
    // is not shown.
    QCOMPARE(column(list.QryTable, "F_CompactCode"), QStringList{"D-1"});
    // Each delete also writes an audit row, keyed by the contract code, with action 删除.
    QCOMPARE(m_db->Scalar("select F_Action from AuditLog where F_Key = 'D-2'").toString(), QStringLiteral("删除"));
}

void TestFrmCompactGl::searchAndSearchAgain()
{
    QVERIFY(addContract(*m_db, "S-1", "张三", "办公室"));
    QVERIFY(addContract(*m_db, "S-2", "张四", "销售部"));
    TMsgScript msgs;
    TFrmCompactGl list;
    list.show();
    // Cancelled: list and status bar untouched.
    OnNextModal([](QWidget *m) { QTest::mouseClick(static_cast<TDlgCompCx *>(m)->Button2, Qt::LeftButton); });
    list.tbQuery->trigger();
    QVERIFY(ModalActionsDone());
    QCOMPARE(list.QryTable->RecordCount(), 2);
    QCOMPARE(list.StatusPanels[2]->text(), QStringLiteral("记录条数：2"));
    // No result: the offer to search again, taken twice, then a search that finds one.
    int dialogs = 0;
    // Queues one handler for the next query dialog. It checks the dialog's title, types the party
    // into cbbDsr and confirms. Handlers run in the order they were queued, one per dialog.
    auto search = [&](const QString &party) {
        OnNextModal([&dialogs, party](QWidget *m) {
            ++dialogs;
            auto *dialog = static_cast<TDlgCompCx *>(m);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("查询对话框"));
            dialog->cbbDsr->setEditText(party);
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        });
    };
    // Three dialogs and two Ok answers: 李 and 王 find nothing, each Ok to the search-again question
    // reopens the dialog, and 张四 finds S-2. All of this happens inside one tbQuery trigger. 李
    // matches nothing even though every row's 负责人 is 李四.
    search("李");
    search("王");
    search("张四");
    msgs.AnswerOk();
    msgs.AnswerOk();
    list.tbQuery->trigger();
    QVERIFY(ModalActionsDone());
    QCOMPARE(dialogs, 3);
    QCOMPARE(msgs.Texts(), (QStringList{"此记录不存在，需要查找其他记录吗？", "此记录不存在，需要查找其他记录吗？"}));
    QCOMPARE(column(list.QryTable, "F_CompactCode"), QStringList{"S-2"});
    // After a search, the status panel switches to the 记录数/n form instead of the one shown on
    // opening.
    QCOMPARE(list.StatusPanels[2]->text(), QStringLiteral("记录数/1"));
    // 刷新 runs the search again and leaves the count.
    QVERIFY(addContract(*m_db, "S-3", "张四", "财务部"));
    // Refresh reruns the last search, so the new S-3 for 张四 appears (2 rows). The status panel
    // still says 记录数/1.
    list.tbRefresh->trigger();
    QCOMPARE(list.QryTable->RecordCount(), 2);
    QCOMPARE(list.StatusPanels[2]->text(), QStringLiteral("记录数/1"));
    // An empty search, answered Cancel, stops.
    msgs.Clear();
    search("无此人");
    msgs.AnswerCancel();
    list.tbQuery->trigger();
    QVERIFY(ModalActionsDone());
    QCOMPARE(msgs.Count(), 1);
    // Cancelling the search-again question keeps the empty result, and the panel shows 0.
    QCOMPARE(list.StatusPanels[2]->text(), QStringLiteral("记录数/0"));
}

void TestFrmCompactGl::printHeadings()
{
    QVERIFY(addContract(*m_db, "P-1", "甲", "办公室"));
    TMsgScript msgs;
    TFrmCompactGl list;
    list.show();
    QStringList printed;
    auto previous = SetPreviewHandler([&](TReport &, QPrinter &) { printed << QrCYBB().QRLabel1->Text; });
    // N3 prints straight away with the heading 合同报表 and opens no dialog. That is why the next
    // handler is queued only after it.
    list.N3->trigger();
    OnNextModal([](QWidget *m) {
        auto *dialog = static_cast<TFrmPrintTitle *>(m);
        dialog->edttitle->setText(QStringLiteral("三月合同"));
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    list.N4->trigger();
    // Cancelling the heading dialog still prints, but with 员工合同列表, not N3's heading and not the
    // typed text.
    OnNextModal([](QWidget *m) { QTest::mouseClick(static_cast<TFrmPrintTitle *>(m)->Button2, Qt::LeftButton); });
    list.N4->trigger();
    SetPreviewHandler(previous);
    QVERIFY(ModalActionsDone());
    // Headings in print order: N3, N4 confirmed, N4 cancelled.
    QCOMPARE(printed, (QStringList{"合同报表", "三月合同", "员工合同列表"}));
    QCOMPARE(msgs.Count(), 0);
}

void TestFrmCompactGl::keys()
{
    QVERIFY(addContract(*m_db, "K-1", "甲", "办公室"));
    TMsgScript msgs;
    QWidget host;
    // The list is a child of a plain host window. Key clicks reach the grid's shortcuts only while
    // the host is the active window.
    auto *list = new TFrmCompactGl(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    list->DBGridEh1->setFocus();
    QTRY_VERIFY(list->DBGridEh1->hasFocus());
    // Ctrl+A and Ctrl+E open the form in their modes.
    QStringList captions;
    // Queues two handlers, one each for the Ctrl+A and Ctrl+E dialogs. Each records the dialog's
    // title and rejects it.
    for (int i = 0; i < 2; ++i)
        OnNextModal([&](QWidget *m) {
            captions << m->windowTitle();
            static_cast<QDialog *>(m)->reject();
        });
    QTest::keyClick(list->DBGridEh1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(captions.size(), 1);
    // The host is made active again before each further key, so the next shortcut reaches the
    // grid.
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QTest::keyClick(list->DBGridEh1, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(ModalActionsDone());
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QCOMPARE(captions, (QStringList{"员工合同管理 - 记录添加", "员工合同管理 - 记录修改"}));
    // Delete and Ctrl+Delete ask; a disabled command is not run.
    msgs.AnswerCancel();
    msgs.AnswerCancel();
    QTest::keyClick(list->DBGridEh1, Qt::Key_Delete);
    QTest::keyClick(list->DBGridEh1, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(msgs.Count(), 2);
    list->tbDel->setEnabled(false);
    // With tbDel disabled, the Delete key asks nothing. The count stays at 2.
    QTest::keyClick(list->DBGridEh1, Qt::Key_Delete);
    QCOMPARE(msgs.Count(), 2);
    // Ctrl+R reads the rows again.
    QVERIFY(addContract(*m_db, "K-2", "乙", "办公室"));
    QTest::keyClick(list->DBGridEh1, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(list->QryTable->RecordCount(), 2);
    // Esc closes the window.
    QPointer<TFrmCompactGl> alive = list;
    QTest::keyClick(list->DBGridEh1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    QVERIFY(!FrmCompactGl);
}

void TestFrmCompactGl::mainWindowCommands()
{
    TMsgScript msgs;
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Action38 opens the contract list and Action52 the statistics window. The second Action38
    // must reuse the open list, leaving exactly one of each.
    main.Action38->trigger();
    main.Action52->trigger();
    main.Action38->trigger();   // brought forward, not opened again
    QCoreApplication::processEvents();
    int lists = 0, statistics = 0;
    for (QWidget *w : main.ChildWindows()) {
        lists += qobject_cast<TFrmCompactGl *>(w) != nullptr;
        statistics += qobject_cast<TFrmCompactCx *>(w) != nullptr;
    }
    QCOMPARE(lists, 1);
    QCOMPARE(statistics, 1);
    QCOMPARE(main.MdiArea->currentSubWindow()->widget(), FrmCompactGl);
    // Polled, because the sub-window is expected to become maximized only after further events.
    QTRY_VERIFY(main.SubWindowOf(FrmCompactGl)->isMaximized());
    // Enter in the grid moves to the next column, wrapping to the first.
    QVERIFY(addContract(*m_db, "K-1", "甲", "办公室"));
    FrmCompactGl->tbRefresh->trigger();
    TDBGridEh *grid = FrmCompactGl->DBGridEh1;
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    // Row 0, second-to-last column. The first Return moves to the last column; the second wraps to
    // column 0.
    grid->setCurrentIndex(grid->model()->index(0, grid->model()->columnCount() - 2));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), grid->model()->columnCount() - 1);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex().column(), 0);
    QCOMPARE(msgs.Count(), 0);
}

void TestFrmCompactGl::toolBarHandOverWithThreeChildren_data()
{
    // The order in which the employee list (E), the contract list (G) and the statistics (S)
    // are closed.
    QTest::addColumn<QString>("order");
    // All six orders in which the three child windows can be closed.
    for (const char *order : {"EGS", "ESG", "GES", "GSE", "SEG", "SGE"})
        QTest::newRow(order) << QString::fromLatin1(order);
}

void TestFrmCompactGl::toolBarHandOverWithThreeChildren()
{
    QFETCH(QString, order);
    TMsgScript msgs;
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // A null pointer, for a destroyed widget, counts as not shown.
    auto shown = [](QWidget *w) { return w && !w->isHidden(); };
    QPointer<TFrmEmpList> emp = main.EmpList();
    main.Action38->trigger();
    QPointer<TFrmCompactGl> gl = FrmCompactGl;
    QVERIFY(gl);
    // The list's own tool bar is parented to the main window. While the list is open, the main
    // ToolBar1 and RzGroupBar1 are hidden.
    QPointer<QToolBar> bar = gl->CarriedToolBar();
    QCOMPARE(bar->parentWidget(), &main);
    QVERIFY(shown(bar));
    QVERIFY(!shown(main.ToolBar1));
    QVERIFY(!shown(main.RzGroupBar1));
    main.Action52->trigger();
    QPointer<QWidget> cx = main.MdiArea->currentSubWindow()->widget();
    QVERIFY(qobject_cast<TFrmCompactCx *>(cx));
    // Another child current: the contract bar goes, the main bars stay away.
    QVERIFY(!shown(bar));
    QVERIFY(!shown(main.ToolBar1));
    // The carried bar shows only while the list is the current sub-window; making the employee
    // list current hides it again.
    main.MdiArea->setActiveSubWindow(main.SubWindowOf(gl));
    QVERIFY(shown(bar));
    main.MdiArea->setActiveSubWindow(main.SubWindowOf(emp));
    QVERIFY(!shown(bar));
    for (const QChar which : order) {
        // Maps each letter of the order to its window: E employee list, G contract list, S
        // statistics.
        QWidget *w = which == 'E' ? emp.data() : which == 'G' ? static_cast<QWidget *>(gl.data()) : cx.data();
        QMdiSubWindow *sub = main.SubWindowOf(w);
        sub->setProperty("closeFromWindowMenu", true);   // as the window menu's 关闭 does
        sub->close();
        // Deferred deletes are flushed, so gl turns null as soon as the list's window closes,
        // before the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const bool carrierOpen = !gl.isNull();
        // After each close, the main bars show exactly when the list is gone. The carried bar
        // shows only if the list is still open and is the current sub-window.
        QCOMPARE(shown(main.ToolBar1), !carrierOpen);
        QCOMPARE(shown(main.RzGroupBar1), !carrierOpen);
        QCOMPARE(shown(bar), carrierOpen && main.MdiArea->currentSubWindow()
                                 && main.MdiArea->currentSubWindow()->widget() == gl.data());
    }
    // The carried bar is destroyed together with the list.
    QVERIFY(!bar);   // gone with its window
    QCOMPARE(main.ChildWindows().size(), 0);
    QCOMPARE(msgs.Count(), 0);
}

QTEST_MAIN(TestFrmCompactGl)
#include "tst_frmcompactgl.moc"
