// Searching contracts: the query dialog's statement, the expiry statistics window and the
// notice of expiring contracts after a login.
#include "FakeDesktop.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/FrmMain.h"
#include "contracts/DlgCompCx.h"
#include "contracts/FrmCompactCx.h"
#include "contracts/FrmCompactNotice.h"
#include "data/DataDm.h"
#include "storage/Clock.h"
#include "storage/ConfigIni.h"
#include "storage/RecordSet.h"
#include "storage/Session.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/PreviewHandler.h"
#include "widgets/QrCYBB.h"
#include "widgets/ReportElement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// code, party, department, person in charge, type, end date, registration date, state
struct TRow
{
    // code through type may be null, which sqlValue stores as SQL null. end and date are inserted
    // as quoted text.
    const char *code, *party, *dept, *fzr, *type, *end, *date;
    // The statistics window leaves out rows with flag 1 unless its voided box is checked (D and G
    // below).
    int flag;
};

QString sqlValue(const char *text)
{
    // Single quotes are doubled, so O'Neil becomes 'O''Neil'. A null pointer becomes the SQL
    // keyword null.
    return text ? QStringLiteral("'%1'").arg(QString::fromUtf8(text).replace("'", "''")) : QStringLiteral("null");
}

bool addRows(TTestDb &db, std::initializer_list<TRow> rows)
{
    // Every row gets the same begin date and the same two pay amounts, which printAndExport reads
    // back from the spreadsheet. The first failing insert stops the rest and makes addRows return
    // false.
    for (const TRow &r : rows)
        if (!db.Exec(QStringLiteral("insert into Compact (F_CompactCode, F_Dsr, F_Dept, F_Fzr, F_CompactType, F_BegDate, "
                                    "F_EndDate, F_Date, F_Flag, F_NomalPay, F_tryOutPay) values (%1, %2, %3, %4, %5, "
                                    "'2020-01-01', '%6', '%7', %8, 12345678.91, 0.07)")
                         .arg(sqlValue(r.code), sqlValue(r.party), sqlValue(r.dept), sqlValue(r.fzr), sqlValue(r.type),
                              QString::fromLatin1(r.end), QString::fromLatin1(r.date))
                         .arg(r.flag)))
            return false;
    return true;
}

QStringList codes(TRecordSet *rows)
{
    QStringList out;
    // Values are read in the record set's current order, so a sorted result can be compared
    // directly with an ordered list.
    for (int r = 0; r < rows->RecordCount(); ++r)
        out << rows->Value(r, QStringLiteral("F_CompactCode")).toString();
    return out;
}

// Used where the statement has no order by, so the engine's row order plays no part in the
// expectation.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestCompactCx : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void queryDialog_data();
    void queryDialog();
    void queryDialogCancelAndKeys();
    void statistics_data();
    void statistics();
    void fromDateMovesToDate();
    void navigation();
    void titleClicksSort();
    void printAndExport();
    void notice_data();
    void notice();
    void noticeAfterLoginOpensStatistics();

private:
    // Created in init and deleted in cleanup, so each test function and each data row starts with
    // a fresh database.
    TTestDb *m_db = nullptr;
};

void TestCompactCx::init()
{
    // Today is fixed at 2025-03-10. The statistics window's default dates and the notice spans
    // below depend on it.
    PinClock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Each case starts as operator 000 with no role; notice sets both for its own rows.
    CurrentOperatorCode = QStringLiteral("000");
    CurrentRoleCode.clear();
}

void TestCompactCx::cleanup()
{
    delete m_db;
    m_db = nullptr;
    PinClock(QDateTime());
}

