/*
 * Converts values between the forms the engines deliver and the forms the row store keeps, and
 * defines the orders in which cells sort. Declared column types and driver value types are mapped
 * to field kinds, and normalise puts a driver value into its kind's form. Times become integer
 * stamps of milliseconds counted from Julian day zero. compareText, compareVariant and realKey
 * give the orders that sort keys follow, and cellOf turns one stored cell back into a variant.
 */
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
#include <cmath>
#include <cstring>
#include <numeric>
namespace RowValues {


TFieldKind kindFromDeclType(const QByteArray &decl)
{
    // Checks run in order on the upper-cased text and the first that fits wins: "DATETIME" is a
    // date, "BIGINT" an integer, "DOUBLE PRECISION" a float, "VARCHAR(50)" falls through to text,
    // and an empty declaration is Unknown.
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
    // Only whole-word matches after trimming count: "text" is long text, while "TEXT(100)" and
    // "VARCHAR(50)" are not.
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
    // Example: 12.34499999 scales to 123449.9999, rounds to 123450 and comes back as 12.345.
    return std::round(d * 10000.0) / 10000.0;
}

// The value the record set hands out for a value read from the engine.
QVariant normalise(const QVariant &v, TFieldKind kind)
{
    // A null of any type becomes a default-constructed, invalid variant.
    if (v.isNull())
        return {};
    switch (kind) {
    case TFieldKind::DateTime:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            // Text dates are tried as "yyyy-MM-dd hh:mm:ss", then as a bare date at midnight from
            // the first ten characters, then as ISO text; text that none of these accepts is
            // returned unchanged.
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
        // 64-bit integers that fit in int are narrowed to int; other integer types pass through as
        // they are.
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
    // Division truncates toward zero, so a negative remainder is moved into the previous day:
    // stamp -1 gives day -1 at 23:59:59.999.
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
    // Positions are fixed, so the date needs exactly four, two and two digits and "2024-5-1" is
    // rejected; the length test comes first and keeps indexes 4 and 7 inside the text.
    if (n < 10 || p[4] != u'-' || p[7] != u'-' || !num(0, 4, &y) || !num(5, 2, &mo) || !num(8, 2, &d))
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    if (n > 10) {
        // A time needs hours and minutes; seconds and a fraction are optional, but each part that
        // starts must be complete.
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
                // Any number of fraction digits is accepted, only the first three are used, and
                // fewer are scaled up: ".5" gives 500 ms and ".123456" gives 123.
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
static quint32 codePointRank(char16_t u)
{
    // Units below U+D800 keep their value, U+E000..U+FFFF move down by 0x800 and surrogates move
    // up to 0xF800..0xFFFF, so a pair encoding a supplementary character compares above every
    // other single unit.
    if (u < 0xD800)
        return u;
    return u >= 0xE000 ? quint32(u) - 0x800 : quint32(u) + 0x2000;
}

int compareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    // Units are compared as they are, with no case folding; when one text is a prefix of the
    // other, the shorter sorts first.
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return codePointRank(pa[i]) < codePointRank(pb[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int variantClass(const QVariant &v)
{
    // Classes order mixed columns: nulls, then numbers and booleans, then dates, then text and any
    // other type, then byte arrays.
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
        // Integer comparison is used unless either side is a double or float, so large 64-bit
        // values keep their exact order; 2 against 2.5 compares as doubles.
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
    // NaN is the null of real columns and maps to the same sentinel as other nulls.
    if (std::isnan(d))
        return TColumnData::kNullInt;
    d += 0.0;   // -0 becomes +0
    qint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Non-negative doubles order like their bit patterns; for negatives the non-sign bits are
    // flipped, which reverses their order below zero, so -2.0 gets a smaller key than -1.0 and
    // both stay below every non-negative key.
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
        // Values that fit in int come back as int, matching the narrowing in normalise.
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
        // Text cells are copied out of the dictionary into a new QString, unlike the view
        // TRowStore::Text returns.
        return QString(reinterpret_cast<const QChar *>(c.chars.data() + from), qsizetype(c.starts[id] - from));
    }
    case TColumnData::Storage::Variant:
        return c.vars[r];
    }
    return {};
}

} // namespace RowValues
