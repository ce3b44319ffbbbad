#pragma once

#include "storage/Statement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TConnection;

// What the assessment statistics select from khrec: the records whose type contains the typed
// text (matched literally: '%', '_', '\' and apostrophes are plain characters), and, while the
// period is on, those assessed in one month — or in one year for the yearly assessment type.
struct TKhTjCriteria
{
    QString type;          // as typed, untrimmed
    int year = 0;
    int month = 0;
    bool dateOn = false;

    // The trimmed type is the yearly assessment: the period is the whole year.
    bool Yearly() const;
    // The conditions on khrec (no "where"), with the parameter ":khtype" (see Params()).
    QString Condition() const;
    TParams Params() const;
    // Two criteria that select the same records.
    bool SameSelection(const TKhTjCriteria &other) const;
};

inline const QString kYearlyType = QStringLiteral("年度考核");

// A count per value of a khrec column over the selection, counted by the database in one
// statement. Values in the order of the column's values (nulls as empty text). Throws TDbError.
using TKhCounts = QList<QPair<QString, int>>;
TKhCounts CountKhRecBy(TConnection &cnn, const QString &column, const TKhTjCriteria &criteria);
int CountOf(const TKhCounts &counts, const QString &value);
int TotalOf(const TKhCounts &counts);

// The first column of every row of a statement without parameters (code tables, departments).
QStringList ReadNames(TConnection &cnn, const QString &sql);

// A group's share of the total, at most two decimals: "33.33%", "50%"; "0%" for an empty group
// or an empty total.
QString ShareText(int count, int total);
