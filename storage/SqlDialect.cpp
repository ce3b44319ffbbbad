/*
 * Rewrites statement text for the engine in use and supplies SQLite helpers. Translate and
 * ParseParameters scan the text once and copy quoted literals and identifiers whole, so nothing
 * inside them changes. Translate turns #date# literals into engine literals, IsNull calls into
 * coalesce and, on PostgreSQL, like into ILIKE, while ParseParameters replaces :name markers with
 * ? and lists the names in order. The SQLite part reaches the library through the driver's handle
 * to register Year, Month and Day and to sort result codes into busy and other errors.
 */
#include "storage/SqlDialect.h"

#include "storage/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// "#...#" contents: 2024-05-01, 2024-5-1, 2024-05, optionally with a time of day.
const QRegularExpression &dateLiteralPattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})-(\d{1,2})(?:-(\d{1,2}))?(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    return re;
}

QString dateLiteral(const QString &body, TEngine engine, bool *ok)
{
    const QRegularExpressionMatch m = dateLiteralPattern().match(body);
    *ok = m.hasMatch();
    if (!*ok)
        return {};
    const int y = m.captured(1).toInt();
    const int mo = m.captured(2).toInt();
    // A missing day means the first, so "#2024-05#" becomes '2024-05-01'; QDate rejects impossible
    // dates such as month 13, and Translate then leaves the literal as written.
    const int d = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    const QDate date(y, mo, d);
    if (!date.isValid()) {
        *ok = false;
        return {};
    }
    QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (!m.captured(4).isEmpty()) {
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid()) {
            *ok = false;
            return {};
        }
        // A midnight time is dropped, so #2024-05-01 00:00# and #2024-05-01# give the same text,
        // which is also what BindValue writes for such values.
        if (time != QTime(0, 0))
            text += QLatin1Char(' ') + time.toString(QStringLiteral("hh:mm:ss"));
    }
    if (engine == TEngine::Postgres)
        return QStringLiteral("timestamp '") + text + QLatin1Char('\'');
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString textOf(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

void datePart(sqlite3_context *ctx, int argc, sqlite3_value **argv, int part)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    // The text form of the argument must start with a date, and the captured part comes back as an
    // integer, so Month('2024-05-01 10:00') is 5; anything else gives NULL.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2}))"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, m.captured(part).toInt());
}

void sqlYear(sqlite3_context *ctx, int argc, sqlite3_value **argv) { datePart(ctx, argc, argv, 1); }
void sqlMonth(sqlite3_context *ctx, int argc, sqlite3_value **argv) { datePart(ctx, argc, argv, 2); }
void sqlDay(sqlite3_context *ctx, int argc, sqlite3_value **argv) { datePart(ctx, argc, argv, 3); }

} // namespace

