// The whole-database commands: data server, cleanup, backup with compaction.
#include "FakeDesktop.h"
#include "FaultSeam.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/DlgDataServer.h"
#include "app/FrmMain.h"
#include "app/Maintenance.h"
#include "personnel/FrmEmpList.h"
#include "storage/RecordSet.h"
#include "data/DataDm.h"
#include "rules/MaintenanceRules.h"
#include "security/Password.h"
#include "storage/ConfigIni.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

namespace {

// A file system layer for SQLite whose files cannot grow past a limit, as on a full disk.
struct TLimitedFile
{
    // base comes first, so the sqlite3_file pointer that SQLite hands over can be cast to the
    // wrapper.
    sqlite3_file base;
    // The underlying file's own state, stored directly after this struct in the same block.
    // szOsFile reserves room for both.
    sqlite3_file *real;
};
sqlite3_vfs g_limitedVfs;
sqlite3_io_methods g_limitedMethods;
// The byte limit every file opened through this layer is held to, set anew by each limitedVfs
// call.
sqlite3_int64 g_limit = 0;
// The default VFS being wrapped. It is looked up once, on the first limitedVfs call.
sqlite3_vfs *g_root = nullptr;

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<TLimitedFile *>(f)->real; }
int lClose(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
int lRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int lWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    // A write whose end offset passes the limit fails as a full disk without writing anything.
    // With a limit of 100000, a 4096-byte write at 98304 ends at 102400 and fails. A write ending
    // exactly at 100000 passes.
    if (o + n > g_limit)
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
// The remaining methods forward unchanged to the underlying file.
int lTruncate(sqlite3_file *f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int lSync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int lFileSize(sqlite3_file *f, sqlite3_int64 *s) { return real(f)->pMethods->xFileSize(real(f), s); }
int lLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int lUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int lCheck(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int lControl(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int lSector(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int lDevice(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

int lOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<TLimitedFile *>(f);
    // The underlying file lives right after the wrapper in the block SQLite allocated.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    // pMethods stays null until the underlying open succeeds, so a failed open leaves no methods
    // for SQLite to call on a file that is not open.
    file->base.pMethods = nullptr;
    const int rc = g_root->xOpen(g_root, name, file->real, flags, outFlags);
    if (rc == SQLITE_OK)
        file->base.pMethods = &g_limitedMethods;
    return rc;
}

// Every call updates the limit. Registration happens only the first time: the default VFS is
// copied with its xOpen replaced.
const char *limitedVfs(sqlite3_int64 limit)
{
    g_limit = limit;
    if (!g_root) {
        g_root = sqlite3_vfs_find(nullptr);
        g_limitedVfs = *g_root;
        g_limitedVfs.zName = "hrm-test-limited";
        // SQLite allocates szOsFile bytes per open file, which must hold the wrapper plus the
        // default VFS's own file struct.
        g_limitedVfs.szOsFile = int(sizeof(TLimitedFile)) + g_root->szOsFile;
        g_limitedVfs.xOpen = lOpen;
        // A version-1 method table, so the later members for shared memory and memory mapping stay
        // null and unused.
        g_limitedMethods = {1, lClose, lRead, lWrite, lTruncate, lSync, lFileSize, lLock, lUnlock, lCheck,
                            lControl, lSector, lDevice, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        // Registered as non-default (0), so only connections that ask for this name use the limit.
        sqlite3_vfs_register(&g_limitedVfs, 0);
    }
    return g_limitedVfs.zName;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows of a table in a database file, through a connection of its own.
int rowsIn(const QString &file, const QString &table, QString *integrity = nullptr)
{
    // Stays -1 if the file does not open or the count query fails.
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            // The table name is appended as text, so a where clause can ride along, as
            // backupWhileAnotherConnectionWrites does.
            if (q.exec(QStringLiteral("select count(*) from ") + table) && q.next())
                n = q.value(0).toInt();
            // The first row of integrity_check is "ok" for a sound file. It is read only when the
            // caller passes a pointer.
            if (integrity && q.exec(QStringLiteral("pragma integrity_check")) && q.next())
                *integrity = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return n;
}

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cleanupEmptiesPersonnelData();
    void cleanupCancelled();
    void cleanupAllOrNothing();
    void cleanupOnLockedFile();
    void backupDirectory_data();
    void backupDirectory();
    void backupReplacesOldOne_data();
    void backupReplacesOldOne();
    void backupWhileAnotherConnectionWrites();
    void fullDiskKeepsOldBackup();
    void serverBackupWithoutPgDump();
    void dataServer_data();
    void dataServer();
    void dataServerRefusesWhatDoesNotOpen();
    void commandsOfTheMainWindow();

private:
    void setBackupDir(const QString &dir);
    std::unique_ptr<TTestDb> m_db;
};

void TestMaintenance::init()
{
    // A fresh database for every test function and data row.
    m_db = std::make_unique<TTestDb>(true);
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
}

void TestMaintenance::cleanup()
{
    // The backup hooks are reset, so a limited file system or step hook set by one test does not
    // reach the next.
    SetBackupVfs({});
    SetBackupStepHook({});
    m_db.reset();
}

void TestMaintenance::setBackupDir(const QString &dir)
{
    QSqlQuery q(m_db->Raw());
    // The same backup path is written to every SysInfo row. Binding keeps the path's characters
    // out of the SQL text.
    q.prepare(QStringLiteral("update SysInfo set F_BakPath = ?"));
    q.addBindValue(dir);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

void TestMaintenance::cleanupEmptiesPersonnelData()
{
    // The Limits and OperList counts are kept so that cleanup can be shown to leave both tables
    // untouched.
    const int codes = m_db->Scalar(QStringLiteral("select count(*) from Limits")).toInt();
    const int operators = m_db->Scalar(QStringLiteral("select count(*) from OperList")).toInt();
    QVERIFY(m_db->Scalar(QStringLiteral("select count(*) from Employee")).toInt() > 0);
    QVERIFY(m_db->Scalar(QStringLiteral("select count(*) from PartLimit")).toInt() > 0);
    const int auditBefore = m_db->Scalar(QStringLiteral("select count(*) from AuditLog")).toInt();
    TMsgScript msgs;
    QVERIFY(RunCleanup());
    // First the confirming question, then the success notice. Nothing else may be shown.
    QCOMPARE(msgs.Texts(), (QStringList{QStringLiteral("数据清理，将删除所有基本代码、员工资料、其他记录\r"
                                                       "建议您在清理之前，备份当前数据，真的要清除当前数据吗？"),
                                        QStringLiteral("数据清理成功！")}));
    QCOMPARE(msgs.Shown().first().kind, 1);
    // Every table CleanupTables names is emptied, while PartList and GzXm keep rows.
    for (const QString &table : CleanupTables())
        QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from ") + table).toInt(), 0);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from Limits")).toInt(), codes);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from OperList")).toInt(), operators);
    QVERIFY(m_db->Scalar(QStringLiteral("select count(*) from PartList")).toInt() > 0);
    QVERIFY(m_db->Scalar(QStringLiteral("select count(*) from GzXm")).toInt() > 0);
    // The trail stays and records the cleanup, one row per table.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from AuditLog")).toInt(), auditBefore + 11);
    // Each audit row records the count after cleanup: the Employee row's change text ends with "→
    // 0".
    QVERIFY(m_db->Scalar(QStringLiteral("select F_Changes from AuditLog where F_Table = 'Employee'")).toString().endsWith(QStringLiteral("→ 0")));
}

void TestMaintenance::cleanupCancelled()
{
    // An empty snapshot difference means the cancelled cleanup changed no row anywhere.
    const TDbSnapshot before = SnapshotDatabase(m_db->Raw());
    TMsgScript msgs;
    msgs.AnswerCancel();
    QVERIFY(!RunCleanup());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(SnapshotDifference(before, SnapshotDatabase(m_db->Raw())), QString());
}

void TestMaintenance::cleanupAllOrNothing()
{
    TMsgScript msgs;
    // The cleanup runs with a fault injected at each of its statements in turn. Each faulted pass
    // must end in the failure message of kind 3, and messages are cleared between passes.
    const TFaultRun run = RunUnderEveryFault(
        m_db->Dm().adoCnn, m_db->Raw(), [] { RunCleanup(); },
        [&] { return msgs.Last().text == QStringLiteral("数据清理失败！") && msgs.Last().kind == 3; },
        [&] { msgs.Clear(); });
    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));
    // The cleanup issues 22 statements. A clean pass still succeeds after all the faulted ones.
    QCOMPARE(run.statements, 22);
    QCOMPARE(msgs.Last().text, QStringLiteral("数据清理成功！"));
}

void TestMaintenance::cleanupOnLockedFile()
{
    if (TTestDb::IsPostgres())
        QSKIP("a file lock is the embedded engine's");
    // Another program holds the write lock of the file for the whole cleanup.
    QSqlQuery lock(m_db->Raw());
    // "begin immediate" on the raw connection takes the file's write lock and holds it until the
    // rollback.
    QVERIFY(lock.exec(QStringLiteral("begin immediate")));
    const int employees = m_db->Scalar(QStringLiteral("select count(*) from Employee")).toInt();
    TMsgScript msgs;
    QVERIFY(!RunCleanup());
    QCOMPARE(msgs.Last().text, QStringLiteral("数据清理失败！"));
    QVERIFY(lock.exec(QStringLiteral("rollback")));
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from Employee")).toInt(), employees);
    // The failed cleanup must not leave the application's connection inside a transaction.
    QVERIFY(!m_db->Dm().adoCnn.InTransaction());
}

void TestMaintenance::backupDirectory_data()
{
    // Messages containing %1 get the full path filled in by the test.
    QTest::addColumn<QString>("dir");          // relative to a scratch directory; "" = empty
    QTest::addColumn<bool>("create");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("missing, creation refused") << "a/b" << false << QStringList{"当前目录%1 不存在，是否创建！"} << false;
    QTest::newRow("missing, created with its parents")
        << "a/b" << true << QStringList{"当前目录%1 不存在，是否创建！", "是否需要压缩当前数据库！", "数据备份成功！"} << true;
    // An empty path cannot be created, so the second message reports the failure.
    QTest::newRow("empty") << "" << true << QStringList{"当前目录%1 不存在，是否创建！", "目录%1 创建失败,请检测路径是否合法!"} << false;
    // A regular file named "file" is made in the scratch directory first, so creating "file/sub"
    // must fail.
    QTest::newRow("a file in the way") << "file/sub" << true
                                       << QStringList{"当前目录%1 不存在，是否创建！", "目录%1 创建失败,请检测路径是否合法!"} << false;
}

void TestMaintenance::backupDirectory()
{
    QFETCH(QString, dir);
    QFETCH(bool, create);
    QFETCH(QStringList, messages);
    QFETCH(bool, backedUp);
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // An empty row stays an empty path rather than becoming the scratch root.
    const QString path = dir.isEmpty() ? QString() : scratch.filePath(dir);
    setBackupDir(path);
    TMsgScript msgs;
    // Answers are taken in order: to create the directory, then whether to compact. Refusing
    // creation queues Cancel first, and the two Oks then go unused.
    if (!create)
        msgs.AnswerCancel();
    msgs.AnswerOk();
    msgs.AnswerOk();
    RunBackup();
    for (QString &m : messages)
        if (m.contains(QLatin1String("%1")))
            m = m.arg(path);
    QCOMPARE(msgs.Texts(), messages);
    // The server's backup is a dump, the embedded engine's a database file.
    const QString name = TTestDb::IsPostgres() ? QStringLiteral("backup.sql") : QStringLiteral("backup.mdb");
    // The empty-path check matters because QDir("") is the current directory, where a file of that
    // name could already exist.
    QCOMPARE(QFileInfo::exists(QDir(path).filePath(name)) && !path.isEmpty(), backedUp);
    if (backedUp) {
        // Only the backup itself is left behind: no temporary or partial files.
        QCOMPARE(QDir(path).entryList(QDir::Files), QStringList{name});
        if (TTestDb::IsPostgres()) {
            QVERIFY(fileBytes(QDir(path).filePath(name)).contains("CREATE TABLE public.employee"));
        } else {
            QString integrity;
            // The copied file must hold the same Employee rows and pass the integrity check.
            QCOMPARE(rowsIn(QDir(path).filePath(name), QStringLiteral("Employee"), &integrity),
                     m_db->Scalar(QStringLiteral("select count(*) from Employee")).toInt());
            QCOMPARE(integrity, QStringLiteral("ok"));
        }
    }
}

void TestMaintenance::backupReplacesOldOne_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("compact");
    QTest::newRow("kept") << false << false;
    QTest::newRow("replaced") << true << false;
    QTest::newRow("replaced and compacted") << true << true;
}

void TestMaintenance::backupReplacesOldOne()
{
    QFETCH(bool, replace);
    QFETCH(bool, compact);
    QTemporaryDir dir;
    setBackupDir(dir.path());
    const QString name = TTestDb::IsPostgres() ? QStringLiteral("backup.sql") : QStringLiteral("backup.mdb");
    const QString target = dir.filePath(name);
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old backup");
    old.close();
    // Holiday is emptied first, so the count of 0 read afterwards proves the same data is still
    // reached.
    m_db->Exec(QStringLiteral("delete from Holiday"));
    TMsgScript msgs;
    if (!replace)
        msgs.AnswerCancel();
    else if (!compact) {
        msgs.AnswerOk();
        msgs.AnswerCancel();
    }
    RunBackup();
    QStringList expected{QStringLiteral("备份文件") + dir.path() + name + QStringLiteral("已经存在，真的要复盖当前备份吗？")};
    if (replace)
        expected << QStringLiteral("是否需要压缩当前数据库！") << QStringLiteral("数据备份成功！");
    QCOMPARE(msgs.Texts(), expected);
    // The old content survives only when replacement is refused.
    QCOMPARE(fileBytes(target) == "the old backup", !replace);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    // After the compaction the connection opens again on the next statement.
    QCOMPARE(m_db->Dm().GetFieldInt(QStringLiteral("select count(*) from Holiday")), 0);
}

void TestMaintenance::backupWhileAnotherConnectionWrites()
{
    if (TTestDb::IsPostgres())
        QSKIP("the online copy is the embedded engine's; the server's dump is a snapshot of its own");
    // Enough rows for a copy of many steps.
    QSqlQuery q(m_db->Raw());
    QVERIFY(q.exec(QStringLiteral("create table Filler (F_Text text)")));
    QVERIFY(q.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                  "insert into Filler select printf('%0400d', i) from n")));
    QTemporaryDir dir;
    int steps = 0;
    // The hook runs between copy steps. Only the first three steps insert a row through the other
    // connection.
    SetBackupStepHook([&] {
        // The other program writes between the steps of the copy, a few times.
        if (++steps <= 3)
            QVERIFY(QSqlQuery(m_db->Raw()).exec(QStringLiteral("insert into Holiday (F_Code, F_Dsr) values ('W%1', '其他程序')").arg(steps)));
    });
    const QString target = dir.filePath(QStringLiteral("backup.mdb"));
    QString error;
    // Called directly, without message boxes. The enum is compared as int.
    QCOMPARE(int(BackupDatabase(m_db->Dm().adoCnn, target, &error)), int(TBackupOutcome::Done));
    // More than three steps shows the copy went on after the last outside write.
    QVERIFY(steps > 3);
    QString integrity;
    // All three rows written during the copy must be in the result, and the file must be sound.
    QCOMPARE(rowsIn(target, QStringLiteral("Holiday where F_Dsr = '其他程序'"), &integrity), 3);
    QCOMPARE(integrity, QStringLiteral("ok"));
    QCOMPARE(rowsIn(target, QStringLiteral("Filler")), 2000);
}

