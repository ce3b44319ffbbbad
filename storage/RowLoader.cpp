/*
 * Loads query results column by column into a TRowStore. Each column's TColumnBuilder keeps typed
 * vectors for its kind; text goes into a shared character buffer with ids, and lookups for
 * repeated texts stop when they do not pay off. A column falls back to per-cell QVariant storage
 * once a value does not fit its kind. SQLite results are read straight from the library, while
 * other engines go through QSqlQuery. For PostgreSQL, each fetched row is read from the client
 * library's result when its column still keeps its typed form. RunStatement prepares and binds the
 * driver query that this path uses.
 */
#include "storage/RowLoader.h"
#include "storage/RowValues.h"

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
#include <charconv>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <numeric>
#include <sqlite3.h>
using namespace RowValues;

namespace {

// Fills one column while the rows are read.
class TColumnBuilder
{
public:
    // Chooses the column's storage from its kind. Text storage starts its offsets with 0, so entry
    // k spans chars[starts[k]..starts[k+1]), and it starts a 1024-slot lookup table.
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

    // Every storage has a null marker: kNullInt for Int and Date, NaN for Real, -1 for Bool, id 0
    // for Text, and an empty QVariant for Variant.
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
            // A real value equal to the null marker is stored one higher, so it is not read back
            // as null.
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
            // NaN is the null marker in reals, so a real NaN is sent to Variant. There it fits no
            // typed path and turns the whole column into variant storage.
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
            // Text ids are 1-based dictionary entries, with 0 kept for null.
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
            // Currency text is parsed to a number and rounded like other money values.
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
        // Null or invalid values become the column's null marker instead of forcing variant
        // storage.
        if (v.isNull() || !v.isValid()) {
            Null();
            return;
        }
        // Typed values are sent to the typed append when the storage can hold them. Any other
        // combination falls through to toVariantStorage, for example an integer in a Text column
        // or a ULongLong anywhere, and the value is then kept as a normalised QVariant.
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

    // Drops the lookup tables and trims the spare capacity once all rows are in.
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
        // A multiply-and-xor hash over the UTF-16 code units. A result of 0 is mapped to 1.
        quint32 h = 2166136261u;
        for (qsizetype i = 0; i < n; ++i)
            h = (h ^ p[i]) * 16777619u;
        return h ? h : 1;
    }

    quint32 addEntry(const char16_t *p, qsizetype n)
    {
        c.chars.insert(c.chars.end(), p, p + n);
        // Offsets are quint32, so more text than that range holds throws instead of wrapping.
        if (c.chars.size() > std::numeric_limits<quint32>::max())
            throw TDbError(QStringLiteral("结果集太大"));
        c.starts.push_back(quint32(c.chars.size()));
        // The returned id equals the entry's index plus one, so starts[id-1] and starts[id] bound
        // its text.
        return quint32(c.starts.size() - 1);   // 1 + index of the new entry
    }

    // Open addressing with linear probing over a power-of-two table, where a slot holds an id or
    // 0. The stored hash is compared first, then the length and the code units.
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
        // The table doubles once entries exceed half the slots, and every entry is placed again
        // from its stored hash. For example, the 513th entry in 1024 slots grows the table to
        // 2048.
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

