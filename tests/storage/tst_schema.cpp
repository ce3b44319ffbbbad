// One schema description serves both engines: the database under test holds exactly the
// described tables and columns, and a new database holds the same rows on either engine as in
// a new SQLite file.
#include "TestDb.h"

#include "storage/DatabaseCreator.h"
#include "storage/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Reduces a cell to text that reads the same on both engines. Null becomes "<null>" and a bool
// becomes "1" or "0". Dates and date-times take the form "yyyy-MM-dd hh:mm:ss". Numbers are
// reprinted with 15 significant digits.
QString normalised(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    default:
        break;
    }
    const QString text = v.toString();
    // Taking only the first 19 characters drops fractional seconds or a zone suffix. For example,
    // "2024-01-31 10:30:00.000" compares as "2024-01-31 10:30:00".
    const QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (dt.isValid())
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Date-only text gains a midnight time, so "2024-05-01" stored as text matches a date-time
    // read back as "2024-05-01 00:00:00".
    if (QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid())
        return text + QStringLiteral(" 00:00:00");
    // Numeric text goes through a double, so "3000.50" from one engine and "3000.5" from the other
    // both give "3000.5".
    bool isNumber = false;
    const double d = text.toDouble(&isNumber);
    return isNumber ? QString::number(d, 'g', 15) : text;
}

// Each row becomes its "column=value" cells, sorted and joined by '|', and then the rows
// themselves are sorted. Neither column order nor row order affects the comparison.
QStringList rowsOf(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    QStringList rows;
    // A failed query yields a one-element marker list instead of an empty one, so it does not look
    // like an empty table.
    if (!q.exec(QStringLiteral("select * from ") + table))
        return {QStringLiteral("<unreadable>")};
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QStringList cells;
        for (int i = 0; i < rec.count(); ++i)
            cells << rec.fieldName(i).toLower() + QLatin1Char('=') + normalised(rec.value(i));
        std::sort(cells.begin(), cells.end());
        rows << cells.join(QLatin1Char('|'));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Looks the table up by its lower-cased name first, which is the form PostgreSQL gives unquoted
// identifiers. If no fields come back, it tries the name exactly as described. An unknown table
// gives an empty set.
QSet<QString> columnsOf(QSqlDatabase db, const QString &table)
{
    QSet<QString> names;
    const QSqlRecord rec = db.record(table.toLower());
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i).toLower();
    if (names.isEmpty()) {
        const QSqlRecord exact = db.record(table);
        for (int i = 0; i < exact.count(); ++i)
            names << exact.fieldName(i).toLower();
    }
    return names;
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    void describedTablesAndColumns();
    void sameRowsAsAnSqliteFile();
    void engineTypes_data();
    void engineTypes();
};

// Each table in the schema description must exist in the database under test, and its column set
// must match exactly. Names are lower-cased on both sides, so letter case never decides a match.
void TestSchema::describedTablesAndColumns()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    const QList<TSchemaTable> tables = SchemaTables();
    // This lower bound stops an empty or cut-down description from passing trivially, since an
    // empty list would make the loop below check nothing.
    QVERIFY(tables.size() >= 38);
    QSet<QString> have;
    for (const QString &t : db.Raw().tables(QSql::Tables))
        have << t.toLower();
    for (const TSchemaTable &t : tables) {
        QVERIFY2(have.contains(t.name.toLower()), qPrintable(t.name));
        QSet<QString> described;
        for (const TSchemaColumn &c : t.columns)
            described << c.name.toLower();
        // Comparing whole sets means that an extra column fails the test just as a missing one
        // does.
        QCOMPARE(columnsOf(db.Raw(), t.name), described);
    }
}

void TestSchema::sameRowsAsAnSqliteFile()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QTemporaryDir dir;
    QString error;
    // This writes Employees.mdb into the temporary directory, and the block below then opens that
    // file with the SQLite driver as the reference.
    QVERIFY2(CreateDatabaseFile(dir.path(), false, &error), qPrintable(error));
    {
        // A separately named connection keeps the reference file from replacing the default
        // connection used by the database under test.
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema-reference"));
        file.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("Employees.mdb")));
        QVERIFY(file.open());
        for (const TSchemaTable &t : SchemaTables()) {
            if (t.name == QLatin1String("AuditLog"))
                continue;   // the trail of the database under test may hold its own rows
            QCOMPARE(columnsOf(db.Raw(), t.name), columnsOf(file, t.name));
            const QStringList expected = rowsOf(file, t.name);
            const QStringList actual = rowsOf(db.Raw(), t.name);
            QVERIFY2(actual == expected, qPrintable(QStringLiteral("%1: %2 rows against %3")
                                                        .arg(t.name).arg(actual.size()).arg(expected.size())));
        }
        // The inner block ends the last QSqlDatabase handle before removeDatabase, because Qt
        // warns when a connection is removed while still in use.
        file.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema-reference"));
}

void TestSchema::engineTypes_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("expected");
    // The two scripts differ only in the identity column (INTEGER PRIMARY KEY AUTOINCREMENT
    // against SERIAL PRIMARY KEY) and in the date-time type (DATETIME against TIMESTAMP).
    QTest::newRow("sqlite") << int(TEngine::Sqlite)
                            << "CREATE TABLE AuditLog (\n  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,\n  F_OperCode VARCHAR(10),\n"
                               "  F_OperName VARCHAR(20),\n  F_Time DATETIME,\n  F_Table VARCHAR(30),\n  F_Key VARCHAR(60),\n"
                               "  F_Action VARCHAR(10),\n  F_Changes TEXT\n)";
    QTest::newRow("postgres") << int(TEngine::Postgres)
                              << "CREATE TABLE AuditLog (\n  F_ID SERIAL PRIMARY KEY,\n  F_OperCode VARCHAR(10),\n"
                                 "  F_OperName VARCHAR(20),\n  F_Time TIMESTAMP,\n  F_Table VARCHAR(30),\n  F_Key VARCHAR(60),\n"
                                 "  F_Action VARCHAR(10),\n  F_Changes TEXT\n)";
}

void TestSchema::engineTypes()
{
    QFETCH(int, engine);
    QFETCH(QString, expected);
    QCOMPARE(TableScript(TEngine(engine), QStringLiteral("AuditLog")), expected);
    QStringList statements = SchemaScript(TEngine(engine)).split(QLatin1Char('\n'));
    // Comment lines are removed so that words mentioned only in "--" comments do not count in the
    // checks below.
    statements.removeIf([](const QString &line) { return line.trimmed().startsWith(QLatin1String("--")); });
    const QString script = statements.join(QLatin1Char('\n'));
    // Only the PostgreSQL script defines year() and spells money as NUMERIC(19,4); only the SQLite
    // script uses the CURRENCY type name.
    QCOMPARE(script.contains(QLatin1String("CREATE FUNCTION year")), TEngine(engine) == TEngine::Postgres);
    QCOMPARE(script.contains(QLatin1String("NUMERIC(19,4)")), TEngine(engine) == TEngine::Postgres);
    QCOMPARE(script.contains(QLatin1String("CURRENCY")), TEngine(engine) == TEngine::Sqlite);
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
