// Pay sheet writes: numbers of the day, exact totals and cash breakdown, deletes, the audit trail,
// and two workstations adding sheets at the same time.
#include "TestDb.h"
#include "Workstations.h"

#include "data/DataDm.h"
#include "rules/PayRules.h"
#include "storage/Clock.h"
#include "storage/DbError.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Checks the pay rules against a fresh test database. CashBreakdown and the two money text forms
// are driven through data rows. Sheet numbering, sheet and line saves, deletes and line totals are
// checked by reading back the SalaryM, SalaryD and AuditLog rows they leave. Amounts go in as text
// through yuan and come back through stored, so every comparison is in whole cents rather than
// floating sums. init pins the clock to the sheet day the tests use, and the last test runs two
// connections at once through RunOnTwoWorkstations and checks that the day's numbers form one
// unbroken series.
TMoney yuan(const char *text)
{
    // Every amount the tests pass is well-formed decimal text, so the parse result is unwrapped
    // directly.
    return TMoney::Parse(QString::fromLatin1(text)).value();
}

TPayLine payLine(const QString &code, const char *base, const char *paid)
{
    TPayLine line;
    line.code = code;
    line.empCode = QStringLiteral("张三");
    line.bm = QStringLiteral("财务部");
    line.jbGz = yuan(base);
    // Payable is taken before paid is set, and with only the base filled in it equals the base, so
    // payLine(code, "100", …) owes exactly 100.
    line.yf = line.Payable();
    line.sf = yuan(paid);
    return line;
}

TMoney stored(TTestDb &db, const QString &sql)
{
    // Reads a money column through TMoney, so sheet totals compare exactly in cents whatever type
    // the engine hands back.
    return TMoney::FromVariant(db.Scalar(sql));
}

QList<qint64> storedCash(TTestDb &db, const QString &code)
{
    QList<qint64> counts;
    // One query per cash column, in the order of kCashColumns, so the list lines up with countsOf
    // and with the denominations listed in cashBreakdown_data.
    for (const char *column : kCashColumns)
        counts << db.Scalar(QStringLiteral("select %1 from SalaryM where F_Code = '%2'").arg(QLatin1String(column), code)).toLongLong();
    return counts;
}

QList<qint64> countsOf(const TCashCounts &c)
{
    // Copies the per-denomination counts into a list that QCOMPARE can set against the expected
    // rows.
    return QList<qint64>(c.count.begin(), c.count.end());
}

} // namespace

class TestPayRules : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts at 9:00 on 2024-05-06, the same day the tests pass as their sheet date.
    void init() { PinClock(QDateTime(QDate(2024, 5, 6), QTime(9, 0))); }
    void cleanup() { PinClock(QDateTime()); }

    void cashBreakdown_data();
    void cashBreakdown();
    void moneyTexts_data();
    void moneyTexts();
    void sheetNumbersOfTheDay();
    void linesKeepTotalsExact();
    void deleteLineAndSheet();
    void twoWorkstationsNeverShareANumber();
};