void TestCompactCx::queryDialog_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("fzr");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("date");      // registration day; empty: unchecked
    QTest::addColumn<QStringList>("found");
    // F has a null fzr and G a null party, and neither is found. An empty field therefore still
    // excludes rows whose column is null.
    QTest::newRow("nothing typed: every contract with all four values") << "" << "" << "" << "" << ""
                                                                      << QStringList{"A", "B", "C", "D", "E"};
    QTest::newRow("department prefix") << "销售" << "" << "" << "" << "" << QStringList{"A", "B"};
    // Department text matches as a prefix: 销售 finds 销售一部 and 销售二部, while 部 finds nothing, though
    // most departments end in it.
    QTest::newRow("not a suffix") << "部" << "" << "" << "" << "" << QStringList{};
    // Criteria combine with and. 张 with 固定 finds only A, because B's type 无固定期限 does not start
    // with 固定.
    QTest::newRow("party and type") << "" << "张" << "" << "固定" << "" << QStringList{"A"};
    QTest::newRow("person in charge") << "" << "" << "赵" << "" << "" << QStringList{"B", "C"};
    // A checked date must equal the registration day, and only B was registered on 2025-02-01.
    QTest::newRow("registration day") << "" << "" << "" << "" << "2025-02-01" << QStringList{"B"};
    // % and _ match literally: 100% finds 100%部 but not 100x部 (F), and a_b finds E but not axb
    // (G).
    QTest::newRow("percent is literal") << "100%" << "" << "" << "" << "" << QStringList{"D"};
    QTest::newRow("underscore is literal") << "a_b" << "" << "" << "" << "" << QStringList{"E"};
    // O'N finds O'Neil, so an apostrophe typed into the dialog reaches the statement properly
    // quoted.
    QTest::newRow("apostrophe") << "" << "O'N" << "" << "" << "" << QStringList{"C"};
    // The trailing space stays part of the prefix, so nothing matches.
    QTest::newRow("untrimmed") << "销售 " << "" << "" << "" << "" << QStringList{};
}

