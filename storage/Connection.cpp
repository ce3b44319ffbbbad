/*
 * Opens and checks the program's database connection, either a SQLite file or a PostgreSQL server,
 * and runs transactions on it. TConnSpec describes the target. TConnection owns a uniquely named
 * QSqlDatabase connection, opens it on demand through Database(), checks that the required tables
 * exist, and adds the audit-log table when it is absent. Transactions nest: the first BeginTrans
 * starts a real transaction, each inner one a numbered savepoint counted by m_depth, and
 * TTransaction rolls back its level unless Commit ran. Statement errors are sorted into busy,
 * lost-connection and plain failures.
 */
#include "storage/Connection.h"

#include "storage/Schema.h"

#include "storage/DbError.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {
// The counter gives each TConnection its own connection name, so two objects never share a
// registered QSqlDatabase.
QAtomicInt g_connectionCounter;
}

const QStringList &RequiredTables()
{
    // Open() checks each of these names without regard to letter case and fails on the first one
    // that is missing.
    static const QStringList tables = {
        QStringLiteral("Employee"), QStringLiteral("DepartMent"), QStringLiteral("OperList"),
        QStringLiteral("PartList"), QStringLiteral("PartLimit"), QStringLiteral("Limits"),
        QStringLiteral("cfg_grid"), QStringLiteral("GzXm"), QStringLiteral("SysInfo"),
        QStringLiteral("AWardRec"), QStringLiteral("Holiday"), QStringLiteral("PxRec"),
        QStringLiteral("KhRec"), QStringLiteral("DdRec"), QStringLiteral("Compact"),
        QStringLiteral("SalaryM"), QStringLiteral("SalaryD")};
    return tables;
}

TConnSpec TConnSpec::SqliteFile(const QString &path)
{
    TConnSpec target;
    target.engine = TEngine::Sqlite;
    target.file = path;
    return target;
}

TConnSpec TConnSpec::FromServerString(const QString &text, QString *error)
{
    TConnSpec target;
    target.engine = TEngine::Postgres;
    target.host = QStringLiteral("127.0.0.1");
    target.database = QStringLiteral("hrm");
    target.user = QStringLiteral("postgres");
    static const QRegularExpression sep(QStringLiteral("[;\\s]+"));
    // Parts are separated by semicolons or whitespace, so a value can hold neither. For example,
    // "host=h;port=5433 user=u" sets host, port and user, while database keeps its default.
    const QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // A part that has no '=' or starts with one is reported and then skipped. The error keeps
        // only the last bad part, and parsing goes on.
        if (eq <= 0) {
            if (error)
                *error = QStringLiteral("无法识别的服务器参数：") + part;
            continue;
        }
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("host"))
            target.host = value;
        else if (key == QLatin1String("port"))
            target.port = value.toInt();
        else if (key == QLatin1String("dbname") || key == QLatin1String("database"))
            target.database = value;
        else if (key == QLatin1String("user"))
            target.user = value;
        else if (key == QLatin1String("password"))
            target.password = value;
        else if (error)
            *error = QStringLiteral("无法识别的服务器参数：") + part;
    }
    return target;
}

