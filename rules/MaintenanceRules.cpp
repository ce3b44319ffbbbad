/*
 * Runs whole-database maintenance: emptying the personnel tables, backing up and compacting. A
 * backup goes one of two ways depending on the engine. SQLite is copied page by page through the
 * online backup API into a temporary file beside the target, which is renamed over the target only
 * when complete. PostgreSQL runs pg_dump into a temporary file that is renamed the same way. The
 * backup VFS, the step hook and the pages per step are module state set through SetBackupVfs and
 * SetBackupStepHook and read by every later SQLite backup.
 */
#include "rules/MaintenanceRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QStandardPaths>

#include <cstdio>
#include <sqlite3.h>

namespace {

// Name of the VFS for the temporary copy; when empty, sqlite3_open_v2 gets null and uses the
// default.
QByteArray g_backupVfs;
std::function<void()> g_stepHook;
// Pages copied per sqlite3_backup_step; SetBackupStepHook sets it to 4 while a hook is installed.
int g_pagesPerStep = 256;

// Giving up when other connections keep changing the database under the copy.
constexpr int kMaxRestarts = 50;
// Counted over the whole copy: 200 sleeps of 50 ms allow about 10 seconds of busy or locked source
// before giving up.
constexpr int kMaxBusyWaits = 200;     // of 50 ms each

// Returns null unless the Qt driver handle is a sqlite3 pointer, for example when the connection
// runs on PostgreSQL.
sqlite3 *sqliteHandle(QSqlDatabase db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// A file name beside the target that no other backup uses at the same time.
QString temporaryName(const QString &target)
{
    // The counter is never reset, so repeated backups from one process get names such as
    // "backup.mdb.part-4321-1", then "-2", and so on.
    static int counter = 0;
    return QStringLiteral("%1.part-%2-%3").arg(target).arg(QCoreApplication::applicationPid()).arg(++counter);
}

void removeTemporary(const QString &path)
{
    QFile::remove(path);
    // Also removes the rollback journal SQLite may leave beside the file.
    QFile::remove(path + QStringLiteral("-journal"));
}

// Replaces the target by the finished copy in one step (an existing target goes only now).
bool moveIntoPlace(const QString &from, const QString &to, QString *error)
{
    // QFile::rename refuses to overwrite an existing file, so std::rename is called directly.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QStringLiteral("无法将备份文件改名为 %1").arg(to);
    return false;
}

TBackupOutcome backupSqlite(TConnection &cnn, const QString &target, QString *error)
{
    // Stores the reason when the caller asked for one and yields Failed.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return TBackupOutcome::Failed;
    };
    sqlite3 *source = nullptr;
    try {
        source = sqliteHandle(cnn.Database());
    } catch (const TDbError &e) {
        return fail(e.Message());
    }
    if (!source)
        return fail(QStringLiteral("无法取得数据库连接"));

    const QString temp = temporaryName(target);
    // Clears any leftover file under the same name before SQLite creates it.
    removeTemporary(temp);
    sqlite3 *dest = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             g_backupVfs.isEmpty() ? nullptr : g_backupVfs.constData());
    if (rc != SQLITE_OK) {
        const QString why = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QStringLiteral("无法建立备份文件");
        // sqlite3_close accepts null, so this also covers an open that returned no handle.
        sqlite3_close(dest);
        removeTemporary(temp);
        return fail(why);
    }
    QString why;
    if (sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main")) {
        // remaining stays at -1 until the first successful step, so the first step can never count
        // as a restart.
        int restarts = 0, waits = 0, remaining = -1;
        for (;;) {
            rc = sqlite3_backup_step(backup, g_pagesPerStep);
            if (rc == SQLITE_DONE)
                break;
            // A busy or locked source is retried after 50 ms. Once the waits run out, the loop
            // ends with that code, which becomes the reason.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (++waits > kMaxBusyWaits)
                    break;
                sqlite3_sleep(50);
                continue;
            }
            if (rc != SQLITE_OK)
                break;
            // Another connection changed the source: the copy starts over.
            const int left = sqlite3_backup_remaining(backup);
            // Pages left can only grow when the copy restarted, e.g. from 100 to 300. After 50
            // restarts the copy gives up and reports SQLITE_BUSY.
            if (remaining >= 0 && left > remaining && ++restarts > kMaxRestarts) {
                rc = SQLITE_BUSY;
                break;
            }
            remaining = left;
            if (g_stepHook)
                g_stepHook();
        }
        // The backup object is released on every path, including failure.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            why = QString::fromUtf8(sqlite3_errstr(rc));
        else if (sqlite3_errcode(dest) != SQLITE_OK)
            why = QString::fromUtf8(sqlite3_errmsg(dest));
    } else {
        why = QString::fromUtf8(sqlite3_errmsg(dest));
    }
    // A close failure is reported only when nothing earlier went wrong.
    if (sqlite3_close(dest) != SQLITE_OK && why.isEmpty())
        why = QStringLiteral("备份文件无法关闭");
    // The temporary file reaches the target only when the copy succeeded. Otherwise it is deleted,
    // and any earlier backup at the target stays as it was.
    if (!why.isEmpty() || !moveIntoPlace(temp, target, &why)) {
        removeTemporary(temp);
        return fail(why);
    }
    return TBackupOutcome::Done;
}