void TestCompactCx::queryDialog()
{
    QFETCH(QString, dept);
    QFETCH(QString, party);
    QFETCH(QString, fzr);
    QFETCH(QString, type);
    QFETCH(QString, date);
    QFETCH(QStringList, found);
    QVERIFY(addRows(*m_db, {{"A", "张三", "销售一部", "李", "固定期限", "2026-01-01", "2025-01-05", 0},
                            {"B", "李四", "销售二部", "赵", "无固定期限", "2026-01-01", "2025-02-01", 0},
                            {"C", "O'Neil", "财务部", "赵", "临时", "2026-01-01", "2025-01-05", 0},
                            {"D", "王五", "100%部", "钱", "临时", "2026-01-01", "2025-01-05", 1},
                            {"E", "孙七", "a_b", "孙", "临时", "2026-01-01", "2025-01-05", 2},
                            {"F", "周八", "100x部", nullptr, "临时", "2026-01-01", "2025-01-05", 0},
                            {"G", nullptr, "axb", "孙", "临时", "2026-01-01", "2025-01-05", 0}}));
    TMsgScript msgs;
    QString statement = QStringLiteral("x");
    // The action is queued before BuildQuery opens the dialog, and it runs inside that dialog's
    // event loop. Button1 ends the dialog with BuildQuery returning true; Button2, in the next
    // test, makes it return false.
    OnNextModal([&](QWidget *m) {
        auto *dialog = static_cast<TDlgCompCx *>(m);
        dialog->cbbdepartment->setEditText(dept);
        dialog->cbbDsr->setEditText(party);
        dialog->cbbFzr->setEditText(fzr);
        dialog->cbbAwardLx->setEditText(type);
        dialog->dtpDate->SetChecked(!date.isEmpty());
        if (!date.isEmpty())
            dialog->dtpDate->SetDate(QDate::fromString(date, Qt::ISODate));
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    TDlgCompCx dialog;
    QVERIFY(dialog.BuildQuery(statement));
    // Shows that the action ran, i.e. that BuildQuery opened a modal window.
    QVERIFY(ModalActionsDone());
    QVERIFY(statement.startsWith("select * from Compact where "));
    // Having no order by is why the result is compared through sorted().
    QVERIFY(!statement.contains("order by", Qt::CaseInsensitive));
    TRecordSet rows(&m_db->Dm().adoCnn);
    // The statement runs on the program's own connection, as the window using it would run it.
    QVERIFY(m_db->Dm().OpenSql(statement, &rows));
    QCOMPARE(sorted(codes(&rows)), found);
    // A successful search shows no message box.
    QCOMPARE(msgs.Count(), 0);
}

void TestCompactCx::queryDialogCancelAndKeys()
{
    // The placeholder x shows that cancelling clears the statement, not merely leaves it alone.
    QString statement = QStringLiteral("x");
    OnNextModal([&](QWidget *m) {
        auto *dialog = static_cast<TDlgCompCx *>(m);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("查询对话框"));
        QCOMPARE(dialog->lblHeading->text(), QStringLiteral("合同查询"));
        // Enter moves on and never presses a button.
        dialog->cbbdepartment->setFocus();
        // QTRY_VERIFY waits, because focus changes arrive through the event loop.
        QTRY_VERIFY(dialog->cbbdepartment->hasFocus());
        QTest::keyClick(dialog->cbbdepartment, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog->cbbDsr);
        dialog->Button1->setFocus();
        QTest::keyClick(dialog->Button1, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        // Each input must be the buddy of some label, so that label's mnemonic moves focus to it.
        for (QWidget *input : QList<QWidget *>{dialog->cbbdepartment, dialog->cbbDsr, dialog->cbbAwardLx, dialog->dtpDate,
                                               dialog->cbbFzr}) {
            bool buddy = false;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                buddy = buddy || label->buddy() == input;
            QVERIFY(buddy);
        }
        // Button2 ends the dialog. BuildQuery then returns false with an empty statement.
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);
    });
    TDlgCompCx dialog;
    QVERIFY(!dialog.BuildQuery(statement));
    QVERIFY(ModalActionsDone());
    QCOMPARE(statement, QString());
}

void TestCompactCx::statistics_data()
{
    QTest::addColumn<QString>("from");     // empty: unchecked
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("party");
    QTest::addColumn<bool>("withVoided");
    QTest::addColumn<QStringList>("found");   // in order of registration date
    // Without the voided box, D and G (flag 1) are left out. The order follows the registration
    // date, so E (2025-01-01) comes first.
    QTest::newRow("all dates, sentinel included") << "" << "" << "" << "" << false << QStringList{"E", "A", "B", "C", "F"};
    QTest::newRow("voided too") << "" << "" << "" << "" << true << QStringList{"E", "A", "B", "C", "D", "F", "G"};
    // From and to bound the end date, both inclusively: A ends 2025-03-10, D 2025-03-20 and B
    // 2025-03-31, while C (2025-06-30) falls outside.
    QTest::newRow("range") << "2025-03-01" << "2025-03-31" << "" << "" << true << QStringList{"A", "B", "D"};
    // With only the upper bound set, E (1900-08-14) and A (2025-03-10) end by 2025-03-15. D does
    // too, but it is voided.
    QTest::newRow("to only") << "" << "2025-03-15" << "" << "" << false << QStringList{"E", "A"};
    // Unlike the query dialog, here the department matches as a suffix: 部 finds 销售部, 销售二部 and 财务部,
    // and 销售 finds none.
    QTest::newRow("department suffix") << "" << "" << "部" << "" << false << QStringList{"A", "B", "C"};
    QTest::newRow("department not prefix") << "" << "" << "销售" << "" << false << QStringList{};
    // % and _ are literal here too: % finds only 100%, and _b finds a_b but not axb.
    QTest::newRow("percent literal") << "" << "" << "%" << "" << true << QStringList{"D"};
    QTest::newRow("underscore literal") << "" << "" << "_b" << "" << true << QStringList{"F"};
    // The party also matches as a suffix, and 'Neil must be quoted to reach C.
    QTest::newRow("party suffix with apostrophe") << "" << "" << "" << "'Neil" << false << QStringList{"C"};
    // Criteria made only of spaces count as empty, so the result is that of the first row.
    QTest::newRow("blank criteria are none") << "" << "" << "  " << " " << false << QStringList{"E", "A", "B", "C", "F"};
}

void TestCompactCx::statistics()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, dept);
    QFETCH(QString, party);
    QFETCH(bool, withVoided);
    QFETCH(QStringList, found);
    QVERIFY(addRows(*m_db, {{"A", "张三", "销售部", "李", "固定期限", "2025-03-10", "2025-01-02", 0},
                            {"B", "李四", "销售二部", "赵", "临时", "2025-03-31", "2025-01-03", 2},
                            {"C", "O'Neil", "财务部", "赵", "临时", "2025-06-30", "2025-01-04", 0},
                            {"D", "王五", "100%", "钱", "临时", "2025-03-20", "2025-01-05", 1},
                            {"E", "孙七", "办公室", "孙", "临时", "1900-08-14", "2025-01-01", 0},
                            {"F", "周八", "a_b", "孙", "临时", "2027-01-01", "2025-01-06", 0},
                            {"G", "吴九", "axb", "孙", "临时", "2027-01-01", "2025-01-07", 1}}));
    TMsgScript msgs;
    TFrmCompactCx window;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("合同查询"));
    // Opening the window runs no query; the table stays inactive until tbQuery.
    QVERIFY(!window.QryTable->Active());
    QVERIFY(!window.dtpFromDate->Checked() && !window.dtpToDate->Checked());
    // The unchecked defaults run from the first of the month to today, 2025-03-01 to 2025-03-10
    // with the pinned clock.
    QCOMPARE(window.dtpFromDate->Date(), QDate(2025, 3, 1));
    QCOMPARE(window.dtpToDate->Date(), QDate(2025, 3, 10));
    window.dtpFromDate->SetChecked(!from.isEmpty());
    if (!from.isEmpty())
        window.dtpFromDate->SetDate(QDate::fromString(from, Qt::ISODate));
    window.dtpToDate->SetChecked(!to.isEmpty());
    if (!to.isEmpty())
        window.dtpToDate->SetDate(QDate::fromString(to, Qt::ISODate));
    window.cbbDept->setEditText(dept);
    window.cbbEmpName->setEditText(party);
    window.CheckBox1->setChecked(withVoided);
    // The query runs within trigger(), so the checks below need no waiting.
    window.tbQuery->trigger();
    QCOMPARE(codes(window.QryTable), found);
    // The third status panel shows how many rows were found.
    QCOMPARE(window.StatusPanels[2]->text(), QStringLiteral("记录条数：%1").arg(found.size()));
    QCOMPARE(msgs.Count(), 0);
}

