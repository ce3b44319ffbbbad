// The reference tables a new database brings along for the identity lookup, on the engine
// under test: their sizes, and rows the lookup depends on.
#include "TestDb.h"

#include "data/DataDm.h"

#include <QRegularExpression>
#include <QTest>

// Every test here reads the same database: it is built once in initTestCase, not per test, and
// none of the tests writes to it. The queries go through dmData, not through m_db, and m_db is
// held so the database lives for the whole run.
class TestRefData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void counts_data();
    void counts();
    void divisions_data();
    void divisions();
    void divisionCodes();
    void mobileRanges();
    void areaCodes();

private:
    // Owned by the test object. It is created in initTestCase and deleted in cleanupTestCase, so
    // it is null outside those two calls.
    TTestDb *m_db = nullptr;
};

void TestRefData::initTestCase()
{
    m_db = new TTestDb;
    // A failure here reports the engine's error text, and Qt Test then skips every test in the
    // class.
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
}

void TestRefData::cleanupTestCase()
{
    delete m_db;
    // Reset so a second cleanup call would delete null, which does nothing.
    m_db = nullptr;
}

// Each row pairs a query with its expected single number. The two EmpCard totals must match,
// count(*) and count(distinct F_Code), which shows that no code repeats. A row expecting 0 counts
// the rows that break a rule, so the failure message shows how many do.
void TestRefData::counts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("count");
    QTest::newRow("EmpCard") << "select count(*) from EmpCard" << 6814;
    QTest::newRow("EmpCard codes are unique") << "select count(distinct F_Code) from EmpCard" << 6814;
    QTest::newRow("EmpCard names") << "select count(*) from EmpCard where F_County is null or F_County = ''" << 0;
    QTest::newRow("HandCard") << "select count(*) from HandCard" << 79160;
    QTest::newRow("HandCard ranges in order") << "select count(*) from HandCard where F_Bcode > F_Ecode" << 0;
    // Both ends of every range must be seven-digit numbers within 1300000..1999999. The row above
    // already checks that each start is not after its end.
    QTest::newRow("HandCard seven digits")
        << "select count(*) from HandCard where F_Bcode < 1300000 or F_Ecode > 1999999" << 0;
    QTest::newRow("PostCode") << "select count(*) from PostCode" << 3178;
    // The PostCode table is expected to carry no postal codes at all; areaCodes reads only its
    // area codes and provinces.
    QTest::newRow("PostCode without postal codes")
        << "select count(*) from PostCode where F_PostCode is not null and F_PostCode <> ''" << 0;
}

void TestRefData::counts()
{
    QFETCH(QString, sql);
    QFETCH(int, count);
    // GetFieldInt runs the statement and returns its single value, so each query must yield
    // exactly one number.
    QCOMPARE(dmData->GetFieldInt(sql), count);
}

void TestRefData::divisions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("province") << "110000" << QStringLiteral("北京市");
    QTest::newRow("county") << "110105" << QStringLiteral("朝阳区");
    QTest::newRow("county of old") << "110103" << QStringLiteral("崇文区");
    QTest::newRow("county of old 2") << "110223" << QStringLiteral("通县");
    QTest::newRow("prefecture of old") << "510200" << QStringLiteral("重庆市");
    QTest::newRow("prefecture of old 2") << "342100" << QStringLiteral("阜阳地区");
    QTest::newRow("prefecture") << "130100" << QStringLiteral("石家庄市");
    // The grouping code has no row, and the expected null QString compares equal to an empty
    // result.
    QTest::newRow("grouping row left out") << "110100" << QString();
}

void TestRefData::divisions()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    // The code is quoted, so it is matched as text, and leading digits such as the "1" in "110105"
    // must match exactly.
    QCOMPARE(dmData->GetFieldStr(QStringLiteral("select F_County from EmpCard Where F_Code = '%1' ").arg(code)), name);
}

void TestRefData::divisionCodes()
{
    // Six digits each: the lookup compares them with the first six characters of a number.
    TRecordSet *q = dmData->QryPub;
    q->SetSQL(QStringLiteral("select F_Code from EmpCard"));
    q->Open();
    // Anchored on both ends, so "11010" or "1101050" fails just as "11010X" does. It is static so
    // it is compiled once.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    for (int r = 0; r < q->RecordCount(); ++r) {
        const QString code = q->Value(r, 0).toString();
        if (!sixDigits.match(code).hasMatch())
            QFAIL(qPrintable(QStringLiteral("code \"%1\"").arg(code)));
    }
}

void TestRefData::mobileRanges()
{
    TRecordSet *q = dmData->QryPub;
    // A seven-digit prefix. It must fall into exactly one range, which is why a count of 1 is
    // checked before the fields are read.
    q->SetSQL(QStringLiteral("select * from HandCard where F_Bcode <= 1380013 And F_Ecode >= 1380013"));
    q->Open();
    QCOMPARE(q->RecordCount(), 1);
    QCOMPARE(q->AsString(QStringLiteral("F_Area")), QStringLiteral("北京市"));
    QCOMPARE(q->AsString(QStringLiteral("F_City")), QStringLiteral("北京市"));
    QCOMPARE(q->AsString(QStringLiteral("F_AreaCode")), QStringLiteral("010"));
    QCOMPARE(q->AsString(QStringLiteral("F_HandCard")), QStringLiteral("中国移动"));
    // The ranges do not overlap: no prefix lies in two of them.
    q->SetSQL(QStringLiteral("select F_Bcode, F_Ecode from HandCard order by F_Bcode"));
    q->Open();
    // Checked again so that the pairwise loop below covers the full table.
    QCOMPARE(q->RecordCount(), 79160);
    for (int r = 1; r < q->RecordCount(); ++r) {
        // Sorted by start, no overlap means each start exceeds the previous end. For example,
        // ranges 1380000–1380099 and then 1380099–1380199 fail, because a shared end counts as an
        // overlap.
        if (q->Value(r, 0).toInt() <= q->Value(r - 1, 1).toInt())
            QFAIL(qPrintable(QStringLiteral("range %1 overlaps the one before").arg(q->Value(r, 0).toInt())));
    }
}

void TestRefData::areaCodes()
{
    QCOMPARE(dmData->GetFieldInt(QStringLiteral("select count(*) from PostCode where F_AreaCode = '0771'")), 21);
    // This reads a single value, so of the 21 rows only the one the engine returns first is
    // checked.
    QCOMPARE(dmData->GetFieldStr(QStringLiteral("select F_Province from PostCode where F_AreaCode = '0771'")),
             QStringLiteral("广西壮族自治区"));
    // Only checks that the area code exists; the number of rows is left open.
    QVERIFY(dmData->GetFieldInt(QStringLiteral("select count(*) from PostCode where F_AreaCode = '010'")) > 0);
}

QTEST_MAIN(TestRefData)
#include "tst_refdata.moc"
