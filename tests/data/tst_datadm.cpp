// The data module's helpers on the engine under test, and the start-up open of the database.
#include "FakeDesktop.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "storage/Clock.h"
#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "storage/DatabaseCreator.h"
#include "storage/DbError.h"
#include "data/Resources.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

// Covers code generation, the value helpers, OpenSql, ExecSql, DeleteById, FillCombo, HasLimit and
// the rows of a new database. It also covers the start-up open loop, Connect's refusals and
// parsing of the server connection string.
class TestDataDm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nextCode_data();
    void nextCode();
    void nextCodeRefusesNonDigits();
    void nextDatedCodePerDay();
    void valueHelpersOnNoRow();
    void valueHelpersRaise();
    void openSqlFailsWithMessage();
    void openSqlEmptyReopens();
    void execSqlAndDeleteById();
    void fillCombo();
    void hasLimit();
    void newDatabaseRows();

    void openLoop_data();
    void openLoop();
    void openRefusesWhatIsNotOurDatabase_data();
    void openRefusesWhatIsNotOurDatabase();
    void createRefusesToOverwrite();
    void lockedDatabaseIsReported();
    void serverString_data();
    void serverString();
};

void TestDataDm::initTestCase()
{
    // Runs once, before any test in this class.
    InitHrmResources();
}

void TestDataDm::nextCode_data()
{
    // Each row gives the codes already stored, the width of the counted tail, and the expected
    // next code.
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    // With no row, max() yields nothing and the first code is 0001.
    QTest::newRow("empty table") << QStringList{} << 4 << "0001";
    QTest::newRow("0007") << QStringList{"0003", "0007"} << 4 << "0008";
    QTest::newRow("0009 to 0010") << QStringList{"0009"} << 4 << "0010";
    // Only the last four characters are counted and the prefix is kept: A + 0129 gives A + 0130.
    QTest::newRow("prefix kept") << QStringList{"A0129"} << 4 << "A0130";
    // Overflow keeps the width and wraps to all zeros.
    QTest::newRow("all nines wrap") << QStringList{"9999"} << 4 << "0000";
    // Two digits: the max 0102 splits into prefix 01 and tail 02, and 02 + 1 gives 0103.
    QTest::newRow("department under 01") << QStringList{"0101", "0102"} << 2 << "0103";
    // The max is taken as text by SQL. 0010 sorts above 0009, so 0011 follows.
    QTest::newRow("largest as text") << QStringList{"0010", "0009"} << 4 << "0011";
}

void TestDataDm::nextCode()
{
    QFETCH(QStringList, codes);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    for (const QString &c : codes)
        QVERIFY(db.Exec(QStringLiteral("insert into AWardRec (F_Code) values ('%1')").arg(c)));
    QCOMPARE(db.Dm().NextCode(QStringLiteral("select max(f_code) from aWardRec"), digits), expected);
}

void TestDataDm::nextCodeRefusesNonDigits()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QVERIFY(db.Exec(QStringLiteral("insert into AWardRec (F_Code) values ('00A1')")));
    // A non-digit in the counted tail (00A1) throws TDbError instead of returning a code.
    QVERIFY_THROWS_EXCEPTION(TDbError, db.Dm().NextCode(QStringLiteral("select max(f_code) from aWardRec"), 4));
}

