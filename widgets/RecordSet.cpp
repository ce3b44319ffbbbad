/*
 * Runs SQL through a connection and keeps the whole result in memory. Open runs the statement and
 * classifies each column as a field kind. It uses SQLite's declared column type when the native
 * statement handle is reachable, and the driver's Qt type otherwise. Every cell is normalised by
 * its column's kind and stored in a shared row store; navigation then only moves a row cursor over
 * that store, with bof and eof flags and AfterScroll signals. ExecSQL runs statements without a
 * result set and returns the affected-row count; SetSQL, Open and ExecSQL all close any held
 * result first.
 */
#include "widgets/RecordSet.h"

#include "data/Connection.h"
#include "data/DbError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <cmath>
#include <sqlite3.h>

namespace {

TFieldKind kindFromDeclType(const QByteArray &decl)
{
    const QByteArray t = decl.toUpper();
    if (t.isEmpty())
        return TFieldKind::Unknown;
    // Prefix tests come first and substring tests after, e.g. BIGINT gives Integer, DOUBLE
    // PRECISION gives Float and VARCHAR(20) gives Text; an empty type gives Unknown.
    if (t.startsWith("DATE") || t.startsWith("TIMESTAMP"))
        return TFieldKind::DateTime;
    if (t.startsWith("BOOL"))
        return TFieldKind::Boolean;
    if (t.startsWith("CURRENCY") || t.startsWith("NUMERIC") || t.startsWith("DECIMAL"))
        return TFieldKind::Currency;
    if (t.contains("INT"))
        return TFieldKind::Integer;
    if (t.contains("DOUB") || t.contains("REAL") || t.contains("FLOA"))
        return TFieldKind::Float;
    if (t.contains("BLOB") || t.contains("BYTEA"))
        return TFieldKind::Blob;
    return TFieldKind::Text;
}

TFieldKind kindFromMetaType(int typeId)
{
    switch (typeId) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return TFieldKind::DateTime;
    case QMetaType::Bool:
        return TFieldKind::Boolean;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return TFieldKind::Integer;
    case QMetaType::Double:
        return TFieldKind::Float;
    case QMetaType::QByteArray:
        return TFieldKind::Blob;
    case QMetaType::QString:
        return TFieldKind::Text;
    default:
        return TFieldKind::Unknown;
    }
}

QVariant normalise(const QVariant &v, TFieldKind kind)
{
    if (v.isNull())
        return v;
    switch (kind) {
    case TFieldKind::DateTime:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            // Three parses are tried in turn: the full date-time text, then the first ten
            // characters as a date at midnight, then ISO 8601; text that none of them reads stays
            // a string.
            QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (!dt.isValid())
                dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
            if (!dt.isValid())
                dt = QDateTime::fromString(s, Qt::ISODate);
            return dt.isValid() ? QVariant(dt) : v;
        }
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        return v;
    case TFieldKind::Boolean:
        return v.toBool();
    case TFieldKind::Currency: {
        // Money is exact to four decimals: round away the binary noise of the stored double.
        const double d = v.toDouble();
        // Example: 12.345649999 times 10000 is 123456.49999, which rounds to 123456 and gives
        // 12.3456.
        return std::round(d * 10000.0) / 10000.0;
    }
    case TFieldKind::Integer:
        if (v.typeId() == QMetaType::LongLong) {
            const qlonglong x = v.toLongLong();
            // Values in int's range are narrowed to int; larger ones stay qlonglong.
            if (x >= INT_MIN && x <= INT_MAX)
                return int(x);
        }
        return v;
    default:
        return v;
    }
}

} // namespace

