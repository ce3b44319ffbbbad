// A statement prepared once and run for many rows: it stores every kind of value exactly as a
// one-off bound statement does, values set for one row do not leak into the next, a parameter
// named twice takes one value, an unbound parameter is refused, and every run counts as a
// statement of its transaction (so a failing run rolls the whole write back).
#include "TestDb.h"

#include "data/DataDm.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/Statement.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

namespace {

// A column's stored value as the engine hands it back: null, or its type and text.
QString stored(QSqlDatabase db, const QString &column, const QString &code)
{
    // Builds the query by pasting in the column and the code, so it suits only fixed column names
    // and codes without quotes; the callers here pass just the data-row columns and the codes ONE
    // and PREP.
    QSqlQuery q(db);
    // A failed query and a missing row both return text starting with "(no row". Callers check for
    // this marker so that two missing rows can never compare equal and pass.
    if (!q.exec(QStringLiteral("select %1 from Employee where F_Code = '%2'").arg(column, code)) || !q.next())
        return QStringLiteral("(no row: %1)").arg(q.lastError().text());
    const QVariant v = q.value(0);
    if (v.isNull())
        return QStringLiteral("NULL");
    // The type name goes with the text, so a value stored as text differs from the same digits
    // stored as a number. The comparison therefore catches a change in how a value is stored, not
    // only in how it is spelled.
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
}

} // namespace

// Runs TPreparedStatement against ExecBound, against reuse across rows, against input it must
// refuse, and inside a TTransaction, each on a database of its own.
class TestStatement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storesAsOneOffStatement_data();
    void storesAsOneOffStatement();
    void reusedForManyRows();
    void refusesWhatItCannotRun();
    void everyRunIsAStatementOfTheTransaction();

private:
    std::unique_ptr<TTestDb> m_db;
};

// Each test builds a new TTestDb, so rows written by one test never show up in another test's
// counts.
void TestStatement::init()
{
    m_db = std::make_unique<TTestDb>();
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
}

void TestStatement::cleanup()
{
    m_db.reset();
}

// Each row pairs an Employee column with a value that is stored both ways. The rows cover empty
// text against null text against an invalid QVariant, both booleans, 32- and 64-bit integers, an
// amount given as text and as a double, a date with and without a time, a null QDate, and bytes
// that contain a zero.
void TestStatement::storesAsOneOffStatement_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << "F_Name" << QVariant(QStringLiteral("欧阳𠀾岚 O'Neil"));
    QTest::newRow("empty text") << "F_Name" << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << "F_Name" << QVariant(QString());
    QTest::newRow("no value") << "F_Name" << QVariant();
    QTest::newRow("true") << "F_Flag" << QVariant(true);
    QTest::newRow("false") << "F_Flag" << QVariant(false);
    QTest::newRow("whole number") << "F_GL" << QVariant(7);
    QTest::newRow("long number") << "F_GL" << QVariant(qint64(12));
    QTest::newRow("amount as text") << "F_JbGz" << QVariant(QStringLiteral("4321.50"));
    QTest::newRow("amount as number") << "F_JbGz" << QVariant(1234.5);
    QTest::newRow("date") << "F_BegDate" << QVariant(QDate(2019, 3, 1));
    QTest::newRow("date and time") << "F_EndDate" << QVariant(QDateTime(QDate(2024, 1, 31), QTime(10, 30)));
    QTest::newRow("null date") << "F_EndDate" << QVariant(QDate());
    // The explicit length keeps the zero byte and the byte after it; without the length the array
    // would end at the zero.
    QTest::newRow("bytes") << "F_Photo" << QVariant(QByteArray("\x89PNG\0\x01", 6));
}

void TestStatement::storesAsOneOffStatement()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    TConnection &cnn = m_db->Dm().adoCnn;
    // Both paths use the same SQL, so any difference in the stored value can come only from
    // binding.
    const QString sql = QStringLiteral("insert into Employee(F_Code, %1) values(:code, :value)").arg(column);
    // The one-off bound insert writes the reference row ONE, and the prepared statement must
    // reproduce it in row PREP.
    ExecBound(cnn, sql, {{QStringLiteral("code"), QStringLiteral("ONE")}, {QStringLiteral("value"), value}});
    TPreparedStatement insert(cnn, sql);
    // The names are given with a leading colon, in another case, and without a colon; ":Code" and
    // "VALUE" must still reach :code and :value.
    insert.Set(QStringLiteral(":Code"), QStringLiteral("PREP"));
    insert.Set(QStringLiteral("VALUE"), value);
    // Exec returns the count of rows it wrote, which is 1 for one insert.
    QCOMPARE(insert.Exec(), 1);
    const QString expected = stored(m_db->Raw(), column, QStringLiteral("ONE"));
    // Without this check, two missing rows would both give "(no row …)" and the comparison below
    // would pass.
    QVERIFY(!expected.startsWith(QLatin1String("(no row")));
    QCOMPARE(stored(m_db->Raw(), column, QStringLiteral("PREP")), expected);
}