void TestDataDm::nextDatedCodePerDay()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // Recomputes today's yyMMdd on every call, so the query only sees codes of the pinned day.
    auto next = [&] {
        const QString today = HrmToday().toString(QStringLiteral("yyMMdd"));
        return db.Dm().NextDatedCode(QStringLiteral("Select Max(F_Code) as F_Code From SalaryM Where (F_Code Like ")
                                         + QuotedStr(today + QStringLiteral("-%")) + QStringLiteral(") "),
                                     QString(), 3);
    };
    PinClock(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    QVERIFY(db.Exec(QStringLiteral("insert into SalaryM (F_Code) values ('261211-007')")));
    PinClock(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    // On 2026-12-12 only 261211-007 exists. The day's query finds nothing, so the sequence starts
    // at 001.
    QCOMPARE(next(), QStringLiteral("261212-001"));
    QVERIFY(db.Exec(QStringLiteral("insert into SalaryM (F_Code) values ('261212-001')")));
    QCOMPARE(next(), QStringLiteral("261212-002"));
    PinClock(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    // Back on 2026-12-11, the sequence continues from that day's 007.
    QCOMPARE(next(), QStringLiteral("261211-008"));
    // The prefix goes before the date, and a query that matches nothing starts at 001.
    QCOMPARE(db.Dm().NextDatedCode(QStringLiteral("select max(F_Code) from SalaryM where F_Code = 'none'"),
                                   QStringLiteral("GZ"), 3),
             QStringLiteral("GZ261211-001"));
    // Unpins the clock, so later tests see the real date.
    PinClock(QDateTime());
}

void TestDataDm::valueHelpersOnNoRow()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    const QString none = QStringLiteral("select F_Name from OperList where F_Code = 'nobody'");
    // A query with no row yields empty text, 0, or 0.0, with no exception.
    QCOMPARE(db.Dm().GetFieldStr(none), QString());
    QCOMPARE(db.Dm().GetFieldInt(QStringLiteral("select F_ID from OperList where F_Code = 'nobody'")), 0);
    QCOMPARE(db.Dm().GetFieldFloat(QStringLiteral("select F_Price from GzXm where F_ID = 99")), 0.0);
    // A null reads as empty text or 0.
    QCOMPARE(db.Dm().GetFieldStr(QStringLiteral("select max(F_Name) from Employee")), QString());
    QCOMPARE(db.Dm().GetFieldInt(QStringLiteral("select max(F_GL) from Employee")), 0);
    // 24 matches the seeded Limits rows checked in newDatabaseRows.
    QCOMPARE(db.Dm().GetFieldInt(QStringLiteral("select count(*) from Limits")), 24);
}

// Invalid SQL makes each of these helpers, FillCombo included, throw TDbError and show no message.
// OpenSql and ExecSql report instead, as shown below.
void TestDataDm::valueHelpersRaise()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    const QString bad = QStringLiteral("select nothing from nowhere");
    QVERIFY_THROWS_EXCEPTION(TDbError, db.Dm().GetFieldStr(bad));
    QVERIFY_THROWS_EXCEPTION(TDbError, db.Dm().GetFieldInt(bad));
    QVERIFY_THROWS_EXCEPTION(TDbError, db.Dm().GetFieldFloat(bad));
    QComboBox combo;
    QVERIFY_THROWS_EXCEPTION(TDbError, db.Dm().FillCombo(bad, &combo));
    QCOMPARE(msgs.Count(), 0);
}

void TestDataDm::openSqlFailsWithMessage()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TRecordSet rs(&db.Dm().adoCnn);
    QVERIFY(db.Dm().OpenSql(QStringLiteral("select * from Limits"), &rs));
    // On failure OpenSql returns false, leaves the record set inactive, and shows exactly one
    // message of kind 3 with its own title.
    QVERIFY(!db.Dm().OpenSql(QStringLiteral("select * from NoSuchTable"), &rs));
    QVERIFY(!rs.Active());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().text, QStringLiteral("数据连接出错，请检查。。。"));
    QCOMPARE(msgs.Last().kind, 3);
    QCOMPARE(msgs.Last().title, QStringLiteral("错误信息"));
}

void TestDataDm::openSqlEmptyReopens()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TRecordSet rs(&db.Dm().adoCnn);
    QVERIFY(db.Dm().OpenSql(QStringLiteral("select * from PartList"), &rs));
    QCOMPARE(rs.RecordCount(), 0);
    QVERIFY(db.Exec(QStringLiteral("insert into PartList (F_Code, F_Name) values ('01', '人事')")));
    // SQL that is only blanks reopens the record set with its previous query, so the newly
    // inserted row appears.
    QVERIFY(db.Dm().OpenSql(QStringLiteral("   "), &rs));
    QCOMPARE(rs.RecordCount(), 1);
    // The field is found by the lower-case name f_name.
    QCOMPARE(rs.AsString(QStringLiteral("f_name")), QStringLiteral("人事"));
}

