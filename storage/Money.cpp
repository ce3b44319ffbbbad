/*
 * Converts between TMoney's integer cents and the outside forms of an amount: database and widget
 * variants, typed-in text, and the decimal text bound to SQL. Integers and decimal texts are
 * converted digit by digit; only other value types pass through a double.
 */
#include "storage/Money.h"

#include <cmath>

TMoney TMoney::FromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integer types are whole units, so 12 becomes 1200 cents.
        return FromCents(value.toLongLong() * 100);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Decimal text as PostgreSQL's numeric hands it out ("12.3400"): exact.
        QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {};
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        // Example: "12.3456" takes cents 34 and, since the third decimal is 5, rounds up to 1235;
        // "-0.07" keeps its sign through the separate negative flag because "-0" parses as 0.
        if (dot >= 0) {
            // Round beyond the cents half away from zero.
            const QString frac = text.mid(dot + 1);
            QString cents = frac.left(2).leftJustified(2, QLatin1Char('0'));
            const bool up = frac.size() > 2 && frac.at(2) >= QLatin1Char('5');
            bool ok = false;
            const QString whole = text.left(dot);
            const bool negative = whole.startsWith(QLatin1Char('-'));
            const qint64 w = whole == QLatin1String("-") || whole.isEmpty() ? 0 : whole.toLongLong(&ok);
            // A whole part that is not an integer sends the text down the double path.
            if (!ok && !(whole.isEmpty() || whole == QLatin1String("-")))
                return FromVariant(value.toDouble());
            qint64 c = std::llabs(w) * 100 + cents.toLongLong() + (up ? 1 : 0);
            return FromCents(negative ? -c : c);
        }
        bool ok = false;
        const qint64 w = text.toLongLong(&ok);
        return ok ? FromCents(w * 100) : FromVariant(value.toDouble());
    }
    default:
        // Other kinds round to the nearest cent with llround, halfway cases away from zero.
        return FromCents(std::llround(value.toDouble() * 100.0));
    }
}

std::optional<TMoney> TMoney::Parse(const QString &input)
{
    QString text = input.trimmed();
    // Grouping commas, ASCII or full-width, are removed wherever they stand, as is one leading yen
    // sign.
    text.remove(QLatin1Char(','));
    text.remove(QChar(0xFF0C));   // full-width comma
    if (text.startsWith(QChar(0x00A5)) || text.startsWith(QChar(0xFFE5)))
        text.remove(0, 1);
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.at(0) == QLatin1Char('-');
        text.remove(0, 1);
    }
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? text : text.left(dot);
    QString frac = dot < 0 ? QString() : text.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass, so a second dot or any letter gives nullopt.
    for (const QChar c : whole + frac)
        if (!c.isDigit() || c.unicode() > 0x7f)
            return std::nullopt;
    // Zeros past two decimals are dropped: "1.500" reads as 150 cents, while "1.505" is refused.
    while (frac.size() > 2 && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Fifteen whole digits keep the cent count well inside qint64.
    if (frac.size() > 2 || whole.size() > 15)
        return std::nullopt;
    const qint64 cents = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100
                         + frac.leftJustified(2, QLatin1Char('0')).toLongLong();
    return FromCents(negative ? -cents : cents);
}

QString TMoney::ToString() const
{
    const qint64 a = std::llabs(m_cents);
    // The sign is written apart from the absolute value, so -7 cents shows as "-0.07".
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QVariant TMoney::ToSql() const
{
    return ToString();
}