void TestCompactCx::fromDateMovesToDate()
{
    TFrmCompactCx window;
    window.show();
    window.dtpToDate->SetDate(QDate(2025, 12, 31));
    // Setting from past to pulls to along to the same day. Moving to later again leaves from where
    // it is.
    window.dtpFromDate->SetDate(QDate(2025, 5, 1));
    QCOMPARE(window.dtpToDate->Date(), QDate(2025, 5, 1));
    window.dtpToDate->SetDate(QDate(2025, 5, 20));
    QCOMPARE(window.dtpFromDate->Date(), QDate(2025, 5, 1));
}

void TestCompactCx::navigation()
{
    QVERIFY(addRows(*m_db, {{"A", "甲", "部", "李", "临时", "2025-03-10", "2025-01-01", 0},
                            {"B", "乙", "部", "李", "临时", "2025-03-10", "2025-01-02", 0},
                            {"C", "丙", "部", "李", "临时", "2025-03-10", "2025-01-03", 0}}));
    TFrmCompactCx window;
    window.show();
    // Four digits give the enabled state of first, prior, next and last, followed by @ and the
    // current record, e.g. 1100@2 at the last of three rows.
    auto states = [&] {
        QString s;
        for (QAction *a : {window.tbFirst, window.tbPrior, window.tbNext, window.tbLast})
            s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s + QLatin1Char('@') + QString::number(window.QryTable->RecNo());
    };
    // Before any query there is no current record (RecNo -1), and all four actions are off.
    QCOMPARE(states(), QStringLiteral("0000@-1"));
    window.tbQuery->trigger();
    // Straight after the query all four are on at record 0, while tbFirst later gives 0011@0 for
    // the same record.
    QCOMPARE(states(), QStringLiteral("1111@0"));
    window.tbNext->trigger();
    QCOMPARE(states(), QStringLiteral("1111@1"));
    window.tbLast->trigger();
    QCOMPARE(states(), QStringLiteral("1100@2"));
    window.tbPrior->trigger();
    QCOMPARE(states(), QStringLiteral("1111@1"));
    window.tbFirst->trigger();
    QCOMPARE(states(), QStringLiteral("0011@0"));
    window.tbLast->trigger();
    // Enabled by hand, so that triggering reaches the window's handler at the last record, where
    // next is normally off.
    window.tbNext->setEnabled(true);
    window.tbNext->trigger();   // at the end: 后项 and 末项 go off
    QCOMPARE(states(), QStringLiteral("1100@2"));
    // Keys, each only while its button is enabled.
    window.activateWindow();
    // Key presses need an active window, and qWaitForWindowActive waits until the window system
    // reports it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.DBGridEh1->setFocus();
    // Home, PageUp, PageDown and End act as first, prior, next and last, as the state after each
    // key shows.
    QTest::keyClick(window.DBGridEh1, Qt::Key_Home);
    QCOMPARE(states(), QStringLiteral("0011@0"));
    QTest::keyClick(window.DBGridEh1, Qt::Key_PageUp);   // disabled: nothing
    QCOMPARE(states(), QStringLiteral("0011@0"));
    QTest::keyClick(window.DBGridEh1, Qt::Key_PageDown);
    QCOMPARE(states(), QStringLiteral("1111@1"));
    QTest::keyClick(window.DBGridEh1, Qt::Key_End);
    QCOMPARE(states(), QStringLiteral("1100@2"));
    // A row inserted directly appears only after Ctrl+Q reruns the query, making 4 records.
    QVERIFY(addRows(*m_db, {{"D", "丁", "部", "李", "临时", "2025-03-10", "2025-01-04", 0}}));
    QTest::keyClick(window.DBGridEh1, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(window.QryTable->RecordCount(), 4);
}

void TestCompactCx::titleClicksSort()
{
    QVERIFY(addRows(*m_db, {{"B", "甲", "部", "李", "临时", "2025-03-10", "2025-01-01", 0},
                            {"C", "乙", "部", "李", "临时", "2025-03-10", "2025-01-02", 0},
                            {"A", "丙", "部", "李", "临时", "2025-03-10", "2025-01-03", 0}}));
    TFrmCompactCx window;
    window.show();
    window.tbQuery->trigger();
    // ColumnIndex finds the grid column bound to a field, so the checks do not depend on column
    // order.
    const int code = window.DBGridEh1->ColumnIndex("F_CompactCode");
    const int party = window.DBGridEh1->ColumnIndex("F_Dsr");
    // sectionClicked is emitted directly, so the grid's handler runs without any mouse geometry.
    window.DBGridEh1->horizontalHeader()->sectionClicked(code);
    // The first click sorts a column descending, and each later click flips it: C B A, then A B C,
    // then C B A.
    QCOMPARE(codes(window.QryTable), (QStringList{"C", "B", "A"}));
    window.DBGridEh1->horizontalHeader()->sectionClicked(code);
    QCOMPARE(codes(window.QryTable), (QStringList{"A", "B", "C"}));
    window.DBGridEh1->horizontalHeader()->sectionClicked(code);
    QCOMPARE(codes(window.QryTable), (QStringList{"C", "B", "A"}));
    // Saved after the third click, while the code column is sorted descending.
    const TSortMarker marker = window.DBGridEh1->SortMarker(code);
    window.DBGridEh1->horizontalHeader()->sectionClicked(party);   // 丙 乙 甲 by code point, descending
    // Sort() holds only the party column, so the code column no longer takes part in the order.
    QCOMPARE(window.QryTable->Sort(), QStringLiteral("F_Dsr DESC"));
    QCOMPARE(window.DBGridEh1->SortMarker(code), marker);   // left alone
}

void TestCompactCx::printAndExport()
{
    QVERIFY(addRows(*m_db, {{"P-1", "甲", "部", "李", "临时", "2025-03-10", "2025-01-01", 0}}));
    TMsgScript msgs;
    TFakeDesktop desktop;
    TFrmCompactCx window;
    window.show();
    QStringList printed;
    int rows = -1;
    // For each print, the handler records the title text of a new QrCYBB and the row count of the
    // report's data set (-1 when there is none).
    auto previous = SetPreviewHandler([&](TReport &report, QPrinter &) {
        printed << QrCYBB().QRLabel1->Text;
        rows = report.DataSet() ? report.DataSet()->RecordCount() : -1;
    });
    window.tbPrint->trigger();   // before any query too
    window.tbQuery->trigger();
    window.tbPrint->trigger();
    // The previous handler is restored before any check, since a failing QCOMPARE returns from the
    // function at once.
    SetPreviewHandler(previous);
    QCOMPARE(printed, (QStringList{"合同统计报表", "合同统计报表"}));
    // rows holds the count from the last print, the one row found by the query.
    QCOMPARE(rows, 1);
    QTemporaryDir out;
    // The export writes to the ExportDir of this case's own Config.ini, here a temporary
    // directory.
    ConfigIni->WriteString(QStringLiteral("config"), QStringLiteral("ExportDir"), out.path());
    // Yes answers the message the export shows. The file is then opened through the desktop, since
    // openedUrls holds exactly that file.
    msgs.Answer(QMessageBox::Yes);
    window.ToolButton2->trigger();
    const QString file = QDir(out.path()).filePath(QStringLiteral("合同统计报表.xlsx"));
    QVERIFY(QFile::exists(file));
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(file)});
    // Money comes back exactly.
    QProcess p;
    // openpyxl reads the first data row under the two pay headers. repr prints numbers bare and
    // text quoted, so 12345678.91 and 0.07 show the amounts were stored as exact numbers.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                            "h = [c.value for c in ws[1]]\nr = [c.value for c in ws[2]]\n"
                            "print(repr(r[h.index('合同工资')]), repr(r[h.index('试用工资')]))"),
             file});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("12345678.91 0.07"));
}