void TestDataDm::execSqlAndDeleteById()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    QVERIFY(db.Dm().ExecSql(QStringLiteral("insert into PartList (F_Code, F_Name) values ('01', 'a')")));
    QVERIFY(db.Dm().ExecSql(QStringLiteral("insert into PartList (F_Code, F_Name) values ('02', 'b')")));
    const int id = db.Scalar(QStringLiteral("select F_ID from PartList where F_Code = '01'")).toInt();
    // Deletes by the F_ID read back for code 01, leaving only 02.
    QVERIFY(db.Dm().DeleteById(QStringLiteral("PartList"), id));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from PartList")).toInt(), 1);
    QCOMPARE(msgs.Count(), 0);

    QVERIFY(!db.Dm().ExecSql(QStringLiteral("insert into NoSuchTable values (1)")));
    QCOMPARE(msgs.Last().text, QStringLiteral("数据连接出错，请检查。。。"));
    // A failed DeleteById shows its own message, distinct from ExecSql's, and leaves no
    // transaction open.
    QVERIFY(!db.Dm().DeleteById(QStringLiteral("NoSuchTable"), 1));
    QCOMPARE(msgs.Last().text, QStringLiteral("删除失败，请检测数据库连接！"));
    QCOMPARE(msgs.Last().kind, 3);
    QVERIFY(!db.Dm().adoCnn.InTransaction());
    // The connection still works after the rolled back delete.
    QVERIFY(db.Dm().ExecSql(QStringLiteral("delete from PartList")));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from PartList")).toInt(), 0);
}

void TestDataDm::fillCombo()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("旧的"));
    combo.setEditText(QStringLiteral("正在输入"));
    // Old items are replaced by the query's rows, but the text being typed in the editable box
    // stays.
    db.Dm().FillCombo(QStringLiteral("select F_Name from khtype order by F_ID"), &combo);
    QVERIFY(combo.count() >= 5);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    QVERIFY(items.contains(QStringLiteral("年度考核")));
    QVERIFY(!items.contains(QStringLiteral("旧的")));
    QCOMPARE(combo.currentText(), QStringLiteral("正在输入"));
}

void TestDataDm::hasLimit()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QVERIFY(db.Exec(QStringLiteral("insert into PartLimit (F_PartCode, F_LmtCode) values ('01', '301')")));
    // The doubled quote stores the role code O'1.
    QVERIFY(db.Exec(QStringLiteral("insert into PartLimit (F_PartCode, F_LmtCode) values ('O''1', '302')")));
    CurrentRoleCode = QStringLiteral("01");
    QVERIFY(db.Dm().HasLimit(QStringLiteral("301")));
    QVERIFY(!db.Dm().HasLimit(QStringLiteral("302")));
    CurrentRoleCode = QStringLiteral("O'1");
    // A role code containing a quote still matches its limit row.
    QVERIFY(db.Dm().HasLimit(QStringLiteral("302")));
    CurrentRoleCode.clear();
    // With no role set, no limit is granted.
    QVERIFY(!db.Dm().HasLimit(QStringLiteral("301")));
}

void TestDataDm::newDatabaseRows()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // A new database must hold the operator row with code 000.
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from OperList where F_Code = '000' and F_PassWord = ''")).toInt(), 1);
    QCOMPARE(db.Scalar(QStringLiteral("select count(distinct F_Name) from Limits")).toInt(), 24);
    QCOMPARE(db.Scalar(QStringLiteral("select F_Name from Limits where F_Code = '308'")).toString(), QStringLiteral("合同管理"));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from GzXm where F_ID between 1 and 10 and F_Flag = true")).toInt(), 10);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from SysInfo")).toInt(), 1);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Folk")).toInt(), 56);
    // Each key must have at least one grid configuration row in cfg_grid.
    for (const char *key : {"empglyi", "empgler", "empglsan", "awardgl", "holidaygl", "pxgl", "khgl", "ddgl",
                            "khxxtj", "comprec", "ystjmx"})
        QVERIFY2(db.Scalar(QStringLiteral("select count(*) from cfg_grid where F_Name = '%1'").arg(QLatin1String(key))).toInt() > 0,
                 key);
    // New rows continue after the seeded keys.
    QVERIFY(db.Exec(QStringLiteral("insert into OperList (F_Code, F_Name) values ('001', 'x')")));
    QCOMPARE(db.Scalar(QStringLiteral("select count(distinct F_ID) from OperList")).toInt(), 2);
}

