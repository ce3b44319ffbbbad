/*
 * Keeps pay sheets (SalaryM) and their lines (SalaryD) consistent. Each write runs in one
 * transaction that takes the SalaryM write lock first, checks a guarded change, writes the row and
 * records a trail entry from a diff of the row before and after. Line writes and deletes then work
 * out the sheet's totals again from the stored lines through ReadLineTotals and store them with
 * storeTotals. Amounts are whole cents throughout: the engine sums cents columns, and
 * CashBreakdown turns each paid amount into counts of notes and coins that TSheetTotals and
 * ReadLineTotals add up. The text helpers format amounts for reports without locale formatting.
 */
#include "rules/PayRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "storage/SqlDialect.h"
#include "storage/Statement.h"

#include <QSqlQuery>

#include <cstdlib>

// Element i belongs to kCashCents[i]: it is the sheet column that storeTotals fills with count[i],
// the number of notes or coins of that denomination.
const std::array<const char *, kCashKinds> kCashColumns = {"F_bai",   "F_wushi",  "F_shi",  "F_wuyuan", "F_yuan",
                                                           "F_wujiao", "F_jiao",  "F_wufen", "F_fen"};

namespace {

// Table names used for the write lock, for ReadRow and as the table of each trail entry.
const QString kSalaryM = QStringLiteral("SalaryM");
const QString kSalaryD = QStringLiteral("SalaryD");

// k runs 0..4 over the five increment and deduction columns, so incColumn(0) is F_Inc1 and
// decColumn(4) is F_Dec5.
QString incColumn(int k) { return QStringLiteral("F_Inc%1").arg(k + 1); }
QString decColumn(int k) { return QStringLiteral("F_Dec%1").arg(k + 1); }

// An invalid QDate, such as a default-constructed one, is bound as EmptyDate() so the column never
// receives an invalid date.
QVariant sqlDate(const QDate &d)
{
    return d.isValid() ? d : EmptyDate();
}

// A money column in whole cents, summed by the engine: every stored amount is within a hair of
// whole cents (a binary fraction on one engine, an exact decimal on the other), so rounding each
// to its cents and adding whole numbers is exact on both.
QString centsOf(const QString &column)
{
    // Example: 12.5 stored as 12.4999999 gives 1249.99999, which rounds to 1250 cents; a NULL
    // amount counts as 0 through coalesce.
    return QStringLiteral("cast(round(coalesce(%1, 0) * 100) as bigint)").arg(column);
}

// The sheet's totals worked out from its lines and stored, with the row's changes in the trail.
void storeTotals(TConnection &cnn, const QString &code)
{
    // Totals are read from the stored lines, so the caller must already have written its line
    // change inside the same transaction.
    const TSheetTotals t = ReadLineTotals(cnn, code);
    const QVariantMap before = ReadRow(cnn, kSalaryM, QStringLiteral("F_Code"), code);
    // A missing sheet throws, so the caller's transaction never reaches its Commit.
    if (before.isEmpty())
        throw TDbError(QStringLiteral("单据 %1 不存在").arg(code));
    // The five money totals are fixed; the loop below appends one parameter per denomination, then
    // the Where clause closes the statement.
    QString sql = QStringLiteral("Update SalaryM Set F_JbGz = :JbGz,F_Inc = :Inc,F_Dec = :Dec,F_Yf = :Yf,F_Sf = :Sf");
    TParams params{{QStringLiteral("JbGz"), t.jbGz.ToSql()}, {QStringLiteral("Inc"), t.inc.ToSql()},
                   {QStringLiteral("Dec"), t.dec.ToSql()},   {QStringLiteral("Yf"), t.yf.ToSql()},
                   {QStringLiteral("Sf"), t.sf.ToSql()},     {QStringLiteral("Code"), code}};
    for (int i = 0; i < kCashKinds; ++i) {
        const QString column = QLatin1String(kCashColumns[i]);
        // The parameter is named after its column, e.g. ",F_bai = :F_bai", so the nine names never
        // collide with the fixed ones.
        sql += QStringLiteral(",%1 = :%1").arg(column);
        params.insert(column, t.cash.count[i]);
    }
    sql += QStringLiteral(" Where F_Code = :Code");
    ExecBound(cnn, sql, params);
    // Unchanged totals produce an empty diff and therefore no trail entry.
    const TAuditChanges changes = DiffRow(before, ReadRow(cnn, kSalaryM, QStringLiteral("F_Code"), code));
    if (!changes.isEmpty())
        RecordAudit(cnn, kSalaryM, code, QString::fromUtf8(kAuditUpdate), changes);
}

// "1234.50", "-0.07" without the formatting machinery: reports print it for every line.
QString centsText(TMoney m)
{
    // Works on the absolute cents and adds the sign last: -7 gives a = 7, then "0" "." "0" "7" =
    // "0.07", then "-0.07"; 123450 gives "1234.50".
    const qint64 a = std::llabs(m.Cents());
    QString text = QString::number(a / 100);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + (a % 100) / 10));
    text += QLatin1Char(char('0' + a % 10));
    if (m.Cents() < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Prefix of every sheet number drawn for that day; NextPaySheetCode appends '%' to it for the Like
// search.
QString digitsOfDay(const QDate &today)
{
    return today.toString(QStringLiteral("yyMMdd")) + QLatin1Char('-');
}

} // namespace

