// The statement forms the windows write, run on the engine under test.
#include "TestDb.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "storage/SqlDialect.h"
#include "storage/RecordSet.h"

#include <QTest>

// Checks text rewriting and parameter parsing without a database. Then each where form is run
// against fresh rows on the engine under test.
class TestSqlDialect : public QObject
{
    Q_OBJECT
private slots:
    void translate_data();
    void translate();
    void parameters_data();
    void parameters();
    void formsOnEngine_data();
    void formsOnEngine();
    void typedTextStaysText_data();
    void typedTextStaysText();
    void bindNamesIgnoreCase();
    void unboundParameterFails();
    void moneyIsExact();
    void valuesReadBackTyped();

private:
    // Code and name both receive the name. F_JbGz is always "1000.00", and flag defaults to false.
    void insertEmployee(TTestDb &db, const QString &name, const QString &dept, bool sex, const QString &begDate,
                        const QString &birthday, bool flag = false);
};

void TestSqlDialect::translate_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");
    // A #...# date becomes quoted text on SQLite and a timestamp literal on PostgreSQL.
    QTest::newRow("day literal") << "a >= #2024-05-01#" << "a >= '2024-05-01'" << "a >= timestamp '2024-05-01'";
    // Month and day are zero-padded, so #2024-5-1# becomes '2024-05-01'.
    QTest::newRow("unpadded day") << "a = #2024-5-1#" << "a = '2024-05-01'" << "a = timestamp '2024-05-01'";
    QTest::newRow("month literal is its first day") << "a <= #2025-01#" << "a <= '2025-01-01'" << "a <= timestamp '2025-01-01'";
    QTest::newRow("time of day kept") << "a = #2024-05-01 08:30:00#" << "a = '2024-05-01 08:30:00'"
                                      << "a = timestamp '2024-05-01 08:30:00'";
    // A time of exactly midnight is dropped, leaving the plain day.
    QTest::newRow("midnight is the day") << "a = #2024-05-01 00:00:00#" << "a = '2024-05-01'" << "a = timestamp '2024-05-01'";
    // Hashes inside a quoted literal or after a "--" comment are left alone.
    QTest::newRow("hash inside a literal") << "a = '#2024-05-01#'" << "a = '#2024-05-01#'" << "a = '#2024-05-01#'";
    QTest::newRow("not a date") << "a = '1' -- #x#" << "a = '1' -- #x#" << "a = '1' -- #x#";
    // A date that does not exist, such as 30 February, is not rewritten at all.
    QTest::newRow("impossible date left alone") << "a = #2024-02-30#" << "a = #2024-02-30#" << "a = #2024-02-30#";
    // IsNull becomes coalesce on both engines. Like becomes ILIKE only on PostgreSQL, matching
    // SQLite's case-insensitive LIKE for ASCII.
    QTest::newRow("IsNull") << "IsNull(F_dept,'') Like '%a'" << "coalesce(F_dept,'') Like '%a'"
                            << "coalesce(F_dept,'') ILIKE '%a'";
    QTest::newRow("like in text untouched") << "F_Name = 'like it'" << "F_Name = 'like it'" << "F_Name = 'like it'";
    QTest::newRow("doubled quote") << "F_Name like 'O''Neil #1#'" << "F_Name like 'O''Neil #1#'"
                                   << "F_Name ILIKE 'O''Neil #1#'";
    // PostgreSQL's LIKE treats backslash as its default escape, so the backslash is doubled to
    // stay a plain character.
    QTest::newRow("backslash in a pattern is a character") << "F_Name like 'C:\\a%'" << "F_Name like 'C:\\a%'"
                                                           << "F_Name ILIKE 'C:\\\\a%'";
    // The rewrite applies only to the word IsNull itself, not to a longer name that starts with
    // it.
    QTest::newRow("column named like a function") << "select IsNullFlag from t" << "select IsNullFlag from t"
                                                  << "select IsNullFlag from t";
}

void TestSqlDialect::translate()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QCOMPARE(TSqlDialect(TEngine::Sqlite).Translate(sql), sqlite);
    QCOMPARE(TSqlDialect(TEngine::Postgres).Translate(sql), postgres);
}

