#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

// An amount of money in whole cents. Amounts are read, summed and written as cents, so no binary
// fraction ever drifts into a stored or shown amount.
class TMoney
{
public:
    constexpr TMoney() = default;
    static constexpr TMoney FromCents(qint64 cents) { return TMoney(cents); }

    // A value read from the database or a widget: whole numbers and decimal texts exactly,
    // binary doubles rounded to the nearest cent (half away from zero). Null or empty is 0.
    static TMoney FromVariant(const QVariant &value);
    // "1234.5", "-0.07", "1,234.56", "¥12"; nullopt for anything else or more than two decimals
    // that are not zeros.
    static std::optional<TMoney> Parse(const QString &text);

    constexpr qint64 Cents() const { return m_cents; }
    // "1234.50", "-0.07".
    QString ToString() const;
    // The value to bind to a money column: the decimal text, exact on both engines.
    QVariant ToSql() const;

    constexpr TMoney operator+(TMoney o) const { return TMoney(m_cents + o.m_cents); }
    constexpr TMoney operator-(TMoney o) const { return TMoney(m_cents - o.m_cents); }
    constexpr TMoney operator-() const { return TMoney(-m_cents); }
    constexpr TMoney &operator+=(TMoney o) { m_cents += o.m_cents; return *this; }
    constexpr TMoney &operator-=(TMoney o) { m_cents -= o.m_cents; return *this; }
    constexpr auto operator<=>(const TMoney &) const = default;

private:
    constexpr explicit TMoney(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};