    // Rebuilds every row already added as a QVariant through cellOf, which still reads the typed
    // storage. The storage kind therefore changes only after the typed vectors have been read and
    // freed. Int and Date rows are both counted from ints.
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

QString sqliteError(sqlite3 *h)
{
    return QString::fromUtf8(sqlite3_errmsg(h));
}

// Reads the rows straight from the SQLite library into the store: no variant per value.
void loadSqlite(sqlite3 *h, const TParsedStatement &parsed, const QHash<QString, QVariant> &params,
                bool emptyResult, TRowStore &store)
{
    // The length is given in bytes, which is two per UTF-16 code unit. On failure the message is
    // read before the statement is finalized.
    sqlite3_stmt *stmt = nullptr;
    const QString &sql = parsed.sql;
    if (const int rc = sqlite3_prepare16_v2(h, sql.utf16(), int(sql.size() * 2), &stmt, nullptr); rc != SQLITE_OK) {
        const QString why = sqliteError(h);
        sqlite3_finalize(stmt);
        ThrowSqliteError(rc, why);
    }
    // From here on the statement is finalized on every exit, including throws.
    struct TFinalize
    {
        sqlite3_stmt *s;
        ~TFinalize() { sqlite3_finalize(s); }
    } finalize{stmt};
    // SQLite gives no statement for empty or comment-only SQL.
    if (!stmt)
        throw TDbError(QStringLiteral("语句为空"));

    for (int i = 0; i < parsed.paramNames.size(); ++i) {
        const QString &name = parsed.paramNames.at(i);
        // Parameters are looked up by lower-cased name and bound by position, which is 1-based in
        // SQLite.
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
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because b and s go out of scope
                // right after binding.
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
            ThrowSqliteError(rc, sqliteError(h));
    }

    const int cols = sqlite3_column_count(stmt);
    store.fields.resize(size_t(cols));
    store.columns.resize(size_t(cols));
    std::vector<TColumnBuilder> builders;
    builders.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c) {
        TFieldDef &f = store.fields[size_t(c)];
        QString name = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(stmt, c)));
        // Quotes are removed and any qualifier up to the last dot is cut. For example, t."Name"
        // becomes Name.
        name.remove(QLatin1Char('"'));
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        f.name = dot < 0 ? name : name.mid(dot + 1);
        const char *decl = sqlite3_column_decltype(stmt, c);
        // Expression columns have no declared type, and an empty type is passed in that case.
        const QByteArray declType(decl ? decl : "");
        f.kind = kindFromDeclType(declType);
        f.memo = f.kind == TFieldKind::Text && memoFromDeclType(declType);
        builders.emplace_back(store.columns[size_t(c)], f.kind);
    }
    // With emptyResult only the columns are described and no row is stepped.
    if (!emptyResult) {
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                ThrowSqliteError(rc, sqliteError(h));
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
                    // The text is fetched before its byte count, and the count is halved to give
                    // code units.
                    const auto *p = static_cast<const char16_t *>(sqlite3_column_text16(stmt, c));
                    const int bytes = sqlite3_column_bytes16(stmt, c);
                    b.Text(p ? p : u"", bytes / 2);
                    break;
                }
                // The remaining storage class is a blob, kept as a QByteArray.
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

// The result the PostgreSQL driver holds for a query: a forward-only query's current row; null
// for any other driver.
PGresult *pgResult(const QSqlQuery &query)
{
    const QSqlResult *r = query.result();
    const QVariant h = r ? r->handle() : QVariant();
    // Accepts the handle only under either of the two type names checked here. Any other driver's
    // handle gives null, and the caller then reads through the driver.
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(h.constData());
}

// Type numbers of the server's built-in types that are read without the driver.
enum TPgType : Oid {
    kPgBool = 16,
    kPgBytea = 17,
    kPgName = 19,
    kPgInt2 = 21,
    kPgInt4 = 23,
    kPgText = 25,
    kPgFloat4 = 700,
    kPgFloat8 = 701,
    kPgBpchar = 1042,
    kPgVarchar = 1043,
    kPgDate = 1082,
    kPgTimestamp = 1114,
    kPgNumeric = 1700,
};

// Reads exactly n decimal digits. Any other character fails without writing out.
bool digits(const char *p, int n, int *out)
{
    int x = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        x = x * 10 + (p[i] - '0');
    }
    *out = x;
    return true;
}