void RunStatement(TConnection &cnn, QSqlQuery &query, const QString &sql,
                  const QHash<QString, QVariant> &params)
{
    // Dialect translation runs before parameter parsing, so parameter names are taken from the
    // translated SQL.
    const TParsedStatement parsed = ParseParameters(cnn.Dialect().Translate(sql));
    query.setForwardOnly(true);
    // LowPrecisionDouble makes numeric columns arrive as double, which the Currency normalisation
    // then rounds to four decimals.
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (parsed.paramNames.isEmpty()) {
        if (!query.exec(parsed.sql))
            throw TDbError(query.lastError().text());
        return;
    }
    if (!query.prepare(parsed.sql))
        throw TDbError(query.lastError().text());
    for (const QString &name : parsed.paramNames) {
        // The lower-cased name matches the keys SetParam stores; a parameter without a value
        // throws after prepare and before exec.
        const auto it = params.constFind(name.toLower());
        if (it == params.constEnd())
            throw TDbError(QStringLiteral("参数 :%1 没有赋值").arg(name));
        query.addBindValue(TSqlDialect::BindValue(it.value()));
    }
    if (!query.exec())
        throw TDbError(query.lastError().text());
}

TRecordSet::TRecordSet(TConnection *connection, QObject *parent)
    : QObject(parent), m_cnn(connection)
{
}

void TRecordSet::SetSQL(const QString &sql)
{
    Close();
    m_sql = sql;
}