QString TConnSpec::Describe() const
{
    if (engine == TEngine::Sqlite)
        return file;
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

TConnection::TConnection()
    : m_name(QStringLiteral("hrm-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

TConnection::~TConnection()
{
    Close();
    // The name is unregistered, so the connection does not linger in Qt's list after this object
    // is gone.
    QSqlDatabase::removeDatabase(m_name);
}

void TConnection::SetSpec(const TConnSpec &target)
{
    // The connection is closed first, so the new spec takes effect on the next Open. The dialect
    // follows the engine.
    Close();
    m_spec = target;
    m_dialect = TSqlDialect(target.engine);
}

bool TConnection::Connected() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

bool TConnection::Open(QString *error)
{
    // Each failure path stores the reason and closes the half-opened connection, so Connected()
    // stays false after a failed Open.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        Close();
        return false;
    };
    if (Connected())
        return true;
    // The registered connection is reused when one exists, because addDatabase with a name already
    // in use would replace it.
    QSqlDatabase db = QSqlDatabase::contains(m_name)
        ? QSqlDatabase::database(m_name, false)
        : QSqlDatabase::addDatabase(m_spec.engine == TEngine::Sqlite ? QStringLiteral("QSQLITE")
                                                                     : QStringLiteral("QPSQL"),
                                    m_name);
    if (m_spec.engine == TEngine::Sqlite) {
        const QFileInfo info(m_spec.file);
        if (!info.isFile())
            return fail(QStringLiteral("数据库文件不存在：") + m_spec.file);
        QFile probe(m_spec.file);
        if (!probe.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("数据库文件无法读取：") + m_spec.file);
        // The file's header is checked before the driver opens it, so a file that is not a SQLite
        // 3 database is refused early.
        if (!probe.read(16).startsWith("SQLite format 3"))
            return fail(QStringLiteral("不是本系统的数据库文件：") + m_spec.file);
        probe.close();
        // mode=rw: never create a database that is not there.
        db.setDatabaseName(QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded())
                           + QStringLiteral("?mode=rw"));
        // The URI option is what lets the "mode=rw" suffix take effect. The busy time-out makes a
        // statement on a locked file wait up to 5 s before it fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        SetServerTarget(db, m_spec);
    }
    if (!db.open())
        return fail(db.lastError().text());
    if (m_spec.engine == TEngine::Sqlite) {
        // The functions are registered on every open, because they belong to this one SQLite
        // connection.
        if (!TSqlDialect::RegisterSqliteFunctions(db))
            return fail(QStringLiteral("无法注册日期函数"));
    } else {
        QSqlQuery q(db);
        // Notices below the warning level are silenced. A failure of this statement is ignored.
        q.exec(QStringLiteral("SET client_min_messages TO warning"));
        // Backslashes in literals are plain characters, as on SQLite: apostrophe doubling is
        // then the whole of the escaping.
        if (!q.exec(QStringLiteral("SET standard_conforming_strings = on")))
            return fail(QStringLiteral("无法设置数据库会话：") + q.lastError().text());
    }
    // The database must hold this program's tables.
    QStringList have;
    {
        QSqlQuery q(db);
        const QString listSql = m_spec.engine == TEngine::Sqlite
            ? QStringLiteral("select name from sqlite_master where type = 'table'")
            : QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema()");
        if (!q.exec(listSql)) {
            const QString why = q.lastError().text();
            // A listing that fails with a lock or busy error means another program holds the file.
            // Any other failure is taken to mean the database is not this program's.
            if (why.contains(QLatin1String("locked")) || why.contains(QLatin1String("busy")))
                return fail(QStringLiteral("数据库文件正被其他程序独占使用（%1）").arg(why));
            return fail(QStringLiteral("不是本系统的数据库：") + why);
        }
        while (q.next())
            have << q.value(0).toString().toLower();
    }
    for (const QString &t : RequiredTables()) {
        if (!have.contains(t.toLower()))
            return fail(QStringLiteral("数据库中缺少数据表 ") + t);
    }
    // Databases made before the audit trail existed get its table on first open.
    if (!have.contains(QStringLiteral("auditlog"))) {
        QSqlQuery q(db);
        if (!q.exec(AuditLogTableSql(m_spec.engine)))
            return fail(QStringLiteral("无法建立操作日志表：") + q.lastError().text());
    }
    return true;
}

void SetServerTarget(QSqlDatabase &db, const TConnSpec &server)
{
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.database);
    db.setUserName(server.user);
    db.setPassword(server.password);
    // Backslashes in literals are plain characters from the session's start: the driver
    // decides at connection time whether it doubles them in bound values.
    // A row another workstation is writing is waited for 10 s at most; then the command fails
    // with a message instead of hanging.
    db.setConnectOptions(
        QStringLiteral("connect_timeout=10;options='-cstandard_conforming_strings=on -clock_timeout=10000'"));
}

QString AuditLogTableSql(TEngine engine)
{
    return TableScript(engine, QStringLiteral("AuditLog"));
}

void TConnection::Close()
{
    // Transaction state is reset even when nothing is open, so a later BeginTrans starts a real
    // transaction.
    m_inTransaction = false;
    m_depth = 0;
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
}

QSqlDatabase TConnection::Database()
{
    // A closed connection, for example one closed after the server was lost, is reopened by the
    // next caller. A failed reopen throws with the reason.
    if (!Connected()) {
        QString error;
        if (!Open(&error))
            throw TDbError(error);
    }
    return QSqlDatabase::database(m_name, false);
}

void TConnection::BeginTrans()
{
    QSqlDatabase db = Database();
    if (m_inTransaction) {
        // A transaction inside a running one is a savepoint of it: its commit keeps the work
        // for the outer transaction, its rollback undoes only its own statements.
        QSqlQuery q(db);
        // Savepoints are numbered by depth. The second nested BeginTrans creates hrm_nested_2, so
        // commit and rollback always name the innermost level.
        if (!q.exec(QStringLiteral("SAVEPOINT hrm_nested_%1").arg(m_depth + 1)))
            throw TDbError(q.lastError().text());
        ++m_depth;
        return;
    }
    if (!db.transaction())
        ThrowStatementError(db.lastError());
    m_inTransaction = true;
    // The statement counter restarts with each outer transaction. BeforeStatement uses it to make
    // a chosen statement fail.
    m_statements = 0;
}