void TestPayRules::cashBreakdown_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QList<qint64>>("counts");   // 100, 50, 10, 5, 1, 0.5, 0.1, 0.05, 0.01
    // Greedy from the largest piece: 187.65 = 100 + 50 + 3×10 + 5 + 2×1 + 0.5 + 0.1 + 0.05,
    // leaving nothing for 0.01.
    QTest::newRow("187.65") << "187.65" << QList<qint64>{1, 1, 3, 1, 2, 1, 1, 1, 0};
    QTest::newRow("0.07") << "0.07" << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 1, 2};
    QTest::newRow("100") << "100" << QList<qint64>{1, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("1") << "1.00" << QList<qint64>{0, 0, 0, 0, 1, 0, 0, 0, 0};
    // 99.99 uses every piece but 100: 50 + 4×10 + 5 + 4×1 + 0.5 + 4×0.1 + 0.05 + 4×0.01.
    QTest::newRow("99.99") << "99.99" << QList<qint64>{0, 1, 4, 1, 4, 1, 4, 1, 4};
    // Exactly three tenths, where a binary sum of 0.1 and 0.2 is not exactly 0.30.
    QTest::newRow("0.30, binary 0.1 + 0.2") << "0.30" << QList<qint64>{0, 0, 0, 0, 0, 0, 3, 0, 0};
    // No piece is larger than 100, so the hundreds take the whole 12300 as 123 notes.
    QTest::newRow("12345.55") << "12345.55" << QList<qint64>{123, 0, 4, 1, 0, 1, 0, 1, 0};
    QTest::newRow("zero") << "0" << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A negative amount breaks into nothing at all.
    QTest::newRow("negative") << "-187.65" << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void TestPayRules::cashBreakdown()
{
    QFETCH(QString, amount);
    QFETCH(QList<qint64>, counts);
    const TMoney m = TMoney::Parse(amount).value();
    const TCashCounts c = CashBreakdown(m);
    QCOMPARE(countsOf(c), counts);
    // The pieces must add back to the amount; zero and negative amounts are skipped, since their
    // counts are all zero.
    if (m.Cents() > 0)
        QCOMPARE(c.Sum(), m);
}

void TestPayRules::moneyTexts_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("dotZero");
    QTest::newRow("whole") << "4500" << "4500" << "4500.00";
    // The plain form trims trailing zeros (12.50 gives 12.5), while the dot-zero form keeps two
    // decimals in every row.
    QTest::newRow("one decimal") << "12.50" << "12.5" << "12.50";
    // The dot-zero form drops the leading zero below one yuan: 0.5 is ".50", 0 is ".00", and −0.07
    // keeps its sign as "-.07".
    QTest::newRow("below one") << "0.5" << "0.5" << ".50";
    QTest::newRow("zero") << "0" << "0" << ".00";
    QTest::newRow("negative cents") << "-0.07" << "-0.07" << "-.07";
}

void TestPayRules::moneyTexts()
{
    QFETCH(QString, amount);
    QFETCH(QString, plain);
    QFETCH(QString, dotZero);
    QCOMPARE(MoneyPlainText(TMoney::Parse(amount).value()), plain);
    QCOMPARE(MoneyDotZeroText(TMoney::Parse(amount).value()), dotZero);
}

void TestPayRules::sheetNumbersOfTheDay()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TConnection &cnn = db.Dm().adoCnn;
    const QDate day(2024, 5, 6);
    // A number is the day as yymmdd plus a three-digit count; with no sheet yet, the count starts
    // at 001.
    QCOMPARE(NextPaySheetCode(cnn, day), QStringLiteral("240506-001"));
    TPaySheet sheet;
    sheet.code = NextPaySheetCode(cnn, day);
    // A quote in a text field must survive the write; the check below escapes it as O''Neil.
    sheet.fzr = QStringLiteral("O'Neil");
    // The number asked for is still free, so the save keeps it.
    QCOMPARE(SavePaySheet(cnn, sheet, day), QStringLiteral("240506-001"));
    QCOMPARE(NextPaySheetCode(cnn, day), QStringLiteral("240506-002"));
    // The number shown was taken meanwhile: the save draws the next one.
    QCOMPARE(SavePaySheet(cnn, sheet, day), QStringLiteral("240506-002"));
    // The count belongs to the day: the next day starts again at 001, even with two sheets on the
    // 6th.
    QCOMPARE(NextPaySheetCode(cnn, day.addDays(1)), QStringLiteral("240507-001"));
    // Both saves inserted a new row, since this sheet never had an id.
    QCOMPARE(db.Scalar("select count(*) from SalaryM where F_Fzr = 'O''Neil'").toInt(), 2);
    // A new sheet starts with zero totals and the empty date where none was picked.
    QCOMPARE(stored(db, "select F_Sf from SalaryM where F_Code = '240506-001'"), TMoney());
    QCOMPARE(DateText(db.Scalar("select F_BegDate from SalaryM where F_Code = '240506-001'")), QStringLiteral("1900-08-14"));
    // Changing the header keeps number and totals, and leaves its changes in the trail.
    TPaySheet change;
    // With the id set, the save updates that row and does not use the code given, so the result is
    // still 240506-001.
    change.id = db.Scalar("select F_ID from SalaryM where F_Code = '240506-001'").toInt();
    change.code = QStringLiteral("ignored");
    change.fzr = QStringLiteral("李四");
    change.begDate = QDate(2024, 4, 1);
    QCOMPARE(SavePaySheet(cnn, change, day), QStringLiteral("240506-001"));
    QCOMPARE(db.Scalar("select F_Fzr from SalaryM where F_Code = '240506-001'").toString(), QStringLiteral("李四"));
    // One trail row from the insert, one from this change.
    QCOMPARE(db.Scalar("select count(*) from AuditLog where F_Table = 'SalaryM' and F_Key = '240506-001'").toInt(), 2);
    QVERIFY(db.Scalar("select F_Changes from AuditLog where F_Action = '修改' and F_Table = 'SalaryM'").toString().contains(QStringLiteral("李四")));
}