void TestDataDm::openLoop_data()
{
    QTest::addColumn<QString>("ds");             // "<db>" stands for the directory holding the database
    QTest::addColumn<QStringList>("picks");      // answers of the file dialog; "<db>/x" a file there
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("dsAfter");
    // A directory with a trailing separator opens at once, with no dialog.
    QTest::newRow("ds names the directory") << "<db>/" << QStringList{} << true << 0 << "<db>/";
    // A blank ds makes the loader look in the exe directory, which holds no database. There are no
    // picks, so the single dialog counts as cancelled.
    QTest::newRow("ds blank: beside the executable") << "   " << QStringList{} << false << 1 << "   ";
    // The picked file name is not used: other-name.mdb does not exist, yet the open succeeds, and
    // only the pick's directory with a separator is saved to ds.
    QTest::newRow("ds without separator fails, pick opens")
        << "<db>" << QStringList{"<db>/other-name.mdb"} << true << 1 << "<db>/";
    // With no picks left after the first dialog, the loop gives up and ds is left as it was.
    QTest::newRow("wrong directory, then cancel") << "/nonexistent/" << QStringList{} << false << 1 << "/nonexistent/";
    QTest::newRow("wrong pick, then right pick")
        << "/nonexistent/" << QStringList{"/tmp/x.mdb", "<db>/Employees.mdb"} << true << 2 << "<db>/";
}

void TestDataDm::openLoop()
{
    QFETCH(QString, ds);
    QFETCH(QStringList, picks);
    QFETCH(bool, opens);
    QFETCH(int, dialogs);
    QFETCH(QString, dsAfter);
    QTemporaryDir dir;
    QString error;
    // Creates a real database in a db subdirectory of the temporary directory.
    const QString dbDir = dir.filePath(QStringLiteral("db"));
    QVERIFY2(CreateDatabaseFile(dbDir, false, &error), qPrintable(error));
    auto expand = [&](QString s) { return s.replace(QStringLiteral("<db>"), dbDir); };
    TIniFile ini(dir.filePath(QStringLiteral("Config.ini")));
    ini.WriteString(QStringLiteral("config"), QStringLiteral("ds"), expand(ds));
    TFakeDesktop desktop;
    // The fake desktop answers file dialogs from this queue, in order, and records each caption.
    for (const QString &p : std::as_const(picks))
        desktop.fileAnswers.enqueue(expand(p));
    TMsgScript msgs;
    TdmData dm;
    // The exe directory passed here holds no database.
    QCOMPARE(dm.OpenDatabase(ini, dir.filePath(QStringLiteral("exe"))), opens);
    QCOMPARE(desktop.dialogCaptions.size(), dialogs);
    // Each failed open says why before the directory is asked for.
    QCOMPARE(msgs.Count(), dialogs);
    for (const TMsgRequest &r : msgs.Shown())
        QVERIFY(r.text.startsWith(QStringLiteral("无法打开数据库：")) && r.kind == 2);
    QCOMPARE(TIniFile(ini.FileName()).ReadString(QStringLiteral("CONFIG"), QStringLiteral("ds")), expand(dsAfter));
    if (opens)
        QCOMPARE(dm.GetFieldStr(QStringLiteral("select F_Code from OperList")), QStringLiteral("000"));
    // Nothing was created where no database was.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("exe/Employees.mdb"))));
}

void TestDataDm::openRefusesWhatIsNotOurDatabase_data()
{
    // An empty content means no file is written. The third row makes a SQLite file holding only an
    // unrelated table.
    QTest::addColumn<QByteArray>("content");    // empty: no file at all
    QTest::addColumn<bool>("emptySqlite");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("text file") << QByteArray("this is not a database\n") << false;
    QTest::newRow("database of another program") << QByteArray() << true;
}

