// Rows of a PostgreSQL server read straight from its client library: every value must come out
// exactly as the driver hands it over (kind, stored form, type, value), and a failing statement
// or a dropped connection must be reported as before.
#include "TestDb.h"

#include "data/DataDm.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "storage/RowLoader.h"
#include "storage/Statement.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

// Every test gets a fresh database from init holding five Employee rows, and cleanup drops it.
// Without a PostgreSQL server, each test is skipped.
class TestServerRows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sameValuesAsDriver_data();
    void sameValuesAsDriver();
    void failingStatement_data();
    void failingStatement();
    void droppedConnection();

private:
    // Owned per test function: it is created in init and reset in cleanup, so no rows carry over
    // between data rows.
    std::unique_ptr<TTestDb> m_db;
};

namespace {

// Text of a cell that tells apart what == would not: the variant's type, a date's time zone kind,
// NaN and the sign of zero.
QString describe(const QVariant &v)
{
    // A variant with no type name shows as "invalid", and a null value keeps its type in the text,
    // so a null int and a null string differ.
    QString type = QString::fromLatin1(v.typeName() ? v.typeName() : "invalid");
    if (v.isNull())
        return type + QStringLiteral(" null");
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return type + QLatin1Char(' ') + dt.toString(Qt::ISODateWithMs) + QLatin1Char(' ')
            + QString::number(int(dt.timeSpec()));
    }
    case QMetaType::Double:
        // Seventeen significant digits print a double exactly. The signbit flag separates -0.0
        // from 0.0, which == treats as equal, and NaN prints as text, so equal NaNs compare equal
        // here.
        return type + QLatin1Char(' ') + QString::number(v.toDouble(), 'g', 17)
            + (std::signbit(v.toDouble()) ? QStringLiteral(" -") : QString());
    case QMetaType::QByteArray:
        // Hex text shows zero bytes and distinguishes an empty array from a null one.
        return type + QLatin1Char(' ') + QString::fromLatin1(v.toByteArray().toHex());
    default:
        return type + QLatin1Char(' ') + v.toString();
    }
}

// Emits one line per field (name, kind, memo flag and the storage form of its column), then one
// line per cell in row order, written as "row/name description", with " isnull" added when the
// store marks it null.
QStringList describeStore(const TRowStore &s)
{
    QStringList out;
    for (size_t c = 0; c < s.fields.size(); ++c) {
        const TFieldDef &f = s.fields[c];
        out << QStringLiteral("field %1 kind %2 memo %3 storage %4")
                   .arg(f.name)
                   .arg(int(f.kind))
                   .arg(f.memo)
                   .arg(int(s.columns[c].storage));
    }
    for (int r = 0; r < s.rowCount; ++r)
        for (int c = 0; c < int(s.fields.size()); ++c)
            out << QStringLiteral("%1/%2 %3%4")
                       .arg(r)
                       .arg(s.fields[size_t(c)].name, describe(s.Cell(r, c)),
                            s.IsNull(r, c) ? QStringLiteral(" isnull") : QString());
    return out;
}

} // namespace

void TestServerRows::init()
{
    // Skipping in init skips the whole test function, including its data rows.
    if (!TTestDb::IsPostgres())
        QSKIP("reads the rows of a PostgreSQL server");
    m_db = std::make_unique<TTestDb>();
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // One row per kind of value the employee table holds, and one of nulls only.
    const char *rows[] = {
        "('001', '张三', '技术部', true, 9, 3000.5, '1900-08-14', '2024-01-31 10:30:00', '\\x00ff10'::bytea, "
        "'长文本𠀀')",
        "('002', '𠀀Ａ', '', false, -7, -50, '2024-02-29 23:59:59.5', '1999-12-31 00:00:00.123', ''::bytea, '')",
        "('003', 'O''Brien \\ 100%', ' 空格 ', false, 0, 0.0001, '2023-05-01 08:00:00.123456', "
        "'0999-01-01', '\\x89504e470d0a1a0a'::bytea, 'x')",
        "('004', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
        "('005', 'ok', '部门', true, 2147483647, 123456789012345.6789, 'infinity', '2024-01-01', NULL, NULL)",
    };
    for (const char *row : rows)
        QVERIFY(m_db->Exec(QStringLiteral("insert into Employee (F_Code, F_Name, F_Bm, F_Flag, F_GL, F_JbGz, "
                                          "F_BegDate, F_EndDate, F_Photo, F_PhotoPath) values ")
                           + QString::fromUtf8(row)));
}

void TestServerRows::cleanup()
{
    m_db.reset();
}