void TestStatement::reusedForManyRows()
{
    TConnection &cnn = m_db->Dm().adoCnn;
    // :code twice: both places take the one value.
    TPreparedStatement insert(cnn, QStringLiteral("insert into Employee(F_Code, F_Name, F_Mem, F_GL) "
                                                  "values(:code, :name, :code, :gl)"));
    // Slot looks up parameters, not columns. F_Code appears only as a column, so it gives -1.
    QCOMPARE(insert.Slot(QStringLiteral("F_Code")), -1);
    // The name is resolved once into an index, and Set then takes that index on every pass of the
    // loop.
    const int name = insert.Slot(QStringLiteral(":name"));
    QVERIFY(name >= 0);
    // gl is set once before the loop and must stay bound for all three runs, since every row
    // expects F_GL 3.
    insert.Set(QStringLiteral("gl"), 3);
    for (int i = 1; i <= 3; ++i) {
        insert.Set(QStringLiteral("code"), QStringLiteral("E%1").arg(i));
        // Row 2 binds a null string. Its expected NULL, with the names on rows 1 and 3, shows that
        // a value set for one row neither carries into the next nor gets lost.
        insert.Set(name, i == 2 ? QVariant(QString()) : QVariant(QStringLiteral("员工%1").arg(i)));
        QCOMPARE(insert.Exec(), 1);
    }
    QSqlQuery q(m_db->Raw());
    QVERIFY(q.exec(QStringLiteral("select F_Code, F_Name, F_Mem, F_GL from Employee order by F_Code")));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString(),
                                                  q.value(2).toString(), q.value(3).toString());
    // F_Mem repeats F_Code on each row, which shows that both places of :code took the single
    // value.
    QCOMPARE(rows, (QStringList{"E1|员工1|E1|3", "E2|NULL|E2|3", "E3|员工3|E3|3"}));
}

void TestStatement::refusesWhatItCannotRun()
{
    TConnection &cnn = m_db->Dm().adoCnn;
    // A statement against a missing table throws while it is being built, before any Exec.
    QVERIFY_THROWS_EXCEPTION(TDbError, TPreparedStatement(cnn, QStringLiteral("insert into NoSuchTable(a) values(:a)")));
    TPreparedStatement insert(cnn, QStringLiteral("insert into Employee(F_Code, F_Name) values(:code, :name)"));
    insert.Set(QStringLiteral("code"), QStringLiteral("E1"));
    QVERIFY_THROWS_EXCEPTION(TDbError, insert.Exec());   // :name never bound
    // Setting a name the statement does not contain throws instead of being ignored.
    QVERIFY_THROWS_EXCEPTION(TDbError, insert.Set(QStringLiteral("other"), 1));
    // None of the refused calls left a row behind.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from Employee")).toInt(), 0);
}

void TestStatement::everyRunIsAStatementOfTheTransaction()
{
    TConnection &cnn = m_db->Dm().adoCnn;
    // Each call opens a transaction, inserts E1 to E3 through one prepared statement, and commits.
    // If an Exec throws, Commit is skipped and the TTransaction leaves scope without committing.
    auto write = [&cnn] {
        TTransaction tr(cnn);
        TPreparedStatement insert(cnn, QStringLiteral("insert into Employee(F_Code) values(:code)"));
        for (int i = 1; i <= 3; ++i) {
            insert.Set(QStringLiteral("code"), QStringLiteral("E%1").arg(i));
            insert.Exec();
        }
        tr.Commit();
    };
    // A fault is armed on the third statement. It fires only if each Exec is counted as a
    // statement of the transaction, so the throw shows that the runs are counted.
    cnn.FailStatement(3);
    QVERIFY_THROWS_EXCEPTION(TDbError, write());
    // The fault was used up by that run, so the second write goes through.
    QVERIFY(!cnn.FaultPending());
    // No rows remain: the two inserts before the failure were undone with their transaction.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from Employee")).toInt(), 0);
    write();
    // Three Execs make three statements in the committed transaction.
    QCOMPARE(cnn.TransactionStatements(), 3);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from Employee")).toInt(), 3);
}

QTEST_MAIN(TestStatement)
#include "tst_statement.moc"