void TestMaintenance::fullDiskKeepsOldBackup()
{
    if (TTestDb::IsPostgres())
        QSKIP("the file system layer is the embedded engine's");
    QTemporaryDir dir;
    setBackupDir(dir.path());
    TMsgScript msgs;
    RunBackup();
    msgs.Clear();
    const QString target = dir.filePath(QStringLiteral("backup.mdb"));
    const QByteArray previous = fileBytes(target);
    // The first, unlimited backup sets the reference copy, which is larger than 64 KiB.
    QVERIFY(previous.size() > 64 * 1024);
    // Rows are deleted so that the new copy would differ, making byte equality proof that the old
    // file was kept.
    m_db->Exec(QStringLiteral("delete from Holiday"));
    // The disk fills up half-way through the new copy.
    SetBackupVfs(limitedVfs(previous.size() / 2));
    RunBackup();
    QCOMPARE(msgs.Texts(), (QStringList{QStringLiteral("备份文件") + dir.path() + QStringLiteral("backup.mdb已经存在，真的要复盖当前备份吗？"),
                                        QStringLiteral("数据备份失败！")}));
    QCOMPARE(msgs.Last().kind, 3);
    // The failed copy leaves the old backup byte for byte, with no stray file.
    QVERIFY(fileBytes(target) == previous);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("backup.mdb")});
}

