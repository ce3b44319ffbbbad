#include "storage/RecordSet.h"

#include "storage/Connection.h"
#include "storage/DbError.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <sqlite3.h>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

TFieldKind kindFromDeclType(const QByteArray &decl)
{
    const QByteArray t = decl.toUpper();
    if (t.isEmpty())
        return TFieldKind::Unknown;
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

// Long text: a text type that declares no size.
bool memoFromDeclType(const QByteArray &decl)
{
    const QByteArray t = decl.trimmed().toUpper();
    return !t.contains('(')
        && (t == "TEXT" || t == "MEMO" || t == "LONGTEXT" || t == "NTEXT" || t == "CLOB" || t == "MEDIUMTEXT");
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

double roundMoney(double d)
{
    return std::round(d * 10000.0) / 10000.0;
}

// The value the record set hands out for a value read from the engine.
QVariant normalise(const QVariant &v, TFieldKind kind)
{
    if (v.isNull())
        return {};
    switch (kind) {
    case TFieldKind::DateTime:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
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
    case TFieldKind::Currency:
        // Money is exact to four decimals: round away the binary noise of the stored double.
        return roundMoney(v.toDouble());
    case TFieldKind::Integer:
        if (v.typeId() == QMetaType::LongLong) {
            const qlonglong x = v.toLongLong();
            if (x >= INT_MIN && x <= INT_MAX)
                return int(x);
        }
        return v;
    default:
        return v;
    }
}

qint64 stampOf(const QDate &date, const QTime &time)
{
    return date.toJulianDay() * kMsecsPerDay + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

QDateTime dateTimeOf(qint64 stamp)
{
    qint64 day = stamp / kMsecsPerDay;
    qint64 ms = stamp % kMsecsPerDay;
    if (ms < 0) {
        ms += kMsecsPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// "yyyy-MM-dd", optionally followed by " hh:mm[:ss[.zzz]]" (or 'T' in place of the blank).
bool parseStamp(const char16_t *p, qsizetype n, qint64 *out)
{
    auto num = [p](qsizetype at, int len, int *v) {
        int x = 0;
        for (int i = 0; i < len; ++i) {
            const char16_t c = p[at + i];
            if (c < u'0' || c > u'9')
                return false;
            x = x * 10 + (c - u'0');
        }
        *v = x;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (n < 10 || p[4] != u'-' || p[7] != u'-' || !num(0, 4, &y) || !num(5, 2, &mo) || !num(8, 2, &d))
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    if (n > 10) {
        if ((p[10] != u' ' && p[10] != u'T') || n < 16 || p[13] != u':' || !num(11, 2, &h) || !num(14, 2, &mi))
            return false;
        qsizetype at = 16;
        if (n > at) {
            if (p[at] != u':' || n < at + 3 || !num(at + 1, 2, &s))
                return false;
            at += 3;
            if (n > at) {
                if (p[at] != u'.' || n < at + 2)
                    return false;
                int frac = 0, digits = 0;
                for (qsizetype i = at + 1; i < n; ++i) {
                    if (p[i] < u'0' || p[i] > u'9')
                        return false;
                    if (digits < 3) {
                        frac = frac * 10 + (p[i] - u'0');
                        ++digits;
                    }
                }
                while (digits++ < 3)
                    frac *= 10;
                ms = frac;
            }
        }
    }
    const QTime time(h, mi, s, ms);
    if (!time.isValid())
        return false;
    *out = stampOf(date, time);
    return true;
}

// Unicode code point order of UTF-16 text: surrogate pairs sort after U+E000..U+FFFF.
inline quint32 codePointRank(char16_t u)
{
    if (u < 0xD800)
        return u;
    return u >= 0xE000 ? quint32(u) - 0x800 : quint32(u) + 0x2000;
}

int compareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return codePointRank(pa[i]) < codePointRank(pb[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int variantClass(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return 1;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return 2;
    case QMetaType::QByteArray:
        return 4;
    default:
        return 3;
    }
}

int compareVariant(const QVariant &a, const QVariant &b)
{
    const int ca = variantClass(a);
    const int cb = variantClass(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1: {
        const bool integral = a.typeId() != QMetaType::Double && a.typeId() != QMetaType::Float
            && b.typeId() != QMetaType::Double && b.typeId() != QMetaType::Float;
        if (integral) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 4: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        return compareText(a.toString(), b.toString());
    }
}

// An order-preserving integer for a double.
qint64 realKey(double d)
{
    if (std::isnan(d))
        return TColumnData::kNullInt;
    d += 0.0;   // -0 becomes +0
    qint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits < 0 ? bits ^ std::numeric_limits<qint64>::max() : bits;
}

QVariant cellOf(const TColumnData &c, int row)
{
    const size_t r = size_t(row);
    switch (c.storage) {
    case TColumnData::Storage::Int: {
        const qint64 v = c.ints[r];
        if (v == TColumnData::kNullInt)
            return {};
        if (v >= INT_MIN && v <= INT_MAX)
            return int(v);
        return qlonglong(v);
    }
    case TColumnData::Storage::Real: {
        const double v = c.reals[r];
        return std::isnan(v) ? QVariant() : QVariant(v);
    }
    case TColumnData::Storage::Bool: {
        const qint8 v = c.bools[r];
        return v < 0 ? QVariant() : QVariant(v != 0);
    }
    case TColumnData::Storage::Date: {
        const qint64 v = c.ints[r];
        return v == TColumnData::kNullInt ? QVariant() : QVariant(dateTimeOf(v));
    }
    case TColumnData::Storage::Text: {
        const quint32 id = c.ids[r];
        if (id == 0)
            return {};
        const quint32 from = c.starts[id - 1];
        return QString(reinterpret_cast<const QChar *>(c.chars.data() + from), qsizetype(c.starts[id] - from));
    }
    case TColumnData::Storage::Variant:
        return c.vars[r];
    }
    return {};
}

// Fills one column while the rows are read.
class TColumnBuilder
{
public:
    TColumnBuilder(TColumnData &column, TFieldKind kind) : c(column)
    {
        c.kind = kind;
        switch (kind) {
        case TFieldKind::Integer:
            c.storage = TColumnData::Storage::Int;
            break;
        case TFieldKind::Float:
        case TFieldKind::Currency:
            c.storage = TColumnData::Storage::Real;
            break;
        case TFieldKind::Boolean:
            c.storage = TColumnData::Storage::Bool;
            break;
        case TFieldKind::DateTime:
            c.storage = TColumnData::Storage::Date;
            break;
        case TFieldKind::Text:
            c.storage = TColumnData::Storage::Text;
            c.starts.push_back(0);
            m_slots.assign(1024, 0);
            break;
        default:
            c.storage = TColumnData::Storage::Variant;
            break;
        }
    }

    void Null()
    {
        switch (c.storage) {
        case TColumnData::Storage::Int:
        case TColumnData::Storage::Date:
            c.ints.push_back(TColumnData::kNullInt);
            break;
        case TColumnData::Storage::Real:
            c.reals.push_back(std::numeric_limits<double>::quiet_NaN());
            break;
        case TColumnData::Storage::Bool:
            c.bools.push_back(-1);
            break;
        case TColumnData::Storage::Text:
            pushId(0);
            break;
        case TColumnData::Storage::Variant:
            c.vars.emplace_back();
            break;
        }
    }

    void Int(qint64 v)
    {
        switch (c.storage) {
        case TColumnData::Storage::Int:
            c.ints.push_back(v == TColumnData::kNullInt ? v + 1 : v);
            break;
        case TColumnData::Storage::Real:
            Real(double(v));
            break;
        case TColumnData::Storage::Bool:
            c.bools.push_back(v != 0 ? 1 : 0);
            break;
        default:
            Variant(QVariant(qlonglong(v)));
            break;
        }
    }

    void Real(double v)
    {
        switch (c.storage) {
        case TColumnData::Storage::Real:
            if (std::isnan(v))
                Variant(QVariant(v));
            else
                c.reals.push_back(c.kind == TFieldKind::Currency ? roundMoney(v) : v);
            break;
        case TColumnData::Storage::Bool:
            c.bools.push_back(v != 0 ? 1 : 0);
            break;
        default:
            Variant(QVariant(v));
            break;
        }
    }

    void Bool(bool v)
    {
        switch (c.storage) {
        case TColumnData::Storage::Bool:
            c.bools.push_back(v ? 1 : 0);
            break;
        case TColumnData::Storage::Int:
            c.ints.push_back(v ? 1 : 0);
            break;
        case TColumnData::Storage::Real:
            c.reals.push_back(v ? 1.0 : 0.0);
            break;
        default:
            Variant(QVariant(v));
            break;
        }
    }

    void Text(const char16_t *p, qsizetype n)
    {
        switch (c.storage) {
        case TColumnData::Storage::Text:
            pushId(textId(p, n));
            break;
        case TColumnData::Storage::Date: {
            qint64 stamp;
            if (parseStamp(p, n, &stamp))
                c.ints.push_back(stamp);
            else
                Variant(QVariant(QString(reinterpret_cast<const QChar *>(p), n)));
            break;
        }
        case TColumnData::Storage::Bool:
            c.bools.push_back(QVariant(QString(reinterpret_cast<const QChar *>(p), n)).toBool() ? 1 : 0);
            break;
        case TColumnData::Storage::Real:
            if (c.kind == TFieldKind::Currency) {
                c.reals.push_back(roundMoney(QString(reinterpret_cast<const QChar *>(p), n).toDouble()));
                break;
            }
            Variant(QVariant(QString(reinterpret_cast<const QChar *>(p), n)));
            break;
        default:
            Variant(QVariant(QString(reinterpret_cast<const QChar *>(p), n)));
            break;
        }
    }

    void DateTime(qint64 stamp)
    {
        if (c.storage == TColumnData::Storage::Date && stamp != TColumnData::kNullInt)
            c.ints.push_back(stamp);
        else
            Variant(QVariant(dateTimeOf(stamp)));
    }

    // Any value; also the way into a column whose values do not fit its kind.
    void Variant(const QVariant &v)
    {
        if (v.isNull() || !v.isValid()) {
            Null();
            return;
        }
        if (c.storage != TColumnData::Storage::Variant) {
            switch (v.typeId()) {
            case QMetaType::Bool:
                return Bool(v.toBool());
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                if (c.storage != TColumnData::Storage::Text && c.storage != TColumnData::Storage::Date)
                    return Int(v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                if (c.storage == TColumnData::Storage::Real || c.storage == TColumnData::Storage::Bool) {
                    if (!std::isnan(v.toDouble()))
                        return Real(v.toDouble());
                }
                break;
            case QMetaType::QString:
                if (c.storage != TColumnData::Storage::Int) {
                    const QString s = v.toString();
                    return Text(reinterpret_cast<const char16_t *>(s.utf16()), s.size());
                }
                break;
            case QMetaType::QDateTime:
                if (c.storage == TColumnData::Storage::Date) {
                    const QDateTime dt = v.toDateTime();
                    return DateTime(stampOf(dt.date(), dt.time()));
                }
                break;
            case QMetaType::QDate:
                if (c.storage == TColumnData::Storage::Date)
                    return DateTime(stampOf(v.toDate(), QTime(0, 0)));
                break;
            default:
                break;
            }
            toVariantStorage();
        }
        c.vars.push_back(normalise(v, c.kind));
    }

    void Finish()
    {
        m_slots = {};
        m_hashes = {};
        c.ints.shrink_to_fit();
        c.reals.shrink_to_fit();
        c.bools.shrink_to_fit();
        c.ids.shrink_to_fit();
        c.starts.shrink_to_fit();
        c.chars.shrink_to_fit();
        c.vars.shrink_to_fit();
    }

private:
    void pushId(quint32 id)
    {
        c.ids.push_back(id);
        // Columns of (nearly) unique texts are not worth looking up: stop after a sample.
        if (m_dedupe && (c.ids.size() == 1024 || c.ids.size() == 8192)
            && c.starts.size() - 1 > c.ids.size() / 2) {
            m_dedupe = false;
            m_slots = {};
            m_hashes = {};
        }
    }

    static quint32 hashOf(const char16_t *p, qsizetype n)
    {
        quint32 h = 2166136261u;
        for (qsizetype i = 0; i < n; ++i)
            h = (h ^ p[i]) * 16777619u;
        return h ? h : 1;
    }

    quint32 addEntry(const char16_t *p, qsizetype n)
    {
        c.chars.insert(c.chars.end(), p, p + n);
        if (c.chars.size() > std::numeric_limits<quint32>::max())
            throw TDbError(QStringLiteral("结果集太大"));
        c.starts.push_back(quint32(c.chars.size()));
        return quint32(c.starts.size() - 1);   // 1 + index of the new entry
    }

    quint32 textId(const char16_t *p, qsizetype n)
    {
        if (!m_dedupe)
            return addEntry(p, n);
        const quint32 h = hashOf(p, n);
        size_t mask = m_slots.size() - 1;
        size_t at = h & mask;
        while (const quint32 id = m_slots[at]) {
            if (m_hashes[id - 1] == h) {
                const quint32 from = c.starts[id - 1];
                if (qsizetype(c.starts[id] - from) == n
                    && std::memcmp(c.chars.data() + from, p, size_t(n) * sizeof(char16_t)) == 0)
                    return id;
            }
            at = (at + 1) & mask;
        }
        const quint32 id = addEntry(p, n);
        m_hashes.push_back(h);
        m_slots[at] = id;
        if (m_hashes.size() * 2 > m_slots.size()) {
            m_slots.assign(m_slots.size() * 2, 0);
            mask = m_slots.size() - 1;
            for (quint32 e = 0; e < m_hashes.size(); ++e) {
                size_t s = m_hashes[e] & mask;
                while (m_slots[s])
                    s = (s + 1) & mask;
                m_slots[s] = e + 1;
            }
        }
        return id;
    }

    void toVariantStorage()
    {
        const int rows = int(c.storage == TColumnData::Storage::Text ? c.ids.size()
                             : c.storage == TColumnData::Storage::Real ? c.reals.size()
                             : c.storage == TColumnData::Storage::Bool ? c.bools.size()
                                                                        : c.ints.size());
        std::vector<QVariant> vars;
        vars.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r)
            vars.push_back(cellOf(c, r));
        c.ints = {};
        c.reals = {};
        c.bools = {};
        c.ids = {};
        c.starts = {};
        c.chars = {};
        m_slots = {};
        m_hashes = {};
        m_dedupe = false;
        c.vars = std::move(vars);
        c.storage = TColumnData::Storage::Variant;
    }

    TColumnData &c;
    bool m_dedupe = true;
    std::vector<quint32> m_slots;    // open addressing: 0 empty, else text id
    std::vector<quint32> m_hashes;   // per dictionary entry
};

sqlite3 *sqliteHandle(QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

QString sqliteError(sqlite3 *h)
{
    return QString::fromUtf8(sqlite3_errmsg(h));
}

// Reads the rows straight from the SQLite library into the store: no variant per value.
void loadSqlite(sqlite3 *h, const TParsedStatement &parsed, const QHash<QString, QVariant> &params,
                bool emptyResult, TRowStore &store)
{
    sqlite3_stmt *stmt = nullptr;
    const QString &sql = parsed.sql;
    if (sqlite3_prepare16_v2(h, sql.utf16(), int(sql.size() * 2), &stmt, nullptr) != SQLITE_OK) {
        const QString why = sqliteError(h);
        sqlite3_finalize(stmt);
        throw TDbError(why);
    }
    struct TFinalize
    {
        sqlite3_stmt *s;
        ~TFinalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    if (!stmt)
        throw TDbError(QStringLiteral("语句为空"));

    for (int i = 0; i < parsed.paramNames.size(); ++i) {
        const QString &name = parsed.paramNames.at(i);
        const auto it = params.constFind(name.toLower());
        if (it == params.constEnd())
            throw TDbError(QStringLiteral("参数 :%1 没有赋值").arg(name));
        const QVariant v = TSqlDialect::BindValue(it.value());
        int rc;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString s = v.toString();
                rc = sqlite3_bind_text16(stmt, i + 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw TDbError(sqliteError(h));
    }

    const int cols = sqlite3_column_count(stmt);
    store.fields.resize(size_t(cols));
    store.columns.resize(size_t(cols));
    std::vector<TColumnBuilder> builders;
    builders.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        TFieldDef &f = store.fields[size_t(c)];
        QString name = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(stmt, c)));
        name.remove(QLatin1Char('"'));
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        f.name = dot < 0 ? name : name.mid(dot + 1);
        const char *decl = sqlite3_column_decltype(stmt, c);
        const QByteArray declType(decl ? decl : "");
        f.kind = kindFromDeclType(declType);
        f.memo = f.kind == TFieldKind::Text && memoFromDeclType(declType);
        builders.emplace_back(store.columns[size_t(c)], f.kind);
    }
    if (!emptyResult) {
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throw TDbError(sqliteError(h));
            for (int c = 0; c < cols; ++c) {
                TColumnBuilder &b = builders[size_t(c)];
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL:
                    b.Null();
                    break;
                case SQLITE_INTEGER:
                    b.Int(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    b.Real(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT: {
                    const auto *p = static_cast<const char16_t *>(sqlite3_column_text16(stmt, c));
                    const int bytes = sqlite3_column_bytes16(stmt, c);
                    b.Text(p ? p : u"", bytes / 2);
                    break;
                }
                default: {
                    const char *p = static_cast<const char *>(sqlite3_column_blob(stmt, c));
                    const int bytes = sqlite3_column_bytes(stmt, c);
                    b.Variant(QByteArray(p, bytes));
                    break;
                }
                }
            }
            ++store.rowCount;
        }
    }
    for (TColumnBuilder &b : builders)
        b.Finish();
}

// Any other engine: through the driver's query.
void loadQuery(TConnection &cnn, const QString &sql, const QHash<QString, QVariant> &params, bool emptyResult,
               TRowStore &store)
{
    QSqlDatabase db = cnn.Database();
    QSqlQuery query(db);
    RunStatement(cnn, query, sql, params);
    const QSqlRecord rec = query.record();
    const int cols = rec.count();
    store.fields.resize(size_t(cols));
    store.columns.resize(size_t(cols));
    std::vector<TColumnBuilder> builders;
    builders.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        TFieldDef &f = store.fields[size_t(c)];
        const QSqlField field = rec.field(c);
        f.name = rec.fieldName(c);
        f.kind = kindFromMetaType(field.metaType().id());
        if (f.kind == TFieldKind::Float && cnn.Dialect().IsPostgres()) {
            // numeric columns are the money columns
            if (field.precision() > 0 && field.precision() != 53)
                f.kind = TFieldKind::Currency;
        }
        f.memo = f.kind == TFieldKind::Text && field.length() < 0;
        builders.emplace_back(store.columns[size_t(c)], f.kind);
    }
    if (!emptyResult) {
        while (query.next()) {
            for (int c = 0; c < cols; ++c)
                builders[size_t(c)].Variant(query.value(c));
            ++store.rowCount;
        }
        if (query.lastError().isValid())
            throw TDbError(query.lastError().text());
    }
    for (TColumnBuilder &b : builders)
        b.Finish();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TRowStore

QVariant TRowStore::Cell(int row, int col) const
{
    return cellOf(columns[size_t(col)], row);
}

bool TRowStore::IsNull(int row, int col) const
{
    const TColumnData &c = columns[size_t(col)];
    const size_t r = size_t(row);
    switch (c.storage) {
    case TColumnData::Storage::Int:
    case TColumnData::Storage::Date:
        return c.ints[r] == TColumnData::kNullInt;
    case TColumnData::Storage::Real:
        return std::isnan(c.reals[r]);
    case TColumnData::Storage::Bool:
        return c.bools[r] < 0;
    case TColumnData::Storage::Text:
        return c.ids[r] == 0;
    case TColumnData::Storage::Variant:
        return c.vars[r].isNull();
    }
    return true;
}

QStringView TRowStore::Text(int row, int col) const
{
    const TColumnData &c = columns[size_t(col)];
    if (c.storage != TColumnData::Storage::Text)
        return {};
    const quint32 id = c.ids[size_t(row)];
    if (id == 0)
        return {};
    const quint32 from = c.starts[id - 1];
    return QStringView(c.chars.data() + from, qsizetype(c.starts[id] - from));
}

size_t TRowStore::MemoryUsage() const
{
    size_t bytes = 0;
    for (const TColumnData &c : columns) {
        bytes += c.ints.capacity() * sizeof(qint64) + c.reals.capacity() * sizeof(double)
            + c.bools.capacity() + c.ids.capacity() * sizeof(quint32) + c.starts.capacity() * sizeof(quint32)
            + c.chars.capacity() * sizeof(char16_t) + c.vars.capacity() * sizeof(QVariant);
        for (const QVariant &v : c.vars) {
            if (v.typeId() == QMetaType::QString)
                bytes += size_t(v.toString().capacity()) * 2 + 24;
            else if (v.typeId() == QMetaType::QByteArray)
                bytes += size_t(v.toByteArray().capacity()) + 24;
        }
    }
    for (const auto &keys : m_sortKeys)
        if (keys)
            bytes += keys->capacity() * sizeof(qint64);
    return bytes;
}

const std::vector<qint64> &TRowStore::SortKeys(int col) const
{
    if (m_sortKeys.size() < columns.size())
        m_sortKeys.resize(columns.size());
    auto &slot = m_sortKeys[size_t(col)];
    if (slot)
        return *slot;
    auto keys = std::make_shared<std::vector<qint64>>(size_t(rowCount));
    const TColumnData &c = columns[size_t(col)];
    switch (c.storage) {
    case TColumnData::Storage::Int:
    case TColumnData::Storage::Date:
        std::copy(c.ints.begin(), c.ints.end(), keys->begin());
        break;
    case TColumnData::Storage::Real:
        for (int r = 0; r < rowCount; ++r)
            (*keys)[size_t(r)] = realKey(c.reals[size_t(r)]);
        break;
    case TColumnData::Storage::Bool:
        for (int r = 0; r < rowCount; ++r)
            (*keys)[size_t(r)] = c.bools[size_t(r)] < 0 ? TColumnData::kNullInt : c.bools[size_t(r)];
        break;
    case TColumnData::Storage::Text: {
        // Rank the dictionary once; rows take the rank of their text.
        const quint32 entries = quint32(c.starts.size() - 1);
        auto entryText = [&c](quint32 e) {
            return QStringView(c.chars.data() + c.starts[e], qsizetype(c.starts[e + 1] - c.starts[e]));
        };
        std::vector<quint32> order(entries);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](quint32 a, quint32 b) { return compareText(entryText(a), entryText(b)) < 0; });
        std::vector<qint64> rank(entries);
        qint64 next = 0;
        for (quint32 i = 0; i < entries; ++i) {
            if (i == 0 || compareText(entryText(order[i - 1]), entryText(order[i])) != 0)
                ++next;
            rank[order[i]] = next;
        }
        for (int r = 0; r < rowCount; ++r) {
            const quint32 id = c.ids[size_t(r)];
            (*keys)[size_t(r)] = id == 0 ? TColumnData::kNullInt : rank[id - 1];
        }
        break;
    }
    case TColumnData::Storage::Variant: {
        std::vector<int> order(static_cast<size_t>(rowCount));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return compareVariant(c.vars[size_t(a)], c.vars[size_t(b)]) < 0; });
        qint64 next = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const QVariant &v = c.vars[size_t(order[i])];
            if (i > 0 && compareVariant(c.vars[size_t(order[i - 1])], v) != 0)
                ++next;
            (*keys)[size_t(order[i])] = variantClass(v) == 0 ? TColumnData::kNullInt : next + 1;
        }
        break;
    }
    }
    slot = std::move(keys);
    return *slot;
}

// ---------------------------------------------------------------------------------------------

void RunStatement(TConnection &cnn, QSqlQuery &query, const QString &sql,
                  const QHash<QString, QVariant> &params)
{
    cnn.BeforeStatement();
    const TParsedStatement parsed = ParseParameters(cnn.Dialect().Translate(sql));
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (parsed.paramNames.isEmpty()) {
        if (!query.exec(parsed.sql))
            throw TDbError(query.lastError().text());
        return;
    }
    if (!query.prepare(parsed.sql))
        throw TDbError(query.lastError().text());
    for (const QString &name : parsed.paramNames) {
        const auto it = params.constFind(name.toLower());
        if (it == params.constEnd())
            throw TDbError(QStringLiteral("参数 :%1 没有赋值").arg(name));
        query.addBindValue(TSqlDialect::BindValue(it.value()));
    }
    if (!query.exec())
        throw TDbError(query.lastError().text());
}

// ---------------------------------------------------------------------------------------------
// TRecordSet

TRecordSet::TRecordSet(TConnection *connection, QObject *parent)
    : QObject(parent), m_cnn(connection)
{
}

TRecordSet::~TRecordSet() = default;

void TRecordSet::SetSQL(const QString &sql)
{
    Close();
    m_sql = sql;
}

void TRecordSet::SetParam(const QString &name, const QVariant &value)
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

QVariant TRecordSet::Param(const QString &name) const
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    return m_params.value(key);
}

bool TRecordSet::masterHasRow() const
{
    return m_master && m_master->Active() && m_master->RecNo() >= 0;
}

std::shared_ptr<TRowStore> TRecordSet::load(bool emptyResult)
{
    if (!m_cnn)
        throw TDbError(QStringLiteral("没有数据库连接"));
    auto store = std::make_shared<TRowStore>();
    QSqlDatabase db = m_cnn->Database();
    sqlite3 *h = m_cnn->Dialect().Engine() == TEngine::Sqlite ? sqliteHandle(db) : nullptr;
    if (h) {
        m_cnn->BeforeStatement();
        loadSqlite(h, ParseParameters(m_cnn->Dialect().Translate(m_sql)), m_params, emptyResult, *store);
    } else {
        loadQuery(*m_cnn, m_sql, m_params, emptyResult, *store);
    }
    for (int c = 0; c < int(store->fields.size()); ++c) {
        const QString key = store->fields[size_t(c)].name.toLower();
        if (!store->index.contains(key))
            store->index.insert(key, c);
    }
    return store;
}

void TRecordSet::Open()
{
    Close();
    bool empty = false;
    if (m_master) {
        empty = !masterHasRow();
        SetParam(m_masterParam, empty ? QVariant() : m_master->FieldValue(m_masterField));
    }
    m_store = load(empty);
    m_active = true;
    m_row = -1;
    m_eof = m_bof = true;
    rebuildOrder();
    rebuildView();
    emit AfterOpen();
    moveTo(RecordCount() > 0 ? 0 : -1);
}

void TRecordSet::Requery()
{
    const int keyCol = FieldIndex(m_keyField);
    const QVariant key = m_active && m_row >= 0 && keyCol >= 0 ? FieldValue(keyCol) : QVariant();
    const int oldRow = m_active ? m_row : 0;
    bool empty = false;
    if (m_master) {
        empty = !masterHasRow();
        SetParam(m_masterParam, empty ? QVariant() : m_master->FieldValue(m_masterField));
    }
    std::shared_ptr<const TRowStore> store = load(empty);
    m_store = std::move(store);
    m_active = true;
    rebuildOrder();
    rebuildView();
    const int count = RecordCount();
    int row = key.isValid() ? RowOf(m_keyField, key) : -1;
    if (row < 0)
        row = count == 0 ? -1 : std::clamp(oldRow, 0, count - 1);
    m_row = -1;
    emit AfterOpen();
    moveTo(row);
}

void TRecordSet::Close()
{
    if (!m_active)
        return;
    m_active = false;
    m_store.reset();
    m_order.reset();
    m_view.reset();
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

bool TRecordSet::IsMemo(int column) const
{
    return m_store && column >= 0 && column < FieldCount() && m_store->fields[size_t(column)].memo;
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
    if (!m_store)
        return 0;
    if (m_view)
        return int(m_view->size());
    return m_store->rowCount;
}

int TRecordSet::StoreRow(int row) const
{
    if (!m_store || row < 0 || row >= RecordCount())
        return -1;
    if (m_view)
        return (*m_view)[size_t(row)];
    if (m_order)
        return (*m_order)[size_t(row)];
    return row;
}

int TRecordSet::visibleRowOf(int storeRow) const
{
    if (!m_store || storeRow < 0)
        return -1;
    const std::vector<int> *rows = m_view ? m_view.get() : m_order.get();
    if (!rows)
        return storeRow < m_store->rowCount ? storeRow : -1;
    const auto it = std::find(rows->begin(), rows->end(), storeRow);
    return it == rows->end() ? -1 : int(it - rows->begin());
}

void TRecordSet::moveTo(int row)
{
    m_row = row;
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
    moveTo(RecordCount() - 1);
}

void TRecordSet::Next()
{
    if (m_row + 1 < RecordCount()) {
        SetRecNo(m_row + 1);
    } else {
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

int TRecordSet::RowOf(const QString &field, const QVariant &value) const
{
    const int col = FieldIndex(field);
    if (col < 0)
        return -1;
    const int count = RecordCount();
    const TColumnData &c = m_store->columns[size_t(col)];
    if (c.storage == TColumnData::Storage::Text && value.isValid()
        && (value.typeId() == QMetaType::QString || variantClass(value) == 1)) {
        // Texts compare without making a copy of every cell; a null cell equals empty text.
        const QString target = value.toString();
        for (int r = 0; r < count; ++r) {
            const QStringView t = m_store->Text(StoreRow(r), col);
            if (t.size() == target.size() && t == QStringView(target))
                return r;
        }
        return -1;
    }
    const QString valueText = ValueText(value);
    for (int r = 0; r < count; ++r) {
        const QVariant cell = m_store->Cell(StoreRow(r), col);
        if (cell == value || cell.toString() == value.toString()
            || (!cell.isNull() && !value.isNull() && ValueText(cell) == valueText))
            return r;
    }
    return -1;
}

bool TRecordSet::Locate(const QString &field, const QVariant &value)
{
    const int row = RowOf(field, value);
    if (row < 0)
        return false;
    SetRecNo(row);
    return true;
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
    if (!m_store || column < 0 || column >= FieldCount())
        return {};
    const int storeRow = StoreRow(row);
    if (storeRow < 0)
        return {};
    return m_store->Cell(storeRow, column);
}

QVariant TRecordSet::Value(int row, const QString &field) const
{
    return Value(row, FieldIndex(field));
}

QString TRecordSet::AsString(const QString &name) const
{
    const QVariant v = FieldValue(name);
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return v.toString();
}

QString TRecordSet::ValueText(const QVariant &value, TFieldKind kind)
{
    if (kind != TFieldKind::Currency || value.isNull())
        return ValueText(value);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return ValueText(value);
    QString text = QString::number(number, 'f', 4);
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}

QString TRecordSet::ValueText(const QVariant &value)
{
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
    case QMetaType::Double: {
        QString text = QString::number(value.toDouble(), 'f', 4);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
            --end;
        text.truncate(end);
        return text;
    }
    default:
        return value.toString();
    }
}

// ---------------------------------------------------------------------------------------------
// Views: clone, filter, sort

void TRecordSet::Clone(const TRecordSet &source)
{
    if (&source == this)
        return;
    Close();
    m_cnn = source.m_cnn;
    m_sql = source.m_sql;
    m_params = source.m_params;
    m_keyField = source.m_keyField;
    m_filter = source.m_filter;
    m_filtered = source.m_filtered;
    m_sortText = source.m_sortText;
    m_sortKeys = source.m_sortKeys;
    if (!source.m_active)
        return;
    m_store = source.m_store;
    m_order = source.m_order;
    m_view = source.m_view;
    m_active = true;
    m_row = -1;
    emit AfterOpen();
    moveTo(source.m_row < RecordCount() ? source.m_row : -1);
}

void TRecordSet::rebuildOrder()
{
    m_order.reset();
    if (!m_store || m_sortKeys.empty())
        return;
    struct TKey
    {
        const std::vector<qint64> *keys;
        bool descending;
    };
    std::vector<TKey> keys;
    for (const TSortKey &k : m_sortKeys) {
        const int col = m_store->FieldIndex(k.field);
        if (col >= 0)
            keys.push_back({&m_store->SortKeys(col), k.descending});
    }
    if (keys.empty())
        return;
    auto order = std::make_shared<std::vector<int>>(size_t(m_store->rowCount));
    std::iota(order->begin(), order->end(), 0);
    if (keys.size() == 1) {
        const std::vector<qint64> &k = *keys.front().keys;
        if (keys.front().descending)
            std::stable_sort(order->begin(), order->end(), [&k](int a, int b) { return k[size_t(a)] > k[size_t(b)]; });
        else
            std::stable_sort(order->begin(), order->end(), [&k](int a, int b) { return k[size_t(a)] < k[size_t(b)]; });
    } else {
        std::stable_sort(order->begin(), order->end(), [&keys](int a, int b) {
            for (const TKey &key : keys) {
                const qint64 x = (*key.keys)[size_t(a)];
                const qint64 y = (*key.keys)[size_t(b)];
                if (x != y)
                    return key.descending ? x > y : x < y;
            }
            return false;
        });
    }
    m_order = std::move(order);
}

void TRecordSet::rebuildView()
{
    m_view.reset();
    if (!m_store || !m_filtered || !m_filter)
        return;
    auto view = std::make_shared<std::vector<int>>();
    const TRowStore &store = *m_store;
    view->reserve(size_t(store.rowCount));
    if (m_order) {
        for (int r : *m_order)
            if (m_filter(store, r))
                view->push_back(r);
    } else {
        for (int r = 0; r < store.rowCount; ++r)
            if (m_filter(store, r))
                view->push_back(r);
    }
    view->shrink_to_fit();
    m_view = std::move(view);
}

void TRecordSet::applyViewChange(int keepStoreRow)
{
    int row = visibleRowOf(keepStoreRow);
    if (row < 0)
        row = RecordCount() > 0 ? 0 : -1;
    m_row = row;
    emit RowsChanged();
    moveTo(row);
}

void TRecordSet::SetFilter(TRowFilter filter)
{
    m_filter = std::move(filter);
    if (!m_active || !m_filtered)
        return;
    const int keep = StoreRow(m_row);
    rebuildView();
    applyViewChange(keep);
}

void TRecordSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (!m_active || !m_filter)
        return;
    const int keep = StoreRow(m_row);
    rebuildView();
    applyViewChange(keep);
}

TRecordSet::TRowFilter TRecordSet::FieldEquals(const QString &field, const QVariant &value)
{
    struct TState
    {
        const TRowStore *store = nullptr;
        int col = -1;
    };
    const QString valueText = value.toString();
    return [field, value, valueText, state = TState()](const TRowStore &store, int row) mutable {
        if (state.store != &store) {
            state.store = &store;
            state.col = store.FieldIndex(field);
        }
        if (state.col < 0)
            return false;
        const TColumnData &c = store.columns[size_t(state.col)];
        if (c.storage == TColumnData::Storage::Text)
            return !value.isNull() && store.Text(row, state.col) == QStringView(valueText)
                && !store.IsNull(row, state.col);
        const QVariant cell = store.Cell(row, state.col);
        if (cell.isNull() || value.isNull())
            return cell.isNull() && value.isNull();
        return cell == value || cell.toString() == valueText;
    };
}

std::vector<TRecordSet::TSortKey> TRecordSet::parseSort(const QString &sort)
{
    std::vector<TSortKey> keys;
    const QStringList parts = sort.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.size() > 2)
            throw TDbError(QStringLiteral("排序条件“%1”无法识别").arg(part.trimmed()));
        TSortKey key;
        key.field = words.at(0);
        if (key.field.startsWith(QLatin1Char('[')) && key.field.endsWith(QLatin1Char(']')))
            key.field = key.field.mid(1, key.field.size() - 2);
        if (words.size() == 2) {
            const QString dir = words.at(1).toUpper();
            if (dir == QLatin1String("DESC"))
                key.descending = true;
            else if (dir != QLatin1String("ASC"))
                throw TDbError(QStringLiteral("排序条件“%1”无法识别").arg(part.trimmed()));
        }
        keys.push_back(key);
    }
    return keys;
}

void TRecordSet::SetSort(const QString &sort)
{
    std::vector<TSortKey> keys = parseSort(sort);
    if (m_active) {
        for (const TSortKey &k : keys) {
            if (FieldIndex(k.field) < 0)
                throw TDbError(QStringLiteral("没有字段“%1”，无法排序").arg(k.field));
        }
    }
    m_sortText = sort.trimmed();
    m_sortKeys = std::move(keys);
    if (!m_active)
        return;
    const int keep = StoreRow(m_row);
    rebuildOrder();
    rebuildView();
    applyViewChange(keep);
}

// ---------------------------------------------------------------------------------------------
// Master-detail

void TRecordSet::SetMasterSource(TRecordSet *master, const QString &masterField, const QString &paramName)
{
    disconnect(m_masterScroll);
    disconnect(m_masterClose);
    if (master == this)
        master = nullptr;
    m_master = master;
    m_masterField = masterField;
    m_masterParam = paramName;
    if (!master)
        return;
    m_masterScroll = connect(master, &TRecordSet::AfterScroll, this, &TRecordSet::masterMoved);
    m_masterClose = connect(master, &TRecordSet::AfterClose, this, &TRecordSet::masterMoved);
    masterMoved();
}

void TRecordSet::masterMoved()
{
    if (!m_active)
        return;
    // Runs inside the master's move, often a grid's event: the error must not leave it.
    try {
        Open();
    } catch (const TDbError &e) {
        Close();
        emit OpenFailed(e.Message());
    }
}