QString TSqlDialect::Translate(const QString &sql) const
{
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy a literal or quoted identifier unchanged, doubled quotes included.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote copies the rest of the text.
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
            // Text between two # signs that is not a date literal leaves the first # as an
            // ordinary character, and scanning resumes after it.
            if (close > i) {
                bool ok = false;
                const QString lit = dateLiteral(sql.mid(i + 1, close - i - 1), m_engine, &ok);
                if (ok) {
                    out += lit;
                    i = close + 1;
                    continue;
                }
            }
            out += c;
            ++i;
            continue;
        }
        // Words are taken whole and start only where no identifier character comes before them, so
        // a name that merely contains isnull or like is never rewritten.
        if (isIdentChar(c) && (i == 0 || !isIdentChar(sql.at(i - 1)))) {
            qsizetype j = i;
            while (j < n && isIdentChar(sql.at(j)))
                ++j;
            const QString word = sql.mid(i, j - i);
            qsizetype k = j;
            while (k < n && sql.at(k).isSpace())
                ++k;
            const bool call = k < n && sql.at(k) == QLatin1Char('(');
            // IsNull is renamed only when a parenthesis follows, possibly after blanks, so a
            // column named IsNull stays as it is.
            if (call && word.compare(QLatin1String("IsNull"), Qt::CaseInsensitive) == 0)
                out += QStringLiteral("coalesce");
            else if (m_engine == TEngine::Postgres && word.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("ILIKE");
                // The pattern's backslashes are ordinary characters, as they are for the
                // statements' own engine; PostgreSQL reads them as escapes unless doubled.
                if (k < n && sql.at(k) == QLatin1Char('\'')) {
                    // The pattern literal is found with the same doubled-quote rule as other
                    // literals and is written after the blanks that came before it.
                    qsizetype e = k + 1;
                    while (e < n) {
                        if (sql.at(e) == QLatin1Char('\'')) {
                            if (e + 1 < n && sql.at(e + 1) == QLatin1Char('\''))  {
                                e += 2;
                                continue;
                            }
                            break;
                        }
                        ++e;
                    }
                    QString pattern = sql.mid(k, e - k + 1);
                    // A pattern with an escape clause of its own already says what its
                    // backslashes mean.
                    qsizetype after = e + 1;
                    while (after < n && sql.at(after).isSpace())
                        ++after;
                    const bool ownEscape = sql.mid(after, 6).compare(QLatin1String("escape"), Qt::CaseInsensitive) == 0;
                    // Example: like 'a\b%' becomes ILIKE 'a\\b%' on PostgreSQL, while like 'a\b%'
                    // escape '!' keeps its single backslash.
                    if (!ownEscape)
                        pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                    out += sql.mid(j, k - j) + pattern;
                    i = e + 1;
                    continue;
                }
            } else
                out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QVariant TSqlDialect::BindValue(const QVariant &value)
{
    // Dates are bound as "yyyy-MM-dd" text and date-times as "yyyy-MM-dd hh:mm:ss", with midnight
    // shortened to the date alone; nulls and other values pass through.
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    default:
        return value;
    }
}

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver's handle is used only when its type name says it is a sqlite3 pointer; any other
    // driver gives null.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool IsSqliteBusy(int code)
{
    // The low byte is the primary result code, so extended codes such as SQLITE_BUSY_SNAPSHOT
    // count as busy too.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

void ThrowSqliteError(int code, const QString &why)
{
    if (IsSqliteBusy(code))
        throw TDbBusyError();
    throw TDbError(why);
}

bool TSqlDialect::RegisterSqliteFunctions(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return false;
    sqlite3 *h = SqliteHandle(db);
    if (!h)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Each function takes one argument, uses UTF-8 and is marked deterministic; registration stops
    // at the first failure and reports false.
    return sqlite3_create_function_v2(h, "Year", 1, flags, nullptr, sqlYear, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(h, "Month", 1, flags, nullptr, sqlMonth, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(h, "Day", 1, flags, nullptr, sqlDay, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqlText(const QString &text)
{
    QString t = text;
    // NUL characters are removed and single quotes doubled, so O'Hara becomes O''Hara, ready to
    // sit between quotes.
    t.remove(QChar(0));
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return t;
}

QString QuotedStr(const QString &text)
{
    return QLatin1Char('\'') + SqlText(text) + QLatin1Char('\'');
}

TParsedStatement ParseParameters(const QString &sql)
{
    TParsedStatement result;
    QString &out = result.sql;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // A double colon, as in a PostgreSQL cast such as x::int, is copied as it is.
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                out += QLatin1String("::");
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql.at(j)))
                ++j;
            const bool afterIdent = i > 0 && isIdentChar(sql.at(i - 1));
            // A name must follow the colon directly and must not start with a digit, and the colon
            // must not follow an identifier character: "WHERE a = :id" becomes "WHERE a = ?" with
            // id listed, while 12:30 outside quotes stays. A name used twice is listed twice.
            if (j > i + 1 && !afterIdent && !sql.at(i + 1).isDigit()) {
                result.paramNames << sql.mid(i + 1, j - i - 1);
                out += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return result;
}

QString DateText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Only the date part is kept: dates, date-times, or text that starts with a valid date such as
    // "2024-5-1 10:00", which gives "2024-05-01"; anything else gives empty text.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    default: {
        const QString t = value.toString().trimmed();
        static const QRegularExpression re(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2}))"));
        const QRegularExpressionMatch m = re.match(t);
        if (!m.hasMatch())
            return {};
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    }
}

QDate EmptyDate()
{
    return QDate(1900, 8, 14);
}