void TestMaintenance::serverBackupWithoutPgDump()
{
    if (!TTestDb::IsPostgres())
        QSKIP("pg_dump is the server's backup");
    QTemporaryDir dir;
    setBackupDir(dir.path());
    const QByteArray path = qgetenv("PATH");
    // PATH points only at the empty temporary directory, so pg_dump cannot be found. It is
    // restored before any comparison can end the test.
    qputenv("PATH", dir.path().toLocal8Bit());
    TMsgScript msgs;
    RunBackup();
    qputenv("PATH", path);
    QCOMPARE(msgs.Count(), 1);
    QVERIFY(msgs.Last().text.contains(QStringLiteral("pg_dump")));
    QVERIFY(msgs.Last().text.endsWith(QStringLiteral("数据备份失败！")));
    // The failed dump leaves no file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

void TestMaintenance::dataServer_data()
{
    QTest::addColumn<int>("choice");      // 0 cancel, 1 unchanged, 2 another database
    QTest::newRow("cancelled") << 0;
    QTest::newRow("unchanged") << 1;
    QTest::newRow("another database") << 2;
}

void TestMaintenance::dataServer()
{
    QFETCH(int, choice);
    const TConnSpec before = m_db->Dm().adoCnn.Target();
    // The other database: a copy of the file, or the same server database reached as
    // another spelling of the host with a password typed in.
    TConnSpec other = before;
    QTemporaryDir dir;
    if (before.engine == TEngine::Sqlite) {
        other.file = dir.filePath(QStringLiteral("Employees.mdb"));
        QVERIFY(QFile::copy(before.file, other.file));
        m_db->Exec(QStringLiteral("delete from Holiday"));
    } else {
        other.host = QStringLiteral("localhost");
        other.password = QStringLiteral("typed-secret");
    }
    TMsgScript msgs;
    TFakeDesktop desktop;
    // The queued name is what the Browse button's file chooser returns.
    desktop.fileAnswers.enqueue(other.file);
    OnNextModal([&](QWidget *m) {
        auto *d = qobject_cast<TDlgDataServer *>(m);
        QVERIFY(d);
        // The file choice is pre-selected exactly when the current connection is the embedded
        // engine.
        QCOMPARE(d->rbFile->isChecked(), before.engine == TEngine::Sqlite);
        if (choice == 0) {
            d->reject();
            return;
        }
        if (choice == 2) {
            if (before.engine == TEngine::Sqlite) {
                QTest::mouseClick(d->btnBrowse, Qt::LeftButton);
            } else {
                d->edtHost->setText(other.host);
                d->edtPassword->setText(other.password);
            }
        }
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    // RunDataServer returns true only when the server actually changed. Ok with nothing changed
    // counts as no change.
    QCOMPARE(RunDataServer(nullptr), choice == 2);
    QCOMPARE(msgs.Texts(), choice == 2 ? QStringList{QStringLiteral("数据服务器更换成功！")} : QStringList{});
    const TConnSpec after = m_db->Dm().adoCnn.Target();
    QVERIFY(SameDataServer(after, choice == 2 ? other : before));
    const QString stored = ConfigIni->ReadString(QStringLiteral("config"), QStringLiteral("dataserver"));
    if (choice != 2) {
        // The configuration entry is written only on a change.
        QCOMPARE(stored, QString());
        return;
    }
    // The stored entry decodes to the new target's text, which carries no "password" word.
    QCOMPARE(DecodePassword(stored), DataServerText(other));
    QVERIFY(!DecodePassword(stored).contains(QStringLiteral("password")));
    // The typed password must not appear in the configuration file's raw bytes.
    QVERIFY(!QFile(ConfigIni->FileName()).open(QIODevice::ReadOnly) || !fileBytes(ConfigIni->FileName()).contains("typed-secret"));
    // The next statement reads the chosen database.
    if (before.engine == TEngine::Sqlite)
        QVERIFY(m_db->Dm().GetFieldInt(QStringLiteral("select count(*) from Holiday")) > 0);
    else
        QVERIFY(m_db->Dm().GetFieldInt(QStringLiteral("select count(*) from Employee")) > 0);
}

void TestMaintenance::dataServerRefusesWhatDoesNotOpen()
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("other.mdb")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();
    const TConnSpec before = m_db->Dm().adoCnn.Target();
    TMsgScript msgs;
    QStringList shownWhileOpen;
    OnNextModal([&](QWidget *m) {
        auto *d = qobject_cast<TDlgDataServer *>(m);
        // A junk file and a missing file are each tried in turn, and each Ok must leave the dialog
        // open.
        for (const QString &file : {junk.fileName(), dir.filePath(QStringLiteral("missing.mdb"))}) {
            d->rbFile->setChecked(true);
            d->edtFile->setText(file);
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
            QVERIFY(d->isVisible());
        }
        // A server that is not there.
        d->rbServer->setChecked(true);
        d->edtHost->setText(QStringLiteral("127.0.0.1"));
        // Nothing is expected to listen on port 1 of the local host.
        d->edtPort->setValue(1);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(d->isVisible());
        // Messages are taken while the dialog is still open, to show each refusal was reported at
        // once: three in all.
        shownWhileOpen = msgs.Texts();
        d->reject();
    });
    QVERIFY(!RunDataServer(nullptr));
    QCOMPARE(shownWhileOpen.size(), 3);
    for (const TMsgRequest &r : msgs.Shown()) {
        QVERIFY(r.text.startsWith(QStringLiteral("无法连接到所选的数据库：")));
        QCOMPARE(r.kind, 3);
    }
    // After the refusals and the cancel, the connection still targets the original database.
    QVERIFY(SameDataServer(m_db->Dm().adoCnn.Target(), before));
}

void TestMaintenance::commandsOfTheMainWindow()
{
    TFrmMain main(m_db->ConfigPath());
    // 数据服务器: on no menu, but its key works in the main window.
    QVERIFY(!main.Action14->shortcut().isEmpty());
    const QList<QAction *> menus = main.menuBar()->actions();
    for (QAction *menu : menus)
        if (menu->menu())
            QVERIFY(!menu->menu()->actions().contains(main.Action14));
    // The audit trail sits under 系统管理 and goes with 权限管理.
    QVERIFY(menus.first()->menu()->actions().contains(main.actAuditLog));
    main.Action13->setVisible(false);
    QVERIFY(!main.actAuditLog->isVisible());
    main.Action13->setVisible(true);
    QVERIFY(main.actAuditLog->isVisible());
    // The cleanup empties the department tree of the employee list.
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TMsgScript msgs;
    // Action15 runs the cleanup, with the script's default answer taking its question.
    main.Action15->trigger();
    QCOMPARE(msgs.Last().text, QStringLiteral("数据清理成功！"));
    TFrmEmpList *list = main.EmpList();
    QVERIFY(list);
    // An inactive query counts as 0 rows, like an empty one.
    QCOMPARE(list->QryEmp->Active() ? list->QryEmp->RecordCount() : 0, 0);
}

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
