#pragma once

#include "storage/SqlDialect.h"

#include "storage/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Where the database is: an SQLite file, or a database on a PostgreSQL server.
struct TConnSpec
{
    TEngine engine = TEngine::Sqlite;
    QString file;                         // SQLite: full path of the database file
    QString host;                         // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password;

    static TConnSpec SqliteFile(const QString &path);
    // "host=… port=… dbname=… user=… password=…" (blank or ';' separated).
    static TConnSpec FromServerString(const QString &text, QString *error = nullptr);
    QString Describe() const;             // for messages: the file, or host:port/database
};

// The one connection of the program. It is opened on demand by the first statement that needs
// it, and any code may close it.
class TConnection
{
public:
    TConnection();
    ~TConnection();
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;

    void SetSpec(const TConnSpec &target);
    const TConnSpec &Target() const { return m_spec; }
    const TSqlDialect &Dialect() const { return m_dialect; }

    // Opens the connection and checks that it holds this program's tables. A missing file, a
    // file of another format and a database without the tables all fail; nothing is created.
    bool Open(QString *error = nullptr);
    void Close();
    bool Connected() const;

    // The open database; opens it first when it is closed. Throws TDbError when that fails.
    QSqlDatabase Database();

    // Inside a running transaction, BeginTrans sets a savepoint that CommitTrans releases and
    // RollbackTrans rolls back to; the outer transaction goes on.
    void BeginTrans();         // throw TDbError on failure
    void CommitTrans();
    void RollbackTrans();      // never throws
    bool InTransaction() const { return m_inTransaction; }

    QString ConnectionName() const { return m_name; }

    // Throws the error of a statement that failed: TDbBusyError when it waited too long for
    // another workstation's lock, else TDbError. When the failure was a server connection that
    // has gone (server restarted, network dropped), the connection is closed, so the next
    // statement opens it again, and the message says so; the running transaction is gone.
    [[noreturn]] void ThrowStatementError(const QSqlError &error);
    // Text of the message for a lost server connection.
    static QString LostConnectionText();

    // Test seam: with FailStatement(n), the n-th statement (from 1) run inside a transaction
    // fails with a database error, once; 0 disarms. Every statement of the program passes
    // BeforeStatement(), which counts the statements of the running transaction.
    void FailStatement(int n) { m_failAt = n; }
    // True while an armed fault has not been reached yet.
    bool FaultPending() const { return m_failAt > 0; }
    void BeforeStatement();
    // Statements run by the running transaction, or by the last one when none runs.
    int TransactionStatements() const { return m_statements; }

private:
    QString m_name;
    TConnSpec m_spec;
    TSqlDialect m_dialect;
    bool m_inTransaction = false;
    int m_depth = 0;          // savepoints of transactions begun inside the running one
    int m_failAt = 0;
    int m_statements = 0;
};

// A transaction on a connection: rolled back when it leaves its scope without Commit().
class TTransaction
{
public:
    explicit TTransaction(TConnection &cnn);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;
    void Commit();

private:
    TConnection &m_cnn;
    bool m_done = false;
};

// The fixed name of the database file.
inline constexpr char kDatabaseFileName[] = "Employees.mdb";

// Points a PostgreSQL connection at a server target, with the session settings every connection
// of the program uses (connect time-out, backslashes in literals as plain characters).
void SetServerTarget(QSqlDatabase &db, const TConnSpec &server);

// The statement that makes the audit trail's table (AuditLog) on an engine.
QString AuditLogTableSql(TEngine engine);

// The tables a database of this program must hold.
const QStringList &RequiredTables();
