/*
 * Each call appends at most one condition to m_conditions, and And() or Where() joins them at the
 * end, so calls can be chained in any order and the text keeps the call order. The LIKE methods
 * all go through like(), which applies the null handling of columnOf and closes every pattern with
 * the backslash escape clause, so any pattern built here must have been passed through EscapeLike
 * first.
 */
#include "storage/Criteria.h"

#include "storage/SqlDialect.h"

namespace {

// With NullAsEmpty the column is read through coalesce, so a null column compares as '' instead of
// making the whole condition null.
QString columnOf(const QString &column, TCriteria::TNulls nulls)
{
    return nulls == TCriteria::NullAsEmpty ? QStringLiteral("coalesce(%1, '')").arg(column) : column;
}

} // namespace

// Each of the three characters gets one backslash in front: '5%_a' becomes '5\%\_a'. Apostrophes
// are left alone because the callers pass the result on to QuotedStr.
QString EscapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

TCriteria &TCriteria::like(const QString &column, const QString &pattern, TNulls nulls)
{
    // The C++ literal '\\' puts escape '\' into the statement, the same escape character that
    // EscapeLike inserts.
    m_conditions << QStringLiteral("%1 like %2 escape '\\'").arg(columnOf(column, nulls), QuotedStr(pattern));
    return *this;
}

TCriteria &TCriteria::Prefix(const QString &column, const QString &text, TNulls nulls)
{
    // Example: Prefix("F_Name", "a_b") adds F_Name like 'a\_b%' escape '\', where '_' matches only
    // itself. Empty text returns the criteria unchanged.
    return text.isEmpty() ? *this : like(column, EscapeLike(text) + QLatin1Char('%'), nulls);
}

TCriteria &TCriteria::Suffix(const QString &column, const QString &text, TNulls nulls)
{
    return text.isEmpty() ? *this : like(column, QLatin1Char('%') + EscapeLike(text), nulls);
}

TCriteria &TCriteria::Contains(const QString &column, const QString &text, TNulls nulls)
{
    return text.isEmpty() ? *this
                          : like(column, QLatin1Char('%') + EscapeLike(text) + QLatin1Char('%'), nulls);
}

// With separators {","} and text Li the condition is (col like 'Li%' escape '\' or col like
// '%,Li%' escape '\'). Each separator is escaped as well, so a '_' separator matches only itself.
TCriteria &TCriteria::MemberPrefix(const QString &column, const QString &text, const QStringList &separators,
                                   TNulls nulls)
{
    if (text.isEmpty())
        return *this;
    const QString col = columnOf(column, nulls);
    const QString escaped = EscapeLike(text) + QLatin1Char('%');
    QStringList alternatives{QStringLiteral("%1 like %2 escape '\\'").arg(col, QuotedStr(escaped))};
    for (const QString &sep : separators)
        alternatives << QStringLiteral("%1 like %2 escape '\\'").arg(col, QuotedStr(QLatin1Char('%') + EscapeLike(sep) + escaped));
    m_conditions << QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return *this;
}

TCriteria &TCriteria::Equals(const QString &column, const QString &text, TNulls nulls)
{
    if (!text.isEmpty())
        m_conditions << QStringLiteral("%1 = %2").arg(columnOf(column, nulls), QuotedStr(text));
    return *this;
}

TCriteria &TCriteria::InList(const QString &column, const QStringList &values)
{
    if (values.isEmpty())
        return *this;
    QStringList quoted;
    for (const QString &v : values)
        quoted << QuotedStr(v);
    // Every value is quoted, but the column name goes in as given.
    m_conditions << QStringLiteral("%1 in (%2)").arg(column, quoted.join(QLatin1Char(',')));
    return *this;
}

TCriteria &TCriteria::DateFrom(const QString &column, const QDate &from)
{
    // Both bounds are inclusive (>= and <=), so DateFrom and DateTo with the same day select that
    // one day.
    if (from.isValid())
        m_conditions << QStringLiteral("%1 >= #%2#").arg(column, from.toString(QStringLiteral("yyyy-MM-dd")));
    return *this;
}

TCriteria &TCriteria::DateTo(const QString &column, const QDate &to)
{
    if (to.isValid())
        m_conditions << QStringLiteral("%1 <= #%2#").arg(column, to.toString(QStringLiteral("yyyy-MM-dd")));
    return *this;
}

TCriteria &TCriteria::Raw(const QString &condition)
{
    if (!condition.isEmpty())
        m_conditions << condition;
    return *this;
}

QString TCriteria::And() const
{
    return m_conditions.join(QStringLiteral(" and "));
}

QString TCriteria::Where() const
{
    // The leading space lets a caller append the result straight after a table name.
    return m_conditions.isEmpty() ? QString() : QStringLiteral(" where ") + And();
}