void TestSqlDialect::parameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");
    // Each :name becomes "?", and the names are kept in order with their original case. A repeated
    // name, as in the "repeated" row, is listed once for each occurrence.
    QTest::newRow("two") << "insert into t (a, b) values (:A, :bee)" << "insert into t (a, b) values (?, ?)"
                         << QStringList{"A", "bee"};
    QTest::newRow("inside literal") << "select ':x' from t where a = :ID" << "select ':x' from t where a = ?"
                                    << QStringList{"ID"};
    // A "::" cast, and a colon inside a quoted literal, are not parameters.
    QTest::newRow("cast") << "select a::text from t" << "select a::text from t" << QStringList{};
    QTest::newRow("time text") << "select '10:30' from t" << "select '10:30' from t" << QStringList{};
    QTest::newRow("repeated") << "a = :x or b = :X" << "a = ? or b = ?" << QStringList{"x", "X"};
}

void TestSqlDialect::parameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);
    const TParsedStatement parsed = ParseParameters(sql);
    QCOMPARE(parsed.sql, positional);
    QCOMPARE(parsed.paramNames, names);
}

void TestSqlDialect::insertEmployee(TTestDb &db, const QString &name, const QString &dept, bool sex,
                                    const QString &begDate, const QString &birthday, bool flag)
{
    TRecordSet q(&db.Dm().adoCnn);
    q.SetSQL(QStringLiteral("insert into Employee (F_Code, F_Name, F_Bm, F_Sex, F_BegDate, F_Birthday, F_Flag, F_JbGz) "
                            "values (:Code, :Name, :Bm, :Sex, :BegDate, :Birthday, :Flag, :JbGz)"));
    q.SetParam(QStringLiteral("Code"), name);
    q.SetParam(QStringLiteral("Name"), name);
    q.SetParam(QStringLiteral("Bm"), dept);
    q.SetParam(QStringLiteral("Sex"), sex);
    q.SetParam(QStringLiteral("BegDate"), begDate);
    q.SetParam(QStringLiteral("Birthday"), birthday);
    q.SetParam(QStringLiteral("Flag"), flag);
    q.SetParam(QStringLiteral("JbGz"), QStringLiteral("1000.00"));
    q.ExecSQL();
}

void TestSqlDialect::formsOnEngine_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("names");
    // #2025-01# becomes 2025-01-01 at midnight, so Jan1 is included, Jan2 is one day past the
    // range, and Nov30 at 23:59 falls before it.
    QTest::newRow("December range takes 1 January too")
        << "F_BegDate >= #2024-12-01# And F_BegDate <= #2025-01#" << QStringList{"Dec1", "Dec31", "Jan1"};
    QTest::newRow("day literal equality") << "F_BegDate = #2024-12-31#" << QStringList{"Dec31"};
    // Dec1 was born 1990-03-05 and Jan1 on 1990-12-31; the other birth years differ.
    QTest::newRow("Year()") << "Year(F_Birthday) = 1990" << QStringList{"Dec1", "Jan1"};
    // Only the Nobirthday row, dated 1900-08-14, falls in month 8.
    QTest::newRow("Month() finds the sentinel in August") << "Month(f_birthday) = 8" << QStringList{"Nobirthday"};
    // Nov30 has sex true but was inserted with flag true, so only Dec1 and Jan1 remain.
    QTest::newRow("true and false") << "F_Sex = true And F_flag = false" << QStringList{"Dec1", "Jan1"};
    // The departments of Dec1 and Jan2 end with the pattern's text; those of Jan1, Dec31 and Nov30
    // do not.
    QTest::newRow("IsNull with suffix match") << "IsNull(F_Bm,'') Like '%技术部'" << QStringList{"Dec1", "Jan2"};
    // The Nobirthday row is inserted without F_Bm, so its null department coalesces to ''.
    QTest::newRow("null department reads as empty") << "IsNull(F_Bm,'') = ''" << QStringList{"Nobirthday"};
    QTest::newRow("LIKE ignores letter case") << "F_Name like 'DEC%'" << QStringList{"Dec1", "Dec31"};
    // The rows with sex false are Dec31, Jan2 and the directly inserted Nobirthday.
    QTest::newRow("sub-select in In") << "F_Name In (select F_Name from Employee where F_Sex = false)"
                                      << QStringList{"Dec31", "Jan2", "Nobirthday"};
}

