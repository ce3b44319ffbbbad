#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Builds the where-conditions of the query dialogs as statement text. Typed text is placed
// between apostrophes with apostrophes doubled; in LIKE patterns '%', '_' and '\' typed by the
// user match themselves (escaped with '\', which both engines honour through ESCAPE '\').
// An empty value adds no condition. Columns are read through coalesce(column, '') where a null
// column must count as empty text (NullAsEmpty), so that "no criterion" finds those rows too.
class TCriteria
{
public:
    enum TNulls { NullIsNull, NullAsEmpty };

    TCriteria &Prefix(const QString &column, const QString &text, TNulls nulls = NullIsNull);
    TCriteria &Suffix(const QString &column, const QString &text, TNulls nulls = NullIsNull);
    TCriteria &Contains(const QString &column, const QString &text, TNulls nulls = NullIsNull);
    TCriteria &Equals(const QString &column, const QString &text, TNulls nulls = NullIsNull);
    // One name of a list held in the column begins with the text: the list starts with it or
    // it follows one of the separators.
    TCriteria &MemberPrefix(const QString &column, const QString &text, const QStringList &separators,
                            TNulls nulls = NullIsNull);
    // column in ('a','b',…); no condition for an empty list.
    TCriteria &InList(const QString &column, const QStringList &values);
    // Dates in the statements' date-literal form (#yyyy-MM-dd#); an invalid date adds nothing.
    TCriteria &DateFrom(const QString &column, const QDate &from);
    TCriteria &DateTo(const QString &column, const QDate &to);
    // A condition written by the caller (no typed text in it).
    TCriteria &Raw(const QString &condition);

    bool IsEmpty() const { return m_conditions.isEmpty(); }
    const QStringList &Conditions() const { return m_conditions; }
    // The conditions joined by " and " (empty when there are none).
    QString And() const;
    // " where …" or empty text.
    QString Where() const;

private:
    TCriteria &like(const QString &column, const QString &pattern, TNulls nulls);
    QStringList m_conditions;
};

// Text with '\', '%' and '_' escaped by '\' for a LIKE pattern (apostrophes not doubled).
QString EscapeLike(const QString &text);