void TestCompactCx::notice_data()
{
    QTest::addColumn<QString>("operatorCode");
    QTest::addColumn<QStringList>("limits");      // of the operator's role
    QTest::addColumn<QString>("days");            // in Config.ini; empty: not there
    QTest::addColumn<QStringList>("listed");      // empty: no notice
    QTest::addColumn<bool>("button");
    // 30 days from 2025-03-10 reach 2025-04-09, so SOON, which ends that day, is listed and LATER
    // is not.
    const QStringList usual{"ENDED", "TODAY", "SOON"};
    QTest::newRow("system operator") << "000" << QStringList{} << "" << usual << true;
    // With limit 308 alone the notice appears without its button, and with 502 alone it appears
    // with it.
    QTest::newRow("contract list only") << "001" << QStringList{"308"} << "" << usual << false;
    QTest::newRow("statistics only") << "001" << QStringList{"502"} << "" << usual << true;
    // With only 301 and 401 no notice appears.
    QTest::newRow("neither") << "001" << QStringList{"301", "401"} << "" << QStringList{} << false;
    // 60 days reach 2025-05-09, which takes in LATER (2025-05-01). A span of 0 keeps only
    // contracts ending by today, and an unreadable span gives the 30-day list.
    QTest::newRow("longer span") << "000" << QStringList{} << "60" << QStringList{"ENDED", "TODAY", "SOON", "LATER"} << true;
    QTest::newRow("span zero") << "000" << QStringList{} << "0" << QStringList{"ENDED", "TODAY"} << true;
    QTest::newRow("span unreadable") << "000" << QStringList{} << "abc" << usual << true;
}