// ---------------------------------------------------------------------------------------------

TCashCounts &TCashCounts::operator+=(const TCashCounts &o)
{
    // Denomination by denomination; Remove in TSheetTotals relies on -= undoing += exactly.
    for (int i = 0; i < kCashKinds; ++i)
        count[i] += o.count[i];
    return *this;
}

TCashCounts &TCashCounts::operator-=(const TCashCounts &o)
{
    for (int i = 0; i < kCashKinds; ++i)
        count[i] -= o.count[i];
    return *this;
}

// Example: two hundreds and one fifty give 2*10000 + 1*5000 = 25000 cents.
TMoney TCashCounts::Sum() const
{
    qint64 cents = 0;
    for (int i = 0; i < kCashKinds; ++i)
        cents += count[i] * kCashCents[i];
    return TMoney::FromCents(cents);
}

// Worked example for 287.65: 2 hundreds, tens 8 give one 50 and three 10, ones 7 give one 5 and
// two 1, dimes 6 give one 0.5 and one 0.1, fen 5 gives one 0.05 and no 0.01.
TCashCounts CashBreakdown(TMoney amount)
{
    TCashCounts c;
    // Zero or negative amounts return all counts zero, matching the F_SfGz > 0 filter in
    // ReadLineTotals.
    if (amount.Cents() <= 0)
        return c;
    qint64 yuan = amount.Cents() / 100;
    qint64 cents = amount.Cents() % 100;
    // Each decimal place is paid in ones with at most one half-note of the place (50, 5, 0.5, 0.05).
    c.count[0] = yuan / 100;
    yuan %= 100;
    qint64 tens = yuan / 10;
    c.count[1] = tens >= 5 ? 1 : 0;
    c.count[2] = tens - 5 * c.count[1];
    qint64 ones = yuan % 10;
    c.count[3] = ones >= 5 ? 1 : 0;
    c.count[4] = ones - 5 * c.count[3];
    qint64 dimes = cents / 10;
    c.count[5] = dimes >= 5 ? 1 : 0;
    c.count[6] = dimes - 5 * c.count[5];
    qint64 fen = cents % 10;
    c.count[7] = fen >= 5 ? 1 : 0;
    c.count[8] = fen - 5 * c.count[7];
    return c;
}

// Plain sum of the five increment amounts; Deductions does the same for the five deductions.
TMoney TPayLine::Increments() const
{
    TMoney sum;
    for (TMoney m : inc)
        sum += m;
    return sum;
}

TMoney TPayLine::Deductions() const
{
    TMoney sum;
    for (TMoney m : dec)
        sum += m;
    return sum;
}