void TestServerRows::sameValuesAsDriver_data()
{
    QTest::addColumn<QString>("sql");
    // An empty code means no parameter is bound.
    QTest::addColumn<QString>("code");   // the :code parameter, when there is one
    QTest::newRow("every employee column") << "select * from Employee order by F_Code" << "";
    QTest::newRow("with a parameter") << "select F_Code, F_Name, F_JbGz, F_BegDate from Employee where F_Code <> :code "
                                         "order by F_Code"
                                      << "003";
    // A single row casts a literal to many server types, including NaN, infinities, negative zero,
    // padded char, a zoned timestamp, json, a leading byte-order mark and typed nulls.
    QTest::newRow("other types")
        << "select 1::int2 as i2, 9000000000::int8 as i8, 0::int8 as z8, 1.5::float8 as f8, 2.5::float4 as f4, "
           "'NaN'::float8 as nan8, '-Infinity'::float8 as inf8, -0.0::float8 as negzero, 1.23456789::numeric as num, "
           "'NaN'::numeric as nannum, date '2024-02-29' as d, date 'infinity' as dinf, 'ab'::char(4) as bp, "
           "'abc'::name as nm, time '10:11:12' as t, timestamptz '2024-01-01 10:00+08' as tz, "
           "'{\"a\": 1}'::json as js, chr(65279) || 'x' as bom, 'E\\u00e9' as latin, null::int4 as n4, "
           "null::timestamp as nts, true as b, 12 as i4, 'x' as unknown_lit, ''::text as empty, "
           "'𠀀'::varchar(3) as astral"
        << "";
    // A column that meets a value it cannot keep in its natural form goes on through the driver.
    QTest::newRow("column changes form midway")
        << "select v, n, s from (values (1, timestamp '2024-01-01 10:00', 1.5::float8, 'a'), "
           "(2, timestamp 'infinity', 'NaN'::float8, 'b'), (3, timestamp '2024-01-02', 2.5::float8, 'c'), "
           "(4, null, null, null)) t(k, v, n, s) order by k"
        << "";
}

void TestServerRows::sameValuesAsDriver()
{
    QFETCH(QString, sql);
    QFETCH(QString, code);
    QHash<QString, QVariant> params;
    if (!code.isEmpty())
        params.insert(QStringLiteral("code"), code);
    TConnection &cnn = m_db->Dm().adoCnn;
    TRowStore direct, driver;
    // The same statement is loaded twice into separate stores, once directly and once through the
    // Qt driver, and the driver's store serves as the expected result.
    LoadRows(cnn, sql, params, false, direct);
    LoadRowsThroughDriver(cnn, sql, params, driver);
    // Without this check, two empty stores would compare equal and the test would pass.
    QVERIFY(direct.rowCount > 0);
    const QStringList got = describeStore(direct);
    const QStringList want = describeStore(driver);
    QCOMPARE(got.size(), want.size());
    // Comparing line by line makes a failure name the first differing field or cell.
    for (qsizetype i = 0; i < got.size(); ++i)
        QCOMPARE(got.at(i), want.at(i));
}

void TestServerRows::failingStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("refused before any row") << "select * from NoSuchTable";
    // The divisor reaches zero only when x is 3000, so the error arrives after the server has
    // already produced earlier rows.
    QTest::newRow("fails after some rows") << "select 10 / (x - 3000) from generate_series(1, 5000) x";
}

void TestServerRows::failingStatement()
{
    QFETCH(QString, sql);
    TConnection &cnn = m_db->Dm().adoCnn;
    // Returns the message of the thrown TDbError, or an empty string when the load succeeds.
    auto failure = [&](bool direct) {
        TRowStore store;
        try {
            if (direct)
                LoadRows(cnn, sql, {}, false, store);
            else
                LoadRowsThroughDriver(cnn, sql, {}, store);
        } catch (const TDbError &e) {
            return e.Message();
        }
        return QString();
    };
    const QString direct = failure(true);
    QVERIFY(!direct.isEmpty());
    // An SQL error must not be reported as a lost connection, and both paths must give the same
    // text.
    QVERIFY(direct != TConnection::LostConnectionText());
    QCOMPARE(direct, failure(false));
    // After the failure the connection must still work: the five rows from init are still
    // readable.
    QVERIFY(cnn.Connected());
    TRecordSet rs(&cnn);
    rs.SetSQL(QStringLiteral("select F_Code from Employee order by F_Code"));
    rs.Open();
    QCOMPARE(rs.RecordCount(), 5);
}

void TestServerRows::droppedConnection()
{
    TConnection &cnn = m_db->Dm().adoCnn;
    TRecordSet rs(&cnn);
    rs.SetSQL(QStringLiteral("select * from Employee order by F_Code"));
    rs.Open();
    QCOMPARE(rs.RecordCount(), 5);
    // This is the server process serving cnn, the connection that will be killed.
    const int pid = ScalarBound(cnn, QStringLiteral("select pg_backend_pid()")).toInt();
    QVERIFY(pid > 0);
    QVERIFY(m_db->Exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid)));
    // Waiting 200 ms gives the termination time to take effect before the next open.
    QTest::qWait(200);
    QString message;
    // If no exception is thrown, message stays empty and the comparison below fails.
    try {
        rs.Open();
    } catch (const TDbError &e) {
        message = e.Message();
    }
    QCOMPARE(message, TConnection::LostConnectionText());
    QVERIFY(!rs.Active());
    // The next opening connects again.
    rs.Open();
    QCOMPARE(rs.RecordCount(), 5);
    // The first row by F_Code is '001', so its non-ASCII name shows that the reconnected read
    // returned real data.
    QCOMPARE(rs.FieldValue(QStringLiteral("F_Name")).toString(), QStringLiteral("张三"));
}

QTEST_MAIN(TestServerRows)
#include "tst_serverrows.moc"