void TestCompactCx::notice()
{
    QFETCH(QString, operatorCode);
    QFETCH(QStringList, limits);
    QFETCH(QString, days);
    QFETCH(QStringList, listed);
    QFETCH(bool, button);
    // Today is 2025-03-10.
    QVERIFY(addRows(*m_db, {{"ENDED", "甲", "销售部", "李", "临时", "2025-02-28", "2024-01-01", 0},
                            {"RENEWED", "乙", "销售部", "李", "临时", "2025-02-28", "2024-01-01", 0},
                            {"RENEWAL", "乙", "销售部", "李", "临时", "2027-02-28", "2025-02-01", 2},
                            {"TODAY", "丙", "财务部", "李", "临时", "2025-03-10", "2024-01-01", 0},
                            {"SOON", "丁", "财务部", "李", "临时", "2025-04-09", "2024-01-01", 0},
                            {"LATER", "戊", "财务部", "李", "临时", "2025-05-01", "2024-01-01", 0},
                            {"VOIDED", "己", "财务部", "李", "临时", "2025-03-20", "2024-01-01", 1},
                            {"WAITING", "庚", "财务部", "李", "临时", "2025-03-20", "2024-01-01", 2},
                            {"NOEND", "辛", "财务部", "李", "临时", "1900-08-14", "2024-01-01", 0}}));
    // Of the rows above, RENEWED (party 乙, which also has the later flag-2 row RENEWAL), VOIDED,
    // WAITING and NOEND are never listed. Role 09 is created here and given the case's limits.
    QVERIFY(m_db->Exec("insert into PartList (F_Code, F_Name) values ('09', '测试')"));
    for (const QString &code : limits)
        QVERIFY(m_db->Exec(QStringLiteral("insert into PartLimit (F_PartCode, F_LmtCode) values ('09', '%1')").arg(code)));
    CurrentOperatorCode = operatorCode;
    CurrentRoleCode = QStringLiteral("09");
    // Without a days value the key stays absent, and the check after ShowContractNotice expects 30
    // to have been written.
    if (!days.isEmpty())
        ConfigIni->WriteString(QStringLiteral("config"), QStringLiteral("ContractNoticeDays"), days);
    QWidget parent;
    int opened = 0;
    // The callback counts its calls and returns no window. Showing or replacing a notice must not
    // call it, since opened stays 0.
    QPointer<TFrmCompactNotice> notice = ShowContractNotice(&parent, [&]() -> TFrmCompactCx * {
        ++opened;
        return nullptr;
    });
    if (days.isEmpty())
        QCOMPARE(ConfigIni->ReadString(QStringLiteral("config"), QStringLiteral("ContractNoticeDays")), QStringLiteral("30"));
    if (listed.isEmpty()) {
        QVERIFY(!notice);
        return;
    }
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    // The notice is modeless, so it does not block other windows.
    QVERIFY(!notice->isModal());
    QStringList codesShown;
    for (int r = 0; r < notice->grdContracts->rowCount(); ++r)
        codesShown << notice->grdContracts->item(r, 0)->text();
    QCOMPARE(codesShown, listed);
    // After the code come party, department and end date; row 0 is ENDED.
    QCOMPARE(notice->grdContracts->item(0, 1)->text(), QStringLiteral("甲"));
    QCOMPARE(notice->grdContracts->item(0, 2)->text(), QStringLiteral("销售部"));
    QCOMPARE(notice->grdContracts->item(0, 3)->text(), QStringLiteral("2025-02-28"));
    QCOMPARE(notice->btnShow->isVisible(), button);
    // FromDate equals ENDED's end date, the earliest of those listed.
    QCOMPARE(notice->FromDate(), QDate(2025, 2, 28));
    // One notice at a time: a second login replaces it.
    QPointer<TFrmCompactNotice> second = ShowContractNotice(&parent, {});
    // The first notice is deleted at once, not later, so its QPointer is already null.
    QVERIFY(!notice);
    QVERIFY(second);
    // An empty callback hides the button, whatever the operator's limits.
    QVERIFY(!second->btnShow->isVisible());
    QCOMPARE(opened, 0);
}