void TestPayRules::linesKeepTotalsExact()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TConnection &cnn = db.Dm().adoCnn;
    TPaySheet sheet;
    // A default sheet is written, and the number drawn for it is used for every line.
    const QString code = SavePaySheet(cnn, sheet, QDate(2024, 5, 6));

    // Amounts whose binary sums miss by a fraction of a cent: 0.1 + 0.2, ten times 0.1,
    // 1234.56 + 0.01 + … Payable = base + increments − deductions, to the cent.
    TPayLine a = payLine(code, "0.10", "0.10");
    TPayLine b = payLine(code, "0.20", "0.20");
    TPayLine c = payLine(code, "1000.10", "0");
    c.inc = {yuan("234.46"), yuan("0.01"), yuan("0.1"), yuan("0.2"), yuan("0.3")};
    c.dec = {yuan("0.07"), yuan("0.1"), yuan("0.2"), TMoney(), yuan("0.01")};
    c.yf = c.Payable();
    c.sf = yuan("187.65");
    // 1000.10 + 235.07 of increments − 0.38 of deductions = 1234.79.
    QCOMPARE(c.Payable(), yuan("1234.79"));
    TPayLine d = payLine(code, "100", "-5.5");   // paid nothing in cash
    for (TPayLine *line : {&a, &b, &c, &d})
        line->id = SavePayLine(cnn, *line);
    for (int i = 0; i < 10; ++i)
        SavePayLine(cnn, payLine(code, "0.10", "0.10"));

    const QString where = QStringLiteral(" from SalaryM where F_Code = '%1'").arg(code);
    // 0.10 + 0.20 + 1000.10 + 100 + ten lines of 0.10 = 1101.40.
    QCOMPARE(stored(db, "select F_JbGz" + where), yuan("1101.40"));
    QCOMPARE(stored(db, "select F_Inc" + where), yuan("235.07"));
    QCOMPARE(stored(db, "select F_Dec" + where), yuan("0.38"));
    // Payable: 0.10 + 0.20 + 1234.79 + 100 + 1.00 = 1336.09.
    QCOMPARE(stored(db, "select F_Yf" + where), yuan("1336.09"));
    // Paid: 0.10 + 0.20 + 187.65 − 5.5 + 1.00 = 183.45.
    QCOMPARE(stored(db, "select F_Sf" + where), yuan("183.45"));
    // Stored exactly, not as the drifting sum an engine would make of the lines.
    QCOMPARE(db.Scalar("select F_Sf" + where).toString().left(6), QStringLiteral("183.45"));
    // 0.10 eleven times, 0.20 and 187.65 each broken down; the negative line adds nothing.
    QCOMPARE(storedCash(db, code), (QList<qint64>{1, 1, 3, 1, 2, 1, 14, 1, 0}));

    // Changing a line: its own row, the sheet's totals, and the trail of both.
    c.sf = yuan("0.07");
    SavePayLine(cnn, c);
    // 183.45 − 187.65 + 0.07 = −4.13.
    QCOMPARE(stored(db, "select F_Sf" + where), yuan("-4.13"));
    // Of the 0.1 pieces, 11 + 2 stay; 0.07 adds one 0.05 and two 0.01.
    QCOMPARE(storedCash(db, code), (QList<qint64>{0, 0, 0, 0, 0, 0, 13, 1, 2}));
    // The line's insert and this change.
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from AuditLog where F_Table = 'SalaryD' and F_Key = '%1'").arg(c.id)).toInt(), 2);
    // Fifteen line saves so far (4 + 10 + 1), each rewriting the sheet's totals.
    QVERIFY(db.Scalar("select count(*) from AuditLog where F_Table = 'SalaryM' and F_Action = '修改'").toInt() >= 15);
    // Totals read from the lines agree with the stored sheet.
    QCOMPARE(ReadLineTotals(cnn, code).sf, yuan("-4.13"));

    // A line of a sheet that is not there is refused, and nothing is written.
    const int lines = db.Scalar("select count(*) from SalaryD").toInt();
    // Number 999999-999 was never drawn, so its sheet does not exist and the save throws TDbError.
    QVERIFY_THROWS_EXCEPTION(TDbError, SavePayLine(cnn, payLine(QStringLiteral("999999-999"), "1", "1")));
    QCOMPARE(db.Scalar("select count(*) from SalaryD").toInt(), lines);
}

