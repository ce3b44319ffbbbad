/*
 * Builds the khrec selection that the assessment statistics share, and counts records over it.
 * Condition() gives the SQL text with a bound :khtype pattern and, while the period is on, a
 * half-open date range. Params() supplies that pattern, so every statement built on Condition()
 * must also bind Params(), as CountKhRecBy does. The count helpers read the grouped rows into
 * ordered pairs, which CountOf searches and TotalOf sums.
 */
#include "statistics/KhTjCriteria.h"

#include "storage/Criteria.h"
#include "storage/RecordSet.h"
#include "widgets/ReportTypes.h"

#include <QDate>

namespace {

// The dates are built from integers, so the text between the two '#' signs holds only digits and
// dashes.
QString dateLiteral(const QDate &date)
{
    return QLatin1Char('#') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
}

} // namespace

bool TKhTjCriteria::Yearly() const
{
    // The type is trimmed, so spaces typed around the yearly type still select the whole year.
    // Otherwise the comparison is exact.
    return type.trimmed() == kYearlyType;
}

QString TKhTjCriteria::Condition() const
{
    // The type pattern is bound: the engines read no escapes into a bound value but the one
    // named here.
    QString sql = QStringLiteral("(F_type like :khtype escape '\\')");
    if (dateOn) {
        // A range of the stored dates: the same records as the year and month of f_begdate, and
        // without a function call per row.
        const QDate from = Yearly() ? QDate(year, 1, 1) : QDate(year, month, 1);
        // The range is half-open, [from, to). For month 12, addMonths(1) rolls into January of
        // year+1, so December needs no special case. For the yearly type, month is not used at
        // all.
        const QDate to = Yearly() ? from.addYears(1) : from.addMonths(1);
        sql += QStringLiteral(" and (f_begdate >= ") + dateLiteral(from) + QStringLiteral(" and f_begdate < ")
            + dateLiteral(to) + QLatin1Char(')');
    }
    return sql;
}

TParams TKhTjCriteria::Params() const
{
    // The escaped text is wrapped in '%' on both sides, so the type matches anywhere inside
    // F_type.
    return {{QStringLiteral("khtype"), QLatin1Char('%') + EscapeLike(type) + QLatin1Char('%')}};
}

bool TKhTjCriteria::SameSelection(const TKhTjCriteria &other) const
{
    // Condition() does not contain the type text, because the type travels in the parameter, so
    // the raw type is compared as well. Types that differ only in surrounding spaces count as
    // different selections.
    return Condition() == other.Condition() && type == other.type;
}

TKhCounts CountKhRecBy(TConnection &cnn, const QString &column, const TKhTjCriteria &criteria)
{
    TRecordSet rs(&cnn);
    // The column name goes into the statement text unbound, so it must be a plain column name. The
    // grouping and counting are done by the database.
    rs.SetSQL(QStringLiteral("select %1, count(*) as Num from khrec where ").arg(column) + criteria.Condition()
              + QStringLiteral(" group by %1 order by %1").arg(column));
    const TParams params = criteria.Params();
    // Each parameter is bound before Open, because Condition() refers to :khtype.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        rs.SetParam(it.key(), it.value());
    rs.Open();
    TKhCounts counts;
    counts.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r)
        counts << qMakePair(rs.Value(r, 0).toString(), rs.Value(r, 1).toInt());
    return counts;
}

int CountOf(const TKhCounts &counts, const QString &value)
{
    // A linear search that returns the first match. A value missing from the counts, such as a
    // grade with no selected records, gives 0.
    for (const auto &[name, count] : counts)
        if (name == value)
            return count;
    return 0;
}

int TotalOf(const TKhCounts &counts)
{
    int total = 0;
    for (const auto &entry : counts)
        total += entry.second;
    return total;
}

QStringList ReadNames(TConnection &cnn, const QString &sql)
{
    TRecordSet rs(&cnn);
    rs.SetSQL(sql);
    rs.Open();
    QStringList names;
    for (int r = 0; r < rs.RecordCount(); ++r)
        names << rs.Value(r, 0).toString();
    return names;
}

QString ShareText(int count, int total)
{
    if (count <= 0 || total <= 0)
        return QStringLiteral("0%");
    // For example, ShareText(1, 3) computes 33.333… and formats it with "0.##" to "33.33%".
    // ShareText(2, 4) gives "50%".
    return FormatNumber(double(count) * 100.0 / double(total), QStringLiteral("0.##")) + QLatin1Char('%');
}