void TestCompactCx::noticeAfterLoginOpensStatistics()
{
    QVERIFY(addRows(*m_db, {{"ENDED", "甲", "销售部", "李", "临时", "2025-02-28", "2024-01-01", 0},
                            {"SOON", "丁", "财务部", "李", "临时", "2025-04-09", "2024-01-02", 0},
                            {"VOIDED", "己", "财务部", "李", "临时", "2025-03-20", "2024-01-03", 1},
                            {"LATER", "戊", "财务部", "李", "临时", "2025-05-01", "2024-01-04", 0}}));
    TMsgScript msgs;
    // The main window reads this case's own Config.ini.
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // LoggedIn shows the notice as a child of the main window, where findChild finds it.
    main.LoggedIn();
    auto *notice = main.findChild<TFrmCompactNotice *>();
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QTest::mouseClick(notice->btnShow, Qt::LeftButton);
    // The notice is gone only after deferred deletions are processed, so they are flushed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!main.findChild<TFrmCompactNotice *>());
    auto *window = qobject_cast<TFrmCompactCx *>(main.MdiArea->currentSubWindow()->widget());
    QVERIFY(window);
    // The statistics window opens as the current MDI child, with both dates checked and spanning
    // the notice: from ENDED's 2025-02-28 to today plus 30 days.
    QVERIFY(window->dtpFromDate->Checked() && window->dtpToDate->Checked());
    QCOMPARE(window->dtpFromDate->Date(), QDate(2025, 2, 28));
    QCOMPARE(window->dtpToDate->Date(), QDate(2025, 4, 9));
    // VOIDED is left out, and LATER ends after 2025-04-09, leaving ENDED and SOON.
    QCOMPARE(codes(window->QryTable), (QStringList{"ENDED", "SOON"}));
    QCOMPARE(msgs.Count(), 0);
}

// With QtWidgets included, QTEST_MAIN creates a QApplication, which TTestDb needs before it sets
// up the program's fonts.
QTEST_MAIN(TestCompactCx)
#include "tst_compactcx.moc"