void TestPayRules::deleteLineAndSheet()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TConnection &cnn = db.Dm().adoCnn;
    // Both sheets come from default headers on the same day and get 001 and 002.
    const QString one = SavePaySheet(cnn, {}, QDate(2024, 5, 6));
    const QString two = SavePaySheet(cnn, {}, QDate(2024, 5, 6));
    const int keep = SavePayLine(cnn, payLine(one, "100", "100"));
    const int gone = SavePayLine(cnn, payLine(one, "50.5", "50.5"));
    SavePayLine(cnn, payLine(two, "7", "7"));

    // Returns the rows deleted: 1 here, then 0 below once the line is gone, with no exception.
    QCOMPARE(DeletePayLine(cnn, gone), 1);
    const QString where = QStringLiteral(" from SalaryM where F_Code = '%1'").arg(one);
    // Only the 100 line is left, so the paid total and the cash counts follow it alone.
    QCOMPARE(stored(db, "select F_Sf" + where), yuan("100"));
    QCOMPARE(storedCash(db, one), (QList<qint64>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from AuditLog where F_Table = 'SalaryD' and F_Action = '删除' and F_Key = '%1'").arg(gone)).toInt(), 1);
    QCOMPARE(DeletePayLine(cnn, gone), 0);

    // Deleting a sheet takes its lines with it and leaves the other sheet's line, and the trail
    // gets a delete row for the line as well as for the sheet.
    QCOMPARE(DeletePaySheet(cnn, one), 1);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from SalaryD where F_Code = '%1'").arg(one)).toInt(), 0);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from SalaryM where F_Code = '%1'").arg(one)).toInt(), 0);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from SalaryD where F_Code = '%1'").arg(two)).toInt(), 1);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from AuditLog where F_Action = '删除' and F_Key = '%1'").arg(keep)).toInt(), 1);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from AuditLog where F_Action = '删除' and F_Key = '%1'").arg(one)).toInt(), 1);
}

void TestPayRules::twoWorkstationsNeverShareANumber()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // Twelve sheets per workstation, 24 in all.
    constexpr int kEach = 12;
    // Two workstations add the day's sheets at the same time.
    QStringList codes[2];
    // n picks the result list, so it can only be 0 or 1.
    const QStringList errors = RunOnTwoWorkstations(db, [&codes](TConnection &cnn, int n) {
        for (int i = 0; i < kEach; ++i) {
            TPaySheet sheet;
            sheet.code = NextPaySheetCode(cnn, QDate(2024, 5, 6));   // shown at 新增, maybe taken at 保存
            codes[n].append(SavePaySheet(cnn, sheet, QDate(2024, 5, 6)));
            SavePayLine(cnn, payLine(codes[n].constLast(), "1.5", "1.5"));
        }
    });
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QStringList all = codes[0] + codes[1];
    // Sorted, the union must be exactly 240506-001 to 240506-024, with none repeated and none
    // skipped.
    all.sort();
    QStringList expected;
    for (int i = 1; i <= 2 * kEach; ++i)
        expected << QStringLiteral("240506-%1").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(all, expected);
    QCOMPARE(db.Scalar("select count(*) from SalaryM").toInt(), 2 * kEach);
    // Each sheet holds one line of 1.5, broken into one 1 and one 0.5, so the two columns together
    // count 2 per sheet, 48 for 24 sheets.
    QCOMPARE(db.Scalar("select sum(F_yuan) + sum(F_wujiao) from SalaryM").toInt(), 2 * 2 * kEach);
}

QTEST_GUILESS_MAIN(TestPayRules)
#include "tst_payrules.moc"