// "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss[.f to .fff]", the server's ISO output of dates and
// times of day; anything else (far years, eras, infinity, finer fractions) is left to the driver.
bool pgStamp(const char *p, int n, bool withTime, qint64 *out)
{
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (n < 10 || p[4] != '-' || p[7] != '-' || !digits(p, 4, &y) || !digits(p + 5, 2, &mo)
        || !digits(p + 8, 2, &d))
        return false;
    if (withTime) {
        // A length of 19 means no fraction and 21 to 23 mean one to three fraction digits. A
        // length of 20 would be a bare dot.
        if (n < 19 || n == 20 || n > 23 || p[10] != ' ' || p[13] != ':' || p[16] != ':' || !digits(p + 11, 2, &h)
            || !digits(p + 14, 2, &mi) || !digits(p + 17, 2, &s))
            return false;
        if (n > 19) {
            if (p[19] != '.' || !digits(p + 20, n - 20, &ms))
                return false;
            // The fraction is scaled to milliseconds: ".7" gives 700 and ".05" gives 50.
            for (int i = n - 20; i < 3; ++i)
                ms *= 10;
        }
    } else if (n != 10) {
        return false;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    // QDate and QTime reject impossible fields. Years below 1000 are left to the driver.
    if (!date.isValid() || !time.isValid() || y < 1000)
        return false;
    *out = stampOf(date, time);
    return true;
}

// A finite number in the server's decimal output.
bool pgNumber(const char *p, int n, double *out)
{
    const auto [end, ec] = std::from_chars(p, p + n, *out);
    // The whole text must parse, so NaN, Infinity or trailing text fall back to the driver.
    return ec == std::errc() && end == p + n && std::isfinite(*out);
}

// Well-formed UTF-8 into UTF-16; false for anything a strict reading would not accept (and for
// a byte order mark), which is then left to QString::fromUtf8.
bool pgUtf16(const char *p, int n, std::vector<char16_t> &out)
{
    // n code units are always enough: every byte gives at most one code unit, and a four-byte
    // sequence gives two.
    out.resize(size_t(n));
    char16_t *o = out.data();
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    const auto *end = u + n;
    while (u < end) {
        const unsigned c = *u;
        if (c < 0x80) {
            *o++ = char16_t(c);
            ++u;
            continue;
        }
        unsigned cp;
        int more;
        // Lead bytes C0, C1 and F5 and above, as well as stray continuation bytes, are rejected.
        if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            more = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            more = 3;
        } else {
            return false;
        }
        // A sequence cut off by the end of the value fails.
        if (end - u <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((u[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (u[i] & 0x3F);
        }
        // Overlong three- and four-byte forms, surrogate code points, values past U+10FFFF and
        // U+FEFF are rejected.
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF))
            || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        u += more + 1;
        if (cp >= 0x10000) {
            // four bytes in, two code units out: still within the n reserved
            *o++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *o++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *o++ = char16_t(cp);
        }
    }
    out.resize(size_t(o - out.data()));
    return true;
}

// How a column of a server result is read without the driver.
enum class TPgRead : quint8 { Driver, Bool, Int, Real, Date, Stamp, Text, Bytes };

TPgRead pgRead(Oid type)
{
    switch (type) {
    case kPgBool:
        return TPgRead::Bool;
    case kPgInt2:
    case kPgInt4:
        return TPgRead::Int;
    case kPgFloat4:
    case kPgFloat8:
    case kPgNumeric:
        return TPgRead::Real;
    case kPgDate:
        return TPgRead::Date;
    case kPgTimestamp:
        return TPgRead::Stamp;
    case kPgText:
    case kPgVarchar:
    case kPgBpchar:
    case kPgName:
        return TPgRead::Text;
    case kPgBytea:
        return TPgRead::Bytes;
    default:
        return TPgRead::Driver;
    }
}

// Reads the rows of a server result straight from the client library into the store, one row
// as the driver fetched it at a time. Each value comes out as the driver would hand it over;
// values of other types, and values of a column that no longer keeps its natural form, are
// read through the driver.
class TPgRows
{
public:
    TPgRows(std::vector<TColumnBuilder> &builders, TRowStore &store) : m_builders(builders), m_store(store) {}
    // The query's current row, which is row 0 of res.
    void Read(PGresult *res, QSqlQuery &query);

private:
    std::vector<TColumnBuilder> &m_builders;
    TRowStore &m_store;
    std::vector<TPgRead> m_reads;   // by the first row's column types: one result, one set of types
    std::vector<char16_t> m_text;
};

void TPgRows::Read(PGresult *res, QSqlQuery &query)
{
    const int cols = int(m_builders.size());
    // Read methods are chosen once, on the first row, from the result's column types.
    if (m_reads.empty()) {
        m_reads.resize(size_t(cols));
        for (int c = 0; c < cols && c < PQnfields(res); ++c)
            m_reads[size_t(c)] = pgRead(PQftype(res, c));
    }
    for (int c = 0; c < cols; ++c) {
        TColumnBuilder &b = m_builders[size_t(c)];
        if (PQgetisnull(res, 0, c)) {
            b.Null();
            continue;
        }
        const char *val = PQgetvalue(res, 0, c);
        const int len = PQgetlength(res, 0, c);
        // A fast path is used only while the column's storage still has the form it expects. Once
        // the column has fallen back to variants, the value comes from the driver.
        const TColumnData::Storage storage = m_store.columns[size_t(c)].storage;
        bool done = false;
        switch (m_reads[size_t(c)]) {
        case TPgRead::Bool:
            if ((done = storage == TColumnData::Storage::Bool))
                b.Bool(val[0] == 't');
            break;
        case TPgRead::Int: {
            int v;
            if (storage == TColumnData::Storage::Int) {
                // The whole value must parse as an int; otherwise the driver reads it.
                const auto [end, ec] = std::from_chars(val, val + len, v);
                if ((done = ec == std::errc() && end == val + len))
                    b.Int(v);
            }
            break;
        }
        case TPgRead::Real: {
            double v;
            if ((done = storage == TColumnData::Storage::Real && pgNumber(val, len, &v)))
                b.Real(v);
            break;
        }
        case TPgRead::Date:
        case TPgRead::Stamp: {
            qint64 stamp;
            if ((done = storage == TColumnData::Storage::Date
                     && pgStamp(val, len, m_reads[size_t(c)] == TPgRead::Stamp, &stamp)))
                b.DateTime(stamp);
            break;
        }
        case TPgRead::Text:
            if ((done = storage == TColumnData::Storage::Text && pgUtf16(val, len, m_text)))
                b.Text(m_text.empty() ? u"" : m_text.data(), qsizetype(m_text.size()));
            break;
        case TPgRead::Bytes: {
            size_t bytes = 0;
            // PQunescapeBytea allocates its output, which is released with PQfreemem after the
            // copy into the QByteArray. A null return leaves the value to the driver.
            unsigned char *data = PQunescapeBytea(reinterpret_cast<const unsigned char *>(val), &bytes);
            if ((done = data != nullptr)) {
                b.Variant(QByteArray(reinterpret_cast<const char *>(data), qsizetype(bytes)));
                PQfreemem(data);
            }
            break;
        }
        case TPgRead::Driver:
            break;
        }
        // Every value that no fast path took is read through query.value, so each row adds exactly
        // one value per column.
        if (!done)
            b.Variant(query.value(c));
    }
    ++m_store.rowCount;
}

// Any other engine: through the driver's query. Unless told to go through the driver alone, the
// rows of a PostgreSQL result are read from the client library as the driver fetches them.
void loadQuery(TConnection &cnn, const QString &sql, const QHash<QString, QVariant> &params, bool emptyResult,
               TRowStore &store, bool direct)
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
        // On PostgreSQL, a float column with a precision that is neither 0 nor 53 is read as
        // Currency.
        if (f.kind == TFieldKind::Float && cnn.Dialect().IsPostgres()) {
            // numeric columns are the money columns
            if (field.precision() > 0 && field.precision() != 53)
                f.kind = TFieldKind::Currency;
        }
        // A text field without a length is treated as memo.
        f.memo = f.kind == TFieldKind::Text && field.length() < 0;
        builders.emplace_back(store.columns[size_t(c)], f.kind);
    }
    if (!emptyResult) {
        const bool fromLibrary = direct && cnn.Dialect().IsPostgres();
        TPgRows pgRows(builders, store);
        while (query.next()) {
            PGresult *res = fromLibrary ? pgResult(query) : nullptr;
            // The library path is used only when the driver's result holds just this row with the
            // expected column count; any other row goes through the driver.
            if (res && PQntuples(res) == 1 && PQnfields(res) == cols) {
                pgRows.Read(res, query);
                continue;
            }
            for (int c = 0; c < cols; ++c)
                builders[size_t(c)].Variant(query.value(c));
            ++store.rowCount;
        }
        // next() returning false can also mean a fetch error, so that is checked after the loop.
        if (query.lastError().isValid())
            cnn.ThrowStatementError(query.lastError());
    }
    for (TColumnBuilder &b : builders)
        b.Finish();
}

} // namespace