void TestSqlDialect::formsOnEngine()
{
    QFETCH(QString, where);
    QFETCH(QStringList, names);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    insertEmployee(db, QStringLiteral("Dec1"), QStringLiteral("技术部"), true, QStringLiteral("2024-12-01"), QStringLiteral("1990-03-05"));
    insertEmployee(db, QStringLiteral("Dec31"), QStringLiteral("财务部"), false, QStringLiteral("2024-12-31"), QStringLiteral("1991-01-01"));
    insertEmployee(db, QStringLiteral("Jan1"), QStringLiteral("销售部"), true, QStringLiteral("2025-01-01"), QStringLiteral("1990-12-31"));
    insertEmployee(db, QStringLiteral("Jan2"), QStringLiteral("研发技术部"), false, QStringLiteral("2025-01-02"), QStringLiteral("1989-12-31"));
    insertEmployee(db, QStringLiteral("Nov30"), QStringLiteral("销售部"), true, QStringLiteral("2024-11-30 23:59:00"), QStringLiteral("1988-02-02"), true);
    TRecordSet q(&db.Dm().adoCnn);
    // This insert writes #...# literals straight into the statement, so the rewriting also applies
    // to inserts. F_Bm is left null.
    q.SetSQL(QStringLiteral("insert into Employee (F_Code, F_Name, F_Sex, F_BegDate, F_Birthday) values ('N', 'Nobirthday', false, #1900-08-14#, #1900-08-14#)"));
    q.ExecSQL();

    TRecordSet rs(&db.Dm().adoCnn);
    QVERIFY(db.Dm().OpenSql(QStringLiteral("select F_Name from Employee where ") + where + QStringLiteral(" order by F_Name"), &rs));
    QStringList found;
    for (int r = 0; r < rs.RecordCount(); ++r)
        found << rs.Value(r, 0).toString();
    // Both lists are sorted so that only membership is compared, not order.
    names.sort();
    found.sort();
    QCOMPARE(found, names);
}

void TestSqlDialect::typedTextStaysText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "O'Neil";
    QTest::newRow("two apostrophes") << "''";
    QTest::newRow("injection attempt") << "x'; delete from Employee; --";
    QTest::newRow("hash date") << "#2024-01-01#";
    QTest::newRow("colon name") << ":Name";
    QTest::newRow("backslash") << "C:\\temp\\'a'";
    QTest::newRow("Chinese with full-width quote") << "王’小明'";
}

void TestSqlDialect::typedTextStaysText()
{
    QFETCH(QString, text);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // QuotedStr must keep each text as one literal. The final count of 1 shows that no second
    // statement ran and no row was deleted.
    QVERIFY(db.Dm().ExecSql(QStringLiteral("insert into Employee (F_Code, F_Name) values ('1', ") + QuotedStr(text) + QStringLiteral(")")));
    QCOMPARE(db.Dm().GetFieldStr(QStringLiteral("select F_Name from Employee where F_Name = ") + QuotedStr(text)), text);
    // The text with % appended must match itself as a prefix; on PostgreSQL this relies on
    // backslashes being doubled in ILIKE.
    QCOMPARE(db.Dm().GetFieldInt(QStringLiteral("select count(*) from Employee where F_Name like ") + QuotedStr(text + QStringLiteral("%"))), 1);
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Employee")).toInt(), 1);
}

void TestSqlDialect::bindNamesIgnoreCase()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TRecordSet q(&db.Dm().adoCnn);
    q.SetSQL(QStringLiteral("insert into Employee (F_Code, F_Name) values (:Code, :Name)"));
    // These names differ in case from :Code and :Name in the statement, yet they still bind.
    q.SetParam(QStringLiteral("code"), QStringLiteral("E1"));
    q.SetParam(QStringLiteral("NAME"), QStringLiteral("李雷"));
    q.ExecSQL();
    QCOMPARE(db.Scalar(QStringLiteral("select F_Name from Employee where F_Code = 'E1'")).toString(), QStringLiteral("李雷"));
}