void TestDataDm::openRefusesWhatIsNotOurDatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, emptySqlite);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Employees.mdb"));
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    if (emptySqlite) {
        {
            // The inner scope destroys this QSqlDatabase handle before removeDatabase. Qt requires
            // that no handle still refers to a connection when it is removed.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QSqlQuery(other).exec(QStringLiteral("create table Notes (a text)"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    TdmData dm;
    QString error;
    // Connect refuses each case and returns a non-empty error text.
    QVERIFY(!dm.Connect(TConnSpec::SqliteFile(file), &error));
    QVERIFY(!error.isEmpty());
    // Connect must not create the missing file, and the check after this must not find the text
    // file's bytes changed.
    QCOMPARE(QFile::exists(file), !content.isEmpty() || emptySqlite);
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }
}

void TestDataDm::createRefusesToOverwrite()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY2(CreateDatabaseFile(dir.path(), false, &error), qPrintable(error));
    // A second create in the same directory fails with 已经存在. Only Employees.mdb remains, with no
    // other or hidden files left behind.
    QVERIFY(!CreateDatabaseFile(dir.path(), false, &error));
    QVERIFY(error.contains(QStringLiteral("已经存在")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Employees.mdb")});
}

void TestDataDm::lockedDatabaseIsReported()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY2(CreateDatabaseFile(dir.path(), false, &error), qPrintable(error));
    const QString file = dir.filePath(QStringLiteral("Employees.mdb"));
    // Another program holds the database locked while we start.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // Exclusive locking mode plus BEGIN EXCLUSIVE keeps the file locked while Connect runs
        // below.
        QVERIFY(lock.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        TdmData dm;
        QVERIFY(!dm.Connect(TConnSpec::SqliteFile(file), &error));
        // The error must name the exclusive lock (独占).
        QVERIFY2(error.contains(QStringLiteral("独占")), qPrintable(error));
        lock.exec(QStringLiteral("COMMIT"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    TdmData dm;
    // Once the lock is committed and the locker connection is removed, the same file connects.
    QVERIFY2(dm.Connect(TConnSpec::SqliteFile(file), &error), qPrintable(error));
}

void TestDataDm::serverString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("described");
    QTest::addColumn<bool>("understood");
    // Pairs may be separated by blanks or by semicolons. The password is not part of the
    // description.
    QTest::newRow("blanks") << "host=db.local port=5433 dbname=人事 user=hr password=x" << "db.local:5433/人事" << true;
    QTest::newRow("semicolons") << "host=10.0.0.5;dbname=hrm" << "10.0.0.5:5432/hrm" << true;
    QTest::newRow("defaults") << "" << "127.0.0.1:5432/hrm" << true;
    // An unknown key sets the error, yet the known keys are still applied: host a with the default
    // port and database.
    QTest::newRow("unknown key") << "host=a colour=red" << "a:5432/hrm" << false;
}

void TestDataDm::serverString()
{
    QFETCH(QString, text);
    QFETCH(QString, described);
    QFETCH(bool, understood);
    QString error;
    // The text always yields a Postgres target. Describe formats it as host:port/dbname.
    const TConnSpec target = TConnSpec::FromServerString(text, &error);
    QCOMPARE(target.engine, TEngine::Postgres);
    QCOMPARE(target.Describe(), described);
    QCOMPARE(error.isEmpty(), understood);
    // On the server under test the program's own way of connecting works.
    if (TTestDb::IsPostgres() && text.isEmpty()) {
        // Only on a Postgres test server, and once, for the empty-text row. It builds a string
        // from the test target and connects through the same parser.
        TTestDb db;
        QVERIFY2(db.Ok(), qPrintable(db.Error()));
        const TConnSpec s = db.Target();
        // The last call fills %3 and %4 together, after %1 and %2 are filled one call each.
        const QString conn = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(s.host).arg(s.port).arg(s.database, s.user);
        TdmData dm;
        QVERIFY2(dm.Connect(TConnSpec::FromServerString(conn), &error), qPrintable(error));
        QCOMPARE(dm.GetFieldStr(QStringLiteral("select F_Code from OperList")), QStringLiteral("000"));
    }
}

QTEST_MAIN(TestDataDm)
#include "tst_datadm.moc"
