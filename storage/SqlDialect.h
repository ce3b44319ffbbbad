#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;
struct sqlite3;

enum class TEngine { Sqlite, Postgres };

// The statements of the program are written in the forms of a desktop database engine: date
// literals between '#' ("#2024-05-01#", and "#2024-05#" for the first day of a month), the
// functions Year(), Month() and IsNull(x, y), LIKE that ignores letter case, true and false.
// This class expresses those forms for the engine in use.
class TSqlDialect
{
public:
    explicit TSqlDialect(TEngine engine = TEngine::Sqlite) : m_engine(engine) {}

    TEngine Engine() const { return m_engine; }
    bool IsPostgres() const { return m_engine == TEngine::Postgres; }

    // Rewrites the desktop-database forms outside string literals; everything else is kept.
    QString Translate(const QString &sql) const;

    // A value ready to bind: dates and times become text in the stored form
    // ("yyyy-MM-dd", or "yyyy-MM-dd hh:mm:ss" when there is a time of day).
    static QVariant BindValue(const QVariant &value);

    // Registers Year(), Month() and Day() on an open SQLite connection. False when the
    // connection is not SQLite or registration failed.
    static bool RegisterSqliteFunctions(const QSqlDatabase &db);

private:
    TEngine m_engine;
};

// The SQLite library's handle of an open SQLite connection; null for any other.
sqlite3 *SqliteHandle(const QSqlDatabase &db);

// A result code of the SQLite library (or the driver's native error code) that says another
// connection holds the file: the busy time-out ran out, or a table is locked.
bool IsSqliteBusy(int code);

// Throws the error of a failed SQLite library call: TDbBusyError when the file is busy, as the
// driver's errors are reported, else TDbError with the library's message `why`.
[[noreturn]] void ThrowSqliteError(int code, const QString &why);

// Text between apostrophes, apostrophes inside doubled: the one way typed text enters a
// statement that is built as text.
QString QuotedStr(const QString &text);
// The same without the enclosing apostrophes, for typed text placed inside a literal that the
// statement opens and closes itself ("f_name like '%" + SqlText(t) + "%'").
QString SqlText(const QString &text);

// A statement with ":Name" placeholders turned into positional "?" ones; the names in order of
// appearance (a name may appear more than once). Placeholders inside string literals and "::"
// casts are left alone.
struct TParsedStatement
{
    QString sql;
    QStringList paramNames;
};
TParsedStatement ParseParameters(const QString &sql);

// Text of a stored date in "yyyy-MM-dd" form (as the empty-date rule compares it); empty for
// null or an unreadable value.
QString DateText(const QVariant &value);

// The empty-date sentinel 1900-08-14.
QDate EmptyDate();