void TestSqlDialect::unboundParameterFails()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TRecordSet q(&db.Dm().adoCnn);
    q.SetSQL(QStringLiteral("insert into Employee (F_Code, F_Name) values (:Code, :Name)"));
    q.SetParam(QStringLiteral("Code"), QStringLiteral("E1"));
    // :Name is never set, so ExecSQL must throw, and the count afterwards shows that no partial
    // row was written.
    QVERIFY_THROWS_EXCEPTION(TDbError, q.ExecSQL());
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from Employee")).toInt(), 0);
}

void TestSqlDialect::moneyIsExact()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // The amounts sum to 0.1 + 0.2 + 1234567.8912 - 0.0001 = 1234568.1911.
    const QStringList amounts = {QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("1234567.8912"),
                                 QStringLiteral("-0.0001")};
    for (const QString &a : amounts) {
        TRecordSet q(&db.Dm().adoCnn);
        q.SetSQL(QStringLiteral("insert into SalaryD (F_Code, F_JbGz) values ('S', :JbGz)"));
        q.SetParam(QStringLiteral("JbGz"), a);
        q.ExecSQL();
    }
    TRecordSet rs(&db.Dm().adoCnn);
    QVERIFY(db.Dm().OpenSql(QStringLiteral("select F_JbGz from SalaryD order by F_ID"), &rs));
    // The money column reads back as Currency, not as a plain float.
    QCOMPARE(rs.FieldKind(0), TFieldKind::Currency);
    QCOMPARE(rs.Value(2, 0).toDouble(), 1234567.8912);
    // Summed to the fourth decimal: no binary fractions left over.
    const double sum = db.Dm().GetFieldFloat(QStringLiteral("select Sum(F_JbGz) from SalaryD"));
    // 1234568.1911 × 10000 rounds to 12345681911. qRound64 absorbs only the final conversion to
    // double, so a lost or drifted fourth decimal would still fail.
    QCOMPARE(qRound64(sum * 10000), Q_INT64_C(12345681911));
    // The text form of a money value parses back to the exact amount.
    QCOMPARE(db.Dm().GetFieldStr(QStringLiteral("select F_JbGz from SalaryD where F_JbGz > 1000")).toDouble(), 1234567.8912);
}

void TestSqlDialect::valuesReadBackTyped()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    insertEmployee(db, QStringLiteral("A"), QStringLiteral("技术部"), true, QStringLiteral("2024-12-01"), QStringLiteral("1990-03-05"));
    TRecordSet rs(&db.Dm().adoCnn);
    QVERIFY(db.Dm().OpenSql(QStringLiteral("select F_Sex, F_BegDate, F_Flag, F_ID, F_Name from Employee"), &rs));
    // Field names are matched regardless of letter case, and sex comes back as a real Bool, not as
    // a number.
    QCOMPARE(rs.FieldValue(QStringLiteral("f_sex")).typeId(), int(QMetaType::Bool));
    QCOMPARE(rs.FieldValue(QStringLiteral("F_SEX")).toBool(), true);
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Flag")).toBool(), false);
    // The date passed as text "2024-12-01" reads back as a date-time at midnight.
    QCOMPARE(rs.FieldValue(QStringLiteral("F_BegDate")).toDateTime(), QDateTime(QDate(2024, 12, 1), QTime(0, 0)));
    QCOMPARE(rs.FieldKind(rs.FieldIndex(QStringLiteral("F_BegDate"))), TFieldKind::DateTime);
    // As text, a midnight date shows without its time part, both through GetFieldStr and through
    // DateText.
    QCOMPARE(db.Dm().GetFieldStr(QStringLiteral("select F_BegDate from Employee")), QStringLiteral("2024-12-01"));
    QCOMPARE(DateText(rs.FieldValue(QStringLiteral("F_BegDate"))), QStringLiteral("2024-12-01"));
}

QTEST_MAIN(TestSqlDialect)
#include "tst_sqldialect.moc"