void LoadRows(TConnection &cnn, const QString &sql, const QHash<QString, QVariant> &params, bool emptyResult,
              TRowStore &store)
{
    QSqlDatabase db = cnn.Database();
    // The SQLite path needs the engine to be SQLite and a raw handle to be available. Otherwise
    // the query goes through the driver with PostgreSQL fast reads allowed.
    sqlite3 *h = cnn.Dialect().Engine() == TEngine::Sqlite ? SqliteHandle(db) : nullptr;
    if (h) {
        // loadSqlite does not pass through RunStatement, so BeforeStatement is called here.
        cnn.BeforeStatement();
        loadSqlite(h, ParseParameters(cnn.Dialect().Translate(sql)), params, emptyResult, store);
    } else {
        loadQuery(cnn, sql, params, emptyResult, store, true);
    }
}

void LoadRowsThroughDriver(TConnection &cnn, const QString &sql, const QHash<QString, QVariant> &params,
                           TRowStore &store)
{
    // Always fetches rows and never uses the PostgreSQL library path.
    loadQuery(cnn, sql, params, false, store, false);
}
// ---------------------------------------------------------------------------------------------

void RunStatement(TConnection &cnn, QSqlQuery &query, const QString &sql,
                  const QHash<QString, QVariant> &params)
{
    cnn.BeforeStatement();
    const TParsedStatement parsed = ParseParameters(cnn.Dialect().Translate(sql));
    // A forward-only query with low-precision doubles, so numeric values come back as doubles.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    // Without parameters the SQL is executed directly, without a prepare step.
    if (parsed.paramNames.isEmpty()) {
        if (!query.exec(parsed.sql))
            cnn.ThrowStatementError(query.lastError());
        return;
    }
    if (!query.prepare(parsed.sql))
        cnn.ThrowStatementError(query.lastError());
    // Values are bound by position in the order the names appear in the SQL. A name that is
    // missing from params throws before execution.
    for (const QString &name : parsed.paramNames) {
        const auto it = params.constFind(name.toLower());
        if (it == params.constEnd())
            throw TDbError(QStringLiteral("参数 :%1 没有赋值").arg(name));
        query.addBindValue(TSqlDialect::BindValue(it.value()));
    }
    if (!query.exec())
        cnn.ThrowStatementError(query.lastError());
}