void TConnection::BeforeStatement()
{
    if (!m_inTransaction)
        return;
    ++m_statements;
    // When m_failAt is set, the statement with that number in the transaction throws once, and the
    // trigger is then cleared.
    if (m_failAt > 0 && m_statements == m_failAt) {
        m_failAt = 0;
        throw TDbError(QStringLiteral("测试: 第 %1 条语句失败").arg(m_statements));
    }
}

void TConnection::CommitTrans()
{
    QSqlDatabase db = Database();
    if (m_depth > 0) {
        QSqlQuery q(db);
        const bool released = q.exec(QStringLiteral("RELEASE SAVEPOINT hrm_nested_%1").arg(m_depth));
        if (!released) {
            const QString why = q.lastError().text();
            // A savepoint that cannot be released is rolled back to, so its statements do not stay
            // in the outer transaction. The release error is then thrown.
            RollbackTrans();
            throw TDbError(why);
        }
        --m_depth;
        return;
    }
    // m_inTransaction is cleared whether or not the commit succeeds. A failed commit is rolled
    // back before its error is thrown.
    const bool ok = db.commit();
    m_inTransaction = false;
    if (!ok) {
        const QSqlError why = db.lastError();
        db.rollback();
        ThrowStatementError(why);
    }
}

QString TConnection::LostConnectionText()
{
    return QStringLiteral("数据连接出错，请检查。。。\n与数据库服务器的连接已中断，本次操作没有保存。"
                          "连接恢复后再执行一次即可（程序会自动重新连接）。");
}

void TConnection::ThrowStatementError(const QSqlError &error)
{
    // Another workstation holds the rows (the server's lock wait ran out, or a deadlock was
    // broken) or the file (SQLite's busy time-out ran out).
    const QString native = error.nativeErrorCode();
    // On PostgreSQL, SQLSTATE 55P03 means a lock wait ran out and 40P01 means a deadlock was
    // broken. Both, like SQLite's busy codes, become TDbBusyError.
    if (m_spec.engine == TEngine::Postgres ? native == QLatin1String("55P03") || native == QLatin1String("40P01")
                                           : IsSqliteBusy(native.toInt()))
        throw TDbBusyError();
    // SQLite errors other than busy are passed on with their own text.
    if (m_spec.engine != TEngine::Postgres)
        throw TDbError(error.text());
    // Ask the server: a connection that cannot run "select 1" is gone. Inside a failed
    // transaction the server refuses everything until the rollback (SQLSTATE 25P02) but the
    // connection itself is fine.
    bool alive = Connected() && error.type() != QSqlError::ConnectionError;
    if (alive) {
        QSqlQuery probe(QSqlDatabase::database(m_name, false));
        alive = probe.exec(QStringLiteral("select 1"))
            || probe.lastError().nativeErrorCode() == QLatin1String("25P02");
    }
    if (alive)
        throw TDbError(error.text());
    // A dead server connection is closed, so the next Database() call reopens it.
    Close();
    throw TDbError(LostConnectionText());
}

void TConnection::RollbackTrans()
{
    // At an inner level the work is undone to the savepoint, which is then released so its name is
    // free again. Errors from both statements are ignored.
    if (m_depth > 0 && Connected()) {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT hrm_nested_%1").arg(m_depth));
        q.exec(QStringLiteral("RELEASE SAVEPOINT hrm_nested_%1").arg(m_depth));
        --m_depth;
        return;
    }
    // At the outer level all nesting is cleared, and the real transaction is rolled back if the
    // connection is still open.
    m_depth = 0;
    m_inTransaction = false;
    if (Connected())
        QSqlDatabase::database(m_name, false).rollback();
}

TTransaction::TTransaction(TConnection &cnn)
    : m_cnn(cnn)
{
    m_cnn.BeginTrans();
}

TTransaction::~TTransaction()
{
    // Destruction without Commit, including during exception unwinding, rolls back this level
    // only.
    if (!m_done)
        m_cnn.RollbackTrans();
}

void TTransaction::Commit()
{
    // The object is marked done before committing, so if CommitTrans throws, the destructor does
    // not roll back a second time. CommitTrans has already rolled back on that failure.
    m_done = true;
    m_cnn.CommitTrans();
}
