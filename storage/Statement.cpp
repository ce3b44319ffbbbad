/*
 * Runs the program's SQL forms with named parameters, either once (ExecBound, ScalarBound) or
 * prepared for repeated runs (TPreparedStatement). A prepared statement translates the SQL for the
 * engine, turns each ":Name" into a positional placeholder and groups the positions by lower-cased
 * name into slots, so one Set fills every occurrence of a name. On SQLite it prepares and steps
 * the statement through the library's own handle, binding values as the driver would; on other
 * engines it goes through a forward-only QSqlQuery. Every slot must be set before Exec, and Exec
 * may be repeated with new values.
 */
#include "storage/Statement.h"

#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/SqlDialect.h"

#include <QDateTime>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// A parameter's name as statements look it up: lower case, without its colon.
QString paramKey(const QString &name)
{
    // ":Name", "name" and "NAME" all give the key "name".
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    return key;
}

// Keys that differ only in case end up under one key, so only one of their values is passed on.
TParams lowerKeys(const TParams &params)
{
    TParams out;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        out.insert(paramKey(it.key()), it.value());
    return out;
}

// Whether the driver stores a value as NULL: a null text, byte string or date as well.
bool storedAsNull(const QVariant &v)
{
    // A variant's own isNull only says whether it holds a value; the switch also catches a held
    // text, byte string, date or time that is itself null, so these bind as NULL and not as empty
    // text.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime *>(v.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(v.constData())->isNull();
    default: return false;
    }
}

// Binds a value as the SQLite driver does: the same storage class for every kind.
int bindSqlite(sqlite3_stmt *stmt, int position, const QVariant &v)
{
    if (storedAsNull(v))
        return sqlite3_bind_null(stmt, position);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int(stmt, position, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // UInt goes to 64 bits because values above INT_MAX do not fit a 32-bit int.
        return sqlite3_bind_int64(stmt, position, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, position, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may go as soon as the call
        // returns.
        return sqlite3_bind_blob(stmt, position, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        const QString &text = *static_cast<const QString *>(v.constData());
        // The length is in bytes, two per UTF-16 unit: 3 characters give 6.
        return sqlite3_bind_text16(stmt, position, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    default:
        // Whatever else (dates and times never arrive here: the dialect has made them text).
        break;
    }
    const QString text = v.toString();
    return sqlite3_bind_text16(stmt, position, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

} // namespace

int ExecBound(TConnection &cnn, const QString &sql, const TParams &params)
{
    QSqlDatabase db = cnn.Database();
    QSqlQuery query(db);
    // Keys are lowered here to match the lower-cased names the statement looks up.
    RunStatement(cnn, query, sql, lowerKeys(params));
    return query.numRowsAffected();
}

QVariant ScalarBound(TConnection &cnn, const QString &sql, const TParams &params)
{
    TRecordSet query(&cnn);
    query.SetSQL(sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        query.SetParam(it.key(), it.value());
    query.Open();
    return query.IsEmpty() ? QVariant() : query.FieldValue(0);
}

TPreparedStatement::TPreparedStatement(TConnection &cnn, const QString &sql)
    : m_cnn(cnn), m_query(cnn.Database())
{
    // Example: "where a = :X or b = :x and c = :Y" gives names X, x, Y; the loop makes slot 0 "x"
    // with positions 0 and 1, and slot 1 "y" with position 2.
    const TParsedStatement parsed = ParseParameters(cnn.Dialect().Translate(sql));
    for (qsizetype i = 0; i < parsed.paramNames.size(); ++i) {
        const QString key = paramKey(parsed.paramNames.at(i));
        qsizetype slot = m_names.indexOf(key);
        if (slot < 0) {
            slot = m_names.size();
            m_names.append(key);
            m_positions.append(QList<int>());
            m_bound.append(false);
        }
        m_positions[slot].append(int(i));
    }
    // m_sqlite stays null for other engines or when no library handle is found, and then the
    // QSqlQuery path below is taken; Set and Exec test m_stmt to pick their route.
    if (cnn.Dialect().Engine() == TEngine::Sqlite)
        m_sqlite = SqliteHandle(cnn.Database());
    if (m_sqlite) {
        const QString &text = parsed.sql;
        const int rc = sqlite3_prepare16_v2(m_sqlite, text.utf16(), int(text.size() * 2), &m_stmt, nullptr);
        if (rc != SQLITE_OK || !m_stmt) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_sqlite));
            // Finalising a null statement does nothing, so this covers both failure cases before
            // the throw.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            ThrowSqliteError(rc, why);
        }
        return;
    }
    m_query.setForwardOnly(true);
    m_query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!m_query.prepare(parsed.sql))
        cnn.ThrowStatementError(m_query.lastError());
}

TPreparedStatement::~TPreparedStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

int TPreparedStatement::Slot(const QString &name) const
{
    return int(m_names.indexOf(paramKey(name)));
}

void TPreparedStatement::Set(int slot, const QVariant &value)
{
    if (slot < 0 || slot >= m_names.size())
        throw TDbError(QStringLiteral("参数 %1 不存在").arg(slot));
    const QVariant bound = TSqlDialect::BindValue(value);
    // SQLite counts parameters from 1, the parsed positions from 0, hence position + 1.
    for (const int position : std::as_const(m_positions.at(slot))) {
        if (!m_stmt)
            m_query.bindValue(position, bound);
        else if (bindSqlite(m_stmt, position + 1, bound) != SQLITE_OK)
            throw TDbError(QString::fromUtf8(sqlite3_errmsg(m_sqlite)));
    }
    // Marked only after every position took the value, so a failed bind leaves the slot unbound
    // for Exec to report.
    m_bound[slot] = true;
}

void TPreparedStatement::Set(const QString &name, const QVariant &value)
{
    const int slot = Slot(name);
    if (slot < 0)
        throw TDbError(QStringLiteral("参数 :%1 不存在").arg(paramKey(name)));
    Set(slot, value);
}

int TPreparedStatement::Exec()
{
    m_cnn.BeforeStatement();
    // Values persist between runs, so a slot set before an earlier Exec counts as bound here.
    for (qsizetype slot = 0; slot < m_names.size(); ++slot)
        if (!m_bound.at(slot))
            throw TDbError(QStringLiteral("参数 :%1 没有赋值").arg(m_names.at(slot)));
    if (m_stmt) {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_sqlite));
            // Resetting before the throw leaves the statement ready to run again; bound values
            // survive a reset.
            sqlite3_reset(m_stmt);
            ThrowSqliteError(rc, why);
        }
        sqlite3_reset(m_stmt);
        return sqlite3_changes(m_sqlite);
    }
    if (!m_query.exec())
        m_cnn.ThrowStatementError(m_query.lastError());
    return m_query.numRowsAffected();
}

// The SQLite form requires the table to have an F_ID column.
void LockTableForWrite(TConnection &cnn, const QString &table)
{
    // PostgreSQL: a mode that conflicts with itself and with every write but not with reads.
    // SQLite: a write that changes nothing takes the file's write lock.
    if (cnn.Dialect().IsPostgres())
        ExecBound(cnn, QStringLiteral("lock table %1 in share row exclusive mode").arg(table));
    else
        ExecBound(cnn, QStringLiteral("update %1 set F_ID = F_ID where F_ID < 0").arg(table));
}