// A missing pg_dump gives ToolMissing, with the tool's name as the error text. --no-password keeps
// pg_dump from prompting, so without PGPASSWORD or another libpq source it fails instead of
// hanging. The process has 10 seconds to start and 30 minutes (30 × 60 × 1000 ms) to finish.
TBackupOutcome dumpPostgres(const TConnSpec &server, const QString &target, QString *error)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (tool.isEmpty()) {
        if (error)
            *error = QStringLiteral("pg_dump");
        return TBackupOutcome::ToolMissing;
    }
    const QString temp = temporaryName(target);
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password of the running connection, if one was typed; otherwise libpq's own
    // sources (PGPASSWORD, ~/.pgpass) apply as for the program.
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password);
    dump.setProcessEnvironment(env);
    dump.start(tool, {QStringLiteral("--no-password"), QStringLiteral("--host=") + server.host,
                      QStringLiteral("--port=") + QString::number(server.port), QStringLiteral("--username=") + server.user,
                      QStringLiteral("--file=") + temp, QStringLiteral("--dbname=") + server.database});
    const bool finished = dump.waitForStarted(10000) && dump.waitForFinished(30 * 60 * 1000);
    if (!finished || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        if (!finished)
            dump.kill();
        // After a kill, the short wait lets the process end before its error output is read.
        dump.waitForFinished(1000);
        QFile::remove(temp);
        if (error) {
            *error = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
            if (error->isEmpty())
                *error = dump.errorString();
        }
        return TBackupOutcome::Failed;
    }
    QString why;
    if (!moveIntoPlace(temp, target, &why)) {
        QFile::remove(temp);
        if (error)
            *error = why;
        return TBackupOutcome::Failed;
    }
    return TBackupOutcome::Done;
}

} // namespace

// Employee comes first and Compact last; this is also the order ClearDatabase deletes in.
const QStringList &CleanupTables()
{
    static const QStringList tables = {
        QStringLiteral("Employee"), QStringLiteral("DepartMent"), QStringLiteral("PartLimit"),
        QStringLiteral("SalaryM"),  QStringLiteral("SalaryD"),    QStringLiteral("AwardRec"),
        QStringLiteral("KhRec"),    QStringLiteral("PxRec"),      QStringLiteral("Holiday"),
        QStringLiteral("DdRec"),    QStringLiteral("Compact")};
    return tables;
}

int ClearDatabase(TConnection &cnn)
{
    TTransaction tr(cnn);
    int deleted = 0;
    for (const QString &table : CleanupTables()) {
        // An unconditional delete; n is the row count ExecBound reports and is also written to the
        // audit row.
        const int n = ExecBound(cnn, QStringLiteral("Delete from ") + table);
        deleted += n;
        RecordAudit(cnn, table, QStringLiteral("(全部)"), QString::fromUtf8(kAuditDelete),
                    {{QStringLiteral("记录数"), n, 0}});
    }
    tr.Commit();
    return deleted;
}

QString BackupFileName(const TConnection &cnn)
{
    // SQLite backups are named backup.mdb; every other engine gets backup.sql.
    return cnn.Target().engine == TEngine::Sqlite ? QStringLiteral("backup.mdb") : QStringLiteral("backup.sql");
}

TBackupOutcome BackupDatabase(TConnection &cnn, const QString &target, QString *error)
{
    // Only PostgreSQL goes to pg_dump; any other engine takes the SQLite path, which fails when
    // the connection has no sqlite3 handle.
    if (cnn.Target().engine == TEngine::Postgres)
        return dumpPostgres(cnn.Target(), target, error);
    return backupSqlite(cnn, target, error);
}

void CompactDatabase(TConnection &cnn)
{
    ExecBound(cnn, cnn.Target().engine == TEngine::Sqlite ? QStringLiteral("VACUUM") : QStringLiteral("VACUUM ANALYZE"));
}

void SetBackupVfs(const QByteArray &vfsName)
{
    g_backupVfs = vfsName;
}

void SetBackupStepHook(std::function<void()> hook)
{
    // Installing a hook also switches the step size between 4 and 256 pages.
    g_stepHook = std::move(hook);
    // Small steps while a test watches them, so that it can act between them.
    g_pagesPerStep = g_stepHook ? 4 : 256;
}
