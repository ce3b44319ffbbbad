#pragma once

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConnection;
struct sqlite3;
struct sqlite3_stmt;

using TParams = QHash<QString, QVariant>;

// One statement of the program's SQL forms with named parameters (":Name", matched without
// regard to case; a placeholder left unbound is an error). Both throw TDbError on failure.
// ExecBound returns the rows the statement affected; ScalarBound the first column of the first
// row, or a null value when there is no row.
int ExecBound(TConnection &cnn, const QString &sql, const TParams &params = {});
QVariant ScalarBound(TConnection &cnn, const QString &sql, const TParams &params = {});

// A statement run many times with new values (rows written one after another): translated,
// parsed and prepared once, then bound and run per row. Each Exec counts as one statement of
// the running transaction, as an ExecBound would. Throws TDbError on failure.
class TPreparedStatement
{
public:
    TPreparedStatement(TConnection &cnn, const QString &sql);
    ~TPreparedStatement();
    TPreparedStatement(const TPreparedStatement &) = delete;
    TPreparedStatement &operator=(const TPreparedStatement &) = delete;

    // The slot of a named parameter (with or without its colon, without regard to case);
    // -1 when the statement has no such parameter.
    int Slot(const QString &name) const;
    // Binds a value to a slot (every place the parameter appears); it stays bound for the
    // following runs until set again.
    void Set(int slot, const QVariant &value);
    void Set(const QString &name, const QVariant &value);
    // Runs the statement with the values bound; returns the rows it affected.
    int Exec();

private:
    TConnection &m_cnn;
    // On SQLite the statement runs on the library's own handle (binding a value through the
    // driver costs more than running the insert); elsewhere through the driver's query.
    sqlite3 *m_sqlite = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QSqlQuery m_query;
    QStringList m_names;             // distinct parameter names, lower case
    QList<QList<int>> m_positions;   // per name: its placeholders' positions
    QList<bool> m_bound;
};

// Inside a transaction: keeps the other workstations from writing the table until the
// transaction ends (they wait), so that a number checked as free is still free when it is
// written. Reading goes on meanwhile. On a file database the write lock covers the whole file.
void LockTableForWrite(TConnection &cnn, const QString &table);