void TRecordSet::SetParam(const QString &name, const QVariant &value)
{
    QString key = name.toLower();
    // The leading colon is dropped, so SetParam(":ID", v) and SetParam("id", v) set the same key.
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

void TRecordSet::Open()
{
    Close();
    if (!m_cnn)
        throw TDbError(QStringLiteral("没有数据库连接"));
    QSqlDatabase db = m_cnn->Database();
    QSqlQuery query(db);
    RunStatement(*m_cnn, query, m_sql, m_params);

    auto store = std::make_shared<TRowStore>();
    const QSqlRecord rec = query.record();
    const int cols = rec.count();
    store->fields.resize(size_t(cols));
    sqlite3_stmt *stmt = nullptr;
    if (m_cnn->Dialect().Engine() == TEngine::Sqlite) {
        const QVariant h = query.result()->handle();
        // The handle is used only when its type name is the raw SQLite statement pointer;
        // otherwise the kinds come from the Qt field types.
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    }
    for (int c = 0; c < cols; ++c) {
        TFieldDef &f = store->fields[size_t(c)];
        f.name = rec.fieldName(c);
        if (stmt) {
            const char *decl = sqlite3_column_decltype(stmt, c);
            // SQLite gives no declared type for expression columns, so those columns become
            // Unknown.
            f.kind = kindFromDeclType(QByteArray(decl ? decl : ""));
        } else {
            f.kind = kindFromMetaType(rec.field(c).metaType().id());
            if (f.kind == TFieldKind::Float && m_cnn->Dialect().IsPostgres()) {
                // numeric columns are the money columns
                const QSqlField field = rec.field(c);
                if (field.precision() > 0 && field.precision() != 53)
                    f.kind = TFieldKind::Currency;
            }
        }
        // With duplicate names, as a join can give, the name maps to the first such column; the
        // later ones are reachable only by index.
        if (!store->index.contains(f.name.toLower()))
            store->index.insert(f.name.toLower(), c);
    }
    while (query.next()) {
        for (int c = 0; c < cols; ++c)
            store->cells.push_back(normalise(query.value(c), store->fields[size_t(c)].kind));
        ++store->rowCount;
    }
    // A fetch error throws here; the record set stays closed, with no store, because Close ran at
    // the start.
    if (query.lastError().isValid())
        throw TDbError(query.lastError().text());
    m_store = std::move(store);
    m_active = true;
    m_row = -1;
    // The flags are set before AfterOpen, so its handlers see an open set with no current row;
    // moveTo then goes to the first row, or stays at -1 for an empty result, and emits AfterScroll
    // either way.
    m_eof = m_bof = true;
    emit AfterOpen();
    moveTo(m_store->rowCount > 0 ? 0 : -1);
}

void TRecordSet::Close()
{
    // Closing a set that is already closed does nothing and emits no AfterClose.
    if (!m_active)
        return;
    m_active = false;
    m_store.reset();
    m_row = -1;
    m_eof = m_bof = true;
    emit AfterClose();
}

int TRecordSet::ExecSQL()
{
    Close();
    if (!m_cnn)
        throw TDbError(QStringLiteral("没有数据库连接"));
    QSqlDatabase db = m_cnn->Database();
    QSqlQuery query(db);
    RunStatement(*m_cnn, query, m_sql, m_params);
    // The count is whatever the driver reports; Qt gives -1 when it cannot tell.
    return query.numRowsAffected();
}

int TRecordSet::FieldCount() const
{
    return m_store ? int(m_store->fields.size()) : 0;
}

QString TRecordSet::FieldName(int column) const
{
    return m_store && column >= 0 && column < FieldCount() ? m_store->fields[size_t(column)].name : QString();
}

TFieldKind TRecordSet::FieldKind(int column) const
{
    return m_store && column >= 0 && column < FieldCount() ? m_store->fields[size_t(column)].kind
                                                           : TFieldKind::Unknown;
}

int TRecordSet::FieldIndex(const QString &name) const
{
    return m_store ? m_store->FieldIndex(name) : -1;
}

QStringList TRecordSet::FieldNames() const
{
    QStringList names;
    for (int c = 0; c < FieldCount(); ++c)
        names << FieldName(c);
    return names;
}

int TRecordSet::RecordCount() const
{
    return m_store ? m_store->rowCount : 0;
}

void TRecordSet::moveTo(int row)
{
    m_row = row;
    // A row of -1 means no current row and sets both bof and eof; any other row clears both.
    m_bof = m_eof = (row < 0);
    emit AfterScroll();
}

bool TRecordSet::SetRecNo(int row)
{
    if (row < 0 || row >= RecordCount())
        return false;
    m_row = row;
    m_bof = m_eof = false;
    emit AfterScroll();
    return true;
}

void TRecordSet::First()
{
    moveTo(RecordCount() > 0 ? 0 : -1);
}

void TRecordSet::Last()
{
    // On an empty set this passes -1, which moveTo treats as no current row.
    moveTo(RecordCount() - 1);
}

void TRecordSet::Next()
{
    if (m_row + 1 < RecordCount()) {
        SetRecNo(m_row + 1);
    } else {
        // Moving past the last row keeps the current row, only raises eof and emits no
        // AfterScroll.
        m_eof = true;
    }
}

void TRecordSet::Prior()
{
    if (m_row > 0) {
        SetRecNo(m_row - 1);
    } else {
        m_bof = true;
    }
}

bool TRecordSet::Locate(const QString &field, const QVariant &value)
{
    const int col = FieldIndex(field);
    if (col < 0)
        return false;
    for (int r = 0; r < RecordCount(); ++r) {
        // A cell matches by QVariant equality or, failing that, by equal text, so Locate("id",
        // "7") finds an integer 7; the first matching row wins.
        if (m_store->Cell(r, col) == value
            || m_store->Cell(r, col).toString() == value.toString()) {
            SetRecNo(r);
            return true;
        }
    }
    return false;
}

QVariant TRecordSet::FieldValue(const QString &name) const
{
    return FieldValue(FieldIndex(name));
}

QVariant TRecordSet::FieldValue(int column) const
{
    return Value(m_row, column);
}

QVariant TRecordSet::Value(int row, int column) const
{
    // No result, or a row or column out of range, gives an invalid QVariant; before the first row
    // m_row is -1, so FieldValue returns one too.
    if (!m_store || row < 0 || row >= m_store->rowCount || column < 0 || column >= FieldCount())
        return {};
    return m_store->Cell(row, column);
}

QString TRecordSet::AsString(const QString &name) const
{
    const QVariant v = FieldValue(name);
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A value at midnight prints as yyyy-MM-dd only, so a date-only value never shows a
        // 00:00:00 time.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return v.toString();
}

QString TRecordSet::ValueText(const QVariant &value)
{
    // Null and invalid values both give an empty string.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::Double:
        // The value is printed with four decimals, then trailing zeros and a bare point are
        // trimmed: 12.5 becomes 12.5000 and then 12.5, and 100 becomes 100.0000 and then 100.
        return QString::number(value.toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    default:
        return value.toString();
    }
}
