#pragma once

#include "rules/RowConflict.h"
#include "storage/Money.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

class TConnection;

// Pay sheets (SalaryM) and their lines (SalaryD). Every amount is whole cents; totals and the
// cash breakdown are worked out here from the lines and written with them.

// Notes and coins, largest first: 100, 50, 10, 5, 1, 0.5, 0.1, 0.05, 0.01 yuan.
inline constexpr int kCashKinds = 9;
inline constexpr std::array<qint64, kCashKinds> kCashCents = {10000, 5000, 1000, 500, 100, 50, 10, 5, 1};
// The sheet's column of each denomination.
extern const std::array<const char *, kCashKinds> kCashColumns;

struct TCashCounts
{
    std::array<qint64, kCashKinds> count{};

    TCashCounts &operator+=(const TCashCounts &o);
    TCashCounts &operator-=(const TCashCounts &o);
    bool operator==(const TCashCounts &o) const = default;
    // The money the counts make up.
    TMoney Sum() const;
};

// How many of each note and coin pay an amount in cash: hundreds first, at most one 50, one 5,
// one 0.5 and one 0.05. Nothing for an amount of 0 or less.
TCashCounts CashBreakdown(TMoney amount);

// One line of a pay sheet: one employee's pay.
struct TPayLine
{
    int id = 0;                       // F_ID; 0 for a line not saved yet
    QString code;                     // the sheet's number
    QString bm;                       // department
    QString empCode;                  // the employee's name
    TMoney jbGz;                      // base pay
    std::array<TMoney, 5> inc{};      // increments 1..5
    std::array<TMoney, 5> dec{};      // deductions 1..5
    TMoney yf;                        // payable
    TMoney sf;                        // paid
    QString mem;
    TRowGuard guard;                  // a changed line as the window showed it

    TMoney Increments() const;
    TMoney Deductions() const;
    // Base pay plus the increments less the deductions.
    TMoney Payable() const { return jbGz + Increments() - Deductions(); }
};

// What a sheet stores about its lines.
struct TSheetTotals
{
    TMoney jbGz, inc, dec, yf, sf;
    TCashCounts cash;

    void Add(const TPayLine &line);
    void Remove(const TPayLine &line);
    bool operator==(const TSheetTotals &o) const = default;
};
TSheetTotals SumPayLines(const std::vector<TPayLine> &lines);

// A sheet's header as the user edits it. Dates that are not valid are stored as the empty date.
struct TPaySheet
{
    int id = 0;                       // F_ID; 0 for a new sheet
    QString code;
    QDate date, begDate, endDate;
    QString fzr;
    QString mem;
    TRowGuard guard;                  // a changed sheet as the window showed it
};

// Plain decimal text of an amount ("4500", "12.5", "-0.07") and the "#.00" display form
// (".50", "4500.00", "-.07").
QString MoneyPlainText(TMoney m);
QString MoneyDotZeroText(TMoney m);

// The next sheet number of the day: "yymmdd-" and a three-digit serial, 001 for the first
// sheet of the day, else one more than the largest serial. Throws TDbError.
QString NextPaySheetCode(TConnection &cnn, const QDate &today);

// Saves a sheet header in one transaction and returns the sheet's number. A new sheet (id 0)
// keeps sheet.code unless it is empty or another sheet took it meanwhile; then the next number
// of the day is drawn inside the transaction, so that two workstations never get the same one.
// A new sheet starts with zero totals; a changed one keeps its totals. A guarded change throws
// TRowConflictError when another workstation changed or deleted the sheet meanwhile. Throws
// TDbError.
QString SavePaySheet(TConnection &cnn, const TPaySheet &sheet, const QDate &today);

// Saves a line (new when line.id is 0) of the sheet line.code, works the sheet's totals and
// cash breakdown out again from all its lines and stores them: one transaction. Returns the
// line's F_ID. A guarded change throws TRowConflictError when another workstation changed or
// deleted the line meanwhile. Throws TDbError (nothing written then).
int SavePayLine(TConnection &cnn, const TPayLine &line);

// Deletes a line and stores its sheet's new totals in one transaction. Returns the rows deleted.
int DeletePayLine(TConnection &cnn, int lineId);

// Deletes a sheet and all its lines in one transaction. Returns the sheet rows deleted.
int DeletePaySheet(TConnection &cnn, const QString &code);

// The totals of a sheet's stored lines (read, not stored). Throws TDbError.
TSheetTotals ReadLineTotals(TConnection &cnn, const QString &code);