// Cash counts come from the breakdown of this line's paid amount alone, the same per-line rule
// ReadLineTotals applies to stored lines.
void TSheetTotals::Add(const TPayLine &line)
{
    jbGz += line.jbGz;
    inc += line.Increments();
    dec += line.Deductions();
    yf += line.yf;
    sf += line.sf;
    cash += CashBreakdown(line.sf);
}

// Exact inverse of Add for the same line, since every part is whole cents or whole counts.
void TSheetTotals::Remove(const TPayLine &line)
{
    jbGz -= line.jbGz;
    inc -= line.Increments();
    dec -= line.Deductions();
    yf -= line.yf;
    sf -= line.sf;
    cash -= CashBreakdown(line.sf);
}

// In-memory counterpart of ReadLineTotals for lines not read from the database.
TSheetTotals SumPayLines(const std::vector<TPayLine> &lines)
{
    TSheetTotals t;
    for (const TPayLine &line : lines)
        t.Add(line);
    return t;
}

// Examples: "12.50" becomes "12.5", "4500.00" becomes "4500", and "0.00" becomes "0".
QString MoneyPlainText(TMoney m)
{
    QString text = centsText(m);
    // The loop stops at the point because centsText always writes two decimals, so zeros of the
    // whole part are never chopped.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString MoneyDotZeroText(TMoney m)
{
    // "#.00": no digit before the point when the whole part is zero.
    QString text = centsText(m);
    // The sign is taken off first so the leading-zero test also works for negatives: -7 cents
    // gives "-0.07", then "0.07", ".07" and finally "-.07".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    // Only a zero whole part starts with "0.": 50 cents gives ".50", while 450000 keeps "4500.00".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return negative ? QLatin1Char('-') + text : text;
}

// Pay writes lock the sheets with their first statement (LockTableForWrite) and keep the lock
// to the end of the transaction: numbers of the day are drawn and totals summed while no other
// workstation can add a sheet or a line; before anything is read, so that a waiting
// workstation holds nothing and simply waits.

QString NextPaySheetCode(TConnection &cnn, const QDate &today)
{
    const QString prefix = digitsOfDay(today);
    // Max over text picks the largest serial while the day's serials have the same three-digit
    // width.
    const QString largest = ScalarBound(cnn, QStringLiteral("Select Max(F_Code) as F_Code From SalaryM Where (F_Code Like :Day)"),
                                        {{QStringLiteral("Day"), prefix + QLatin1Char('%')}})
                                .toString();
    int serial = 0;
    if (!largest.isEmpty()) {
        bool ok = false;
        // The digits after the prefix: a largest code ending "-014" gives 14 and a result ending
        // "-015"; a suffix that is not a number throws.
        serial = largest.mid(prefix.size()).toInt(&ok);
        if (!ok)
            throw TDbError(QStringLiteral("“%1”不是有效的编号").arg(largest));
    }
    // Padded to at least three digits, so the first sheet of the day (serial 0 + 1) ends "-001".
    return prefix + QStringLiteral("%1").arg(serial + 1, 3, 10, QLatin1Char('0'));
}

QString SavePaySheet(TConnection &cnn, const TPaySheet &sheet, const QDate &today)
{
    TTransaction tr(cnn);
    // Nothing is read before the lock, as the note above requires; the number check and the
    // drawing of a new number happen under it.
    LockTableForWrite(cnn, kSalaryM);
    const TParams values{{QStringLiteral("Date"), sqlDate(sheet.date)},
                         {QStringLiteral("Fzr"), sheet.fzr.trimmed()},
                         {QStringLiteral("BegDate"), sqlDate(sheet.begDate)},
                         {QStringLiteral("EndDate"), sqlDate(sheet.endDate)},
                         {QStringLiteral("Mem"), sheet.mem}};
    QString code = sheet.code.trimmed();
    if (sheet.id == 0) {
        // An empty code is never looked up; a code already used by another sheet counts as taken.
        const bool taken = !code.isEmpty()
            && !ScalarBound(cnn, QStringLiteral("Select F_ID From SalaryM Where F_Code = :Code"), {{QStringLiteral("Code"), code}})
                    .isNull();
        if (code.isEmpty() || taken)
            code = NextPaySheetCode(cnn, today);
        TParams p = values;
        p.insert(QStringLiteral("Code"), code);
        // A new sheet starts with all five totals at zero; its lines fill them later through
        // storeTotals.
        const TMoney zero;
        for (const char *name : {"JbGz", "Inc", "Dec", "Yf", "Sf"})
            p.insert(QLatin1String(name), zero.ToSql());
        ExecBound(cnn,
                  QStringLiteral("Insert Into SalaryM(F_Code,F_Date,F_Fzr,F_BegDate,F_EndDate, F_JbGz,F_Inc,F_Dec,F_Yf,F_Sf,F_mem)"
                                 "Values(:Code,:Date,:Fzr,:BegDate, :EndDate,:JbGz,:Inc,:Dec,:Yf,:Sf,:Mem) "),
                  p);
        // Diffing an empty map against the stored row records every column as inserted.
        RecordAudit(cnn, kSalaryM, code, QString::fromUtf8(kAuditInsert),
                    DiffRow({}, ReadRow(cnn, kSalaryM, QStringLiteral("F_Code"), code)));
    } else {
        // F_Code is the trail key column, so a conflict names whoever last touched the sheet by
        // its number.
        GuardRow(cnn, sheet.guard, kSalaryM, QStringLiteral("F_ID"), sheet.id, QStringLiteral("F_Code"));
        const QVariantMap before = ReadRow(cnn, kSalaryM, QStringLiteral("F_ID"), sheet.id);
        if (before.isEmpty())
            throw TDbError(QStringLiteral("单据 %1 已不存在").arg(code));
        // The number comes from the stored row, not sheet.code; the update below never sets
        // F_Code, so a changed sheet keeps its number.
        code = before.value(QStringLiteral("f_code")).toString();
        TParams p = values;
        p.insert(QStringLiteral("ID"), sheet.id);
        // The totals are not in the Set list, which is how a changed sheet keeps its totals.
        ExecBound(cnn,
                  QStringLiteral("Update SalaryM Set F_Date = :Date,F_Fzr = :Fzr,F_BegDate = :BegDate, F_EndDate = :EndDate,"
                                 "F_Mem = :Mem Where F_ID = :ID"),
                  p);
        const TAuditChanges changes = DiffRow(before, ReadRow(cnn, kSalaryM, QStringLiteral("F_ID"), sheet.id));
        if (!changes.isEmpty())
            RecordAudit(cnn, kSalaryM, code, QString::fromUtf8(kAuditUpdate), changes);
    }
    tr.Commit();
    return code;
}

int SavePayLine(TConnection &cnn, const TPayLine &line)
{
    TTransaction tr(cnn);
    LockTableForWrite(cnn, kSalaryM);
    // Shared by the insert and the update; each adds its own key parameter below.
    TParams p{{QStringLiteral("Bm"), line.bm.trimmed()},
              {QStringLiteral("EmpCode"), line.empCode.trimmed()},
              {QStringLiteral("JbGz"), line.jbGz.ToSql()},
              {QStringLiteral("YfGz"), line.yf.ToSql()},
              {QStringLiteral("SfGz"), line.sf.ToSql()},
              {QStringLiteral("Mem"), line.mem}};
    // Array index k feeds parameters Inc(k+1) and Dec(k+1), i.e. Inc1..Inc5 and Dec1..Dec5.
    for (int k = 0; k < 5; ++k) {
        p.insert(QStringLiteral("Inc%1").arg(k + 1), line.inc[k].ToSql());
        p.insert(QStringLiteral("Dec%1").arg(k + 1), line.dec[k].ToSql());
    }
    int id = line.id;
    QString code = line.code.trimmed();
    if (id == 0) {
        // A line is only inserted into a sheet that exists at this point under the lock; otherwise
        // it throws before writing.
        if (ScalarBound(cnn, QStringLiteral("Select F_ID From SalaryM Where F_Code = :Code"), {{QStringLiteral("Code"), code}})
                .isNull())
            throw TDbError(QStringLiteral("单据 %1 不存在").arg(code));
        p.insert(QStringLiteral("Code"), code);
        // A query of its own so lastInsertId can be read after the insert.
        QSqlQuery q(cnn.Database());
        TParams lower;
        for (auto it = p.constBegin(); it != p.constEnd(); ++it)
            lower.insert(it.key().toLower(), it.value());
        RunStatement(cnn, q,
                     QStringLiteral("Insert Into SalaryD(F_Code,F_Bm,F_EmpCode,F_JbGz,F_Inc1,F_Inc2,F_Inc3, F_Inc4,F_Inc5,"
                                    "F_Dec1,F_Dec2,F_Dec3,F_Dec4,F_Dec5,F_YfGz,F_SfGz,F_Mem) Values(:Code,:Bm,:EmpCode,:JbGz,"
                                    ":Inc1,:Inc2,:Inc3,:Inc4,:Inc5,:Dec1,:Dec2, :Dec3,:Dec4,:Dec5,:YfGz,:SfGz,:Mem)"),
                     lower);
        id = q.lastInsertId().toInt();
        if (id <= 0)   // under the write lock the newest line is this one
            id = ScalarBound(cnn, QStringLiteral("Select Max(F_ID) From SalaryD")).toInt();
        // Line trail entries are keyed by the line's F_ID as text.
        RecordAudit(cnn, kSalaryD, QString::number(id), QString::fromUtf8(kAuditInsert),
                    DiffRow({}, ReadRow(cnn, kSalaryD, QStringLiteral("F_ID"), id)));
    } else {
        // No audit key column is passed, so the conflict's trail lookup uses the line's F_ID.
        GuardRow(cnn, line.guard, kSalaryD, QStringLiteral("F_ID"), id);
        const QVariantMap before = ReadRow(cnn, kSalaryD, QStringLiteral("F_ID"), id);
        if (before.isEmpty())
            throw TDbError(QStringLiteral("明细 %1 已不存在").arg(id));
        // The sheet is taken from the stored line; the update never sets F_Code, so totals are
        // worked out for the sheet the line belongs to.
        code = before.value(QStringLiteral("f_code")).toString();
        p.insert(QStringLiteral("ID"), id);
        ExecBound(cnn,
                  QStringLiteral("Update SalaryD Set F_Bm = :Bm,F_EmpCode = :EmpCode,F_JbGz = :JbGz, F_Inc1 = :Inc1,"
                                 "F_Inc2 = :Inc2,F_Inc3 = :Inc3,F_Inc4 = :Inc4, F_Inc5 = :Inc5,F_Dec1 = :Dec1,F_Dec2 = :Dec2,"
                                 "F_Dec3 = :Dec3, F_Dec4 = :Dec4,F_Dec5 = :Dec5,F_YfGz = :YfGz,F_SfGz = :SfGz,F_Mem = :Mem "
                                 "Where F_ID = :ID"),
                  p);
        const TAuditChanges changes = DiffRow(before, ReadRow(cnn, kSalaryD, QStringLiteral("F_ID"), id));
        if (!changes.isEmpty())
            RecordAudit(cnn, kSalaryD, QString::number(id), QString::fromUtf8(kAuditUpdate), changes);
    }
    // Runs after the line write and before Commit, so the line and its sheet's totals are
    // committed together.
    storeTotals(cnn, code);
    tr.Commit();
    return id;
}

int DeletePayLine(TConnection &cnn, int lineId)
{
    TTransaction tr(cnn);
    LockTableForWrite(cnn, kSalaryM);
    // Read before the delete: it gives the trail entry's old columns and the sheet whose totals
    // must be stored again.
    const QVariantMap before = ReadRow(cnn, kSalaryD, QStringLiteral("F_ID"), lineId);
    // An unknown line id returns 0 with nothing written or committed.
    if (before.isEmpty())
        return 0;
    const int n = ExecBound(cnn, QStringLiteral("Delete From SalaryD Where F_ID = :ID"), {{QStringLiteral("ID"), lineId}});
    RecordAudit(cnn, kSalaryD, QString::number(lineId), QString::fromUtf8(kAuditDelete), DiffRow(before, {}));
    storeTotals(cnn, before.value(QStringLiteral("f_code")).toString());
    tr.Commit();
    return n;
}

int DeletePaySheet(TConnection &cnn, const QString &code)
{
    TTransaction tr(cnn);
    LockTableForWrite(cnn, kSalaryM);
    const QVariantMap sheet = ReadRow(cnn, kSalaryM, QStringLiteral("F_Code"), code);
    if (sheet.isEmpty())
        return 0;
    // Line ids are collected before the delete because the rows are gone afterwards; each gets its
    // own delete entry without a column diff.
    QList<int> lines;
    {
        QSqlQuery q(cnn.Database());
        RunStatement(cnn, q, QStringLiteral("Select F_ID From SalaryD Where F_Code = :code order by F_ID"),
                     {{QStringLiteral("code"), code}});
        while (q.next())
            lines << q.value(0).toInt();
    }
    // Lines are deleted before the sheet row, inside the same transaction.
    ExecBound(cnn, QStringLiteral("Delete From SalaryD Where F_Code = :Code"), {{QStringLiteral("Code"), code}});
    for (int id : std::as_const(lines))
        RecordAudit(cnn, kSalaryD, QString::number(id), QString::fromUtf8(kAuditDelete));
    const int n = ExecBound(cnn, QStringLiteral("Delete From SalaryM Where F_Code = :Code"), {{QStringLiteral("Code"), code}});
    RecordAudit(cnn, kSalaryM, code, QString::fromUtf8(kAuditDelete), DiffRow(sheet, {}));
    tr.Commit();
    return n;
}

TSheetTotals ReadLineTotals(TConnection &cnn, const QString &code)
{
    // Each entry is the cents expression of one column; joined with " + " they form a per-line sum
    // of the five amounts.
    QStringList inc, dec;
    for (int k = 0; k < 5; ++k) {
        inc << centsOf(incColumn(k));
        dec << centsOf(decColumn(k));
    }
    TSheetTotals t;
    {
        QSqlQuery q(cnn.Database());
        RunStatement(cnn, q,
                     QStringLiteral("Select sum(%1), sum(%2), sum(%3), sum(%4), sum(%5) From SalaryD Where F_Code = :code")
                         .arg(centsOf(QStringLiteral("F_JbGz")), inc.join(QLatin1String(" + ")), dec.join(QLatin1String(" + ")),
                              centsOf(QStringLiteral("F_YfGz")), centsOf(QStringLiteral("F_SfGz"))),
                     {{QStringLiteral("code"), code}});
        // A sheet without lines still returns one row of NULL sums, which read as 0 and leave the
        // totals at zero.
        if (q.next()) {
            TMoney *sums[] = {&t.jbGz, &t.inc, &t.dec, &t.yf, &t.sf};
            for (int i = 0; i < 5; ++i)
                *sums[i] = TMoney::FromCents(q.value(i).toLongLong());
        }
    }
    // Each line is paid on its own: the breakdown of every paid amount, once per amount.
    QSqlQuery q(cnn.Database());
    // Lines with the same paid amount share one breakdown that is multiplied by their count: three
    // lines paid 287.65 give one row (28765, 3), so 2 * 3 = 6 hundreds.
    RunStatement(cnn, q,
                 QStringLiteral("Select %1 as F_Cents, count(*) as F_Lines From SalaryD Where F_Code = :code And F_SfGz > 0 "
                                "Group By %1")
                     .arg(centsOf(QStringLiteral("F_SfGz"))),
                 {{QStringLiteral("code"), code}});
    while (q.next()) {
        const TCashCounts one = CashBreakdown(TMoney::FromCents(q.value(0).toLongLong()));
        const qint64 lines = q.value(1).toLongLong();
        for (int i = 0; i < kCashKinds; ++i)
            t.cash.count[i] += one.count[i] * lines;
    }
    return t;
}
