// The employee list of a large office opened from a PostgreSQL server, against psql reading the
// same statement into a file. Runs when the server is named by HRM_PG_HOST / HRM_PG_PORT /
// HRM_PG_USER (scripts/bench.sh starts a throwaway one the way the test command does).
#include "BenchFigures.h"
#include "DataGen.h"

#include "storage/Connection.h"
#include "storage/DatabaseCreator.h"
#include "storage/RecordSet.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Passed to BenchDatabaseFile, so the server copy holds the rows of the same generated SQLite file
// that the other benchmarks use at this size.
constexpr int kEmployees = 100000;
// Both benchmarks run this one statement, psql from the command line and the record set through
// its connection, so their times compare directly in the reported ratio.
const QString kStatement = QStringLiteral("select * from Employee order by f_code ");

bool serverNamed()
{
    // Only the port is tested: host and user fall back to defaults in serverSpec, but the port has
    // none, so without HRM_PG_PORT both benchmarks skip.
    return qEnvironmentVariableIsSet("HRM_PG_PORT");
}

// The admin work connects to the "postgres" database and the data work to the copy's own; an unset
// or non-numeric HRM_PG_PORT gives port 0 from qEnvironmentVariableIntValue.
TConnSpec serverSpec(const QString &database)
{
    TConnSpec s;
    s.engine = TEngine::Postgres;
    s.host = qEnvironmentVariable("HRM_PG_HOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("HRM_PG_PORT");
    s.user = qEnvironmentVariable("HRM_PG_USER", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("HRM_PG_PASSWORD");
    s.database = database;
    return s;
}

// The result of open() is dropped; copyEmployees checks isOpen() on its own connection.
QSqlDatabase openServer(const QString &connection, const TConnSpec &s)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    SetServerTarget(db, s);
    db.open();
    return db;
}

// The generated employees copied from the benchmark's SQLite file into a new server database,
// made once per run and dropped at the end.
struct TServerCopy
{
    // The process id in the name keeps two runs at once on one server in separate databases.
    QString database = QStringLiteral("hrm_bench_%1").arg(QCoreApplication::applicationPid());
    TConnection cnn;
    // True only when the database was created, the rows copied and cnn opened; serverOrSkip skips
    // both benchmarks otherwise.
    bool ok = false;

    TServerCopy()
    {
        {
            // The inner block destroys admin and the query before removeDatabase, since Qt warns
            // when a connection is removed while objects still use it.
            QSqlDatabase admin = openServer(QStringLiteral("bench-admin"), serverSpec(QStringLiteral("postgres")));
            QSqlQuery q(admin);
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
            // Only CREATE decides ok; the DROP before it clears a database of the same name and
            // may find none. template0 lets UTF8 be chosen whatever encoding template1 has.
            ok = q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(database));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
        if (ok)
            ok = copyEmployees();
        // The spec is set even after a failure, but the short-circuit keeps cnn.Open() from being
        // tried then.
        cnn.SetSpec(serverSpec(database));
        ok = ok && cnn.Open();
    }
    ~TServerCopy()
    {
        cnn.Close();
        {
            QSqlDatabase admin = openServer(QStringLiteral("bench-admin"), serverSpec(QStringLiteral("postgres")));
            // WITH (FORCE) ends any session still on the database, so the drop does not fail on a
            // lingering connection.
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    }

    // Creates the schema on the server, then reads every SQLite employee row in one forward pass
    // and inserts them in multi-row statements inside one transaction; returns true only if every
    // insert and the commit succeed.
    bool copyEmployees()
    {
        bool copied = false;
        {
            QSqlDatabase from = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-from"));
            from.setDatabaseName(BenchDatabaseFile(kEmployees));
            QSqlDatabase to = openServer(QStringLiteral("bench-to"), serverSpec(database));
            QString error;
            if (from.open() && to.isOpen() && CreateDatabaseObjects(to, &error)) {
                // Read after CreateDatabaseObjects so the field types are the server's; names are
                // lower-cased to match PostgreSQL's folding of unquoted identifiers.
                const QSqlRecord target = to.record(QStringLiteral("employee"));
                QSqlQuery read(from);
                read.setForwardOnly(true);
                read.exec(QStringLiteral("select * from Employee"));
                const QSqlRecord source = read.record();
                QStringList columns;
                QList<bool> boolean;
                for (int c = 0; c < source.count(); ++c) {
                    columns << source.fieldName(c);
                    // SQLite keeps these columns as integers; the flags drive the conversion to
                    // real booleans in the read loop.
                    boolean << (target.field(source.fieldName(c).toLower()).metaType().id() == QMetaType::Bool);
                }
                // One row's placeholder group: three columns give "(?,?,?)".
                const QString one = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
                // With 100,000 rows this makes 200 full statements, and the final flush finds an
                // empty buffer.
                constexpr int kRowsPerInsert = 500;
                const QString insert = QStringLiteral("insert into employee (%1) values ").arg(columns.join(QLatin1Char(',')));
                to.transaction();
                copied = true;
                QList<QVariantList> rows;
                // Binds every buffered value in row order to one statement with a group per row;
                // once copied is false it stays false and the read loop stops.
                auto flush = [&] {
                    if (rows.isEmpty())
                        return;
                    QSqlQuery w(to);
                    w.prepare(insert + QStringList(rows.size(), one).join(QLatin1Char(',')));
                    for (const QVariantList &r : std::as_const(rows))
                        for (const QVariant &v : r)
                            w.addBindValue(v);
                    copied = copied && w.exec();
                    if (!w.lastError().text().trimmed().isEmpty() && !copied)
                        std::fprintf(stderr, "%s\n", qPrintable(w.lastError().text()));
                    rows.clear();
                };
                while (copied && read.next()) {
                    QVariantList r;
                    for (int c = 0; c < columns.size(); ++c) {
                        const QVariant v = read.value(c);
                        // Non-null values in boolean columns become true for any nonzero integer,
                        // so 1 gives true and 0 gives false; nulls pass through.
                        r << (boolean[c] && !v.isNull() ? QVariant(v.toInt() != 0) : v);
                    }
                    rows << r;
                    if (rows.size() == kRowsPerInsert)
                        flush();
                }
                flush();
                // Points the f_id serial sequence at max+1 with is_called false, so the next
                // generated id is max+1 and new rows cannot collide with copied ids; an empty
                // table gives 1.
                QSqlQuery(to).exec(QStringLiteral("select setval(pg_get_serial_sequence('employee', 'f_id'), "
                                                  "coalesce((select max(f_id) from employee), 0) + 1, false)"));
                // On a failed insert the commit is skipped and the open transaction ends with the
                // connection.
                copied = copied && to.commit();
            }
            from.close();
            to.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-from"));
        QSqlDatabase::removeDatabase(QStringLiteral("bench-to"));
        return copied;
    }
};

TServerCopy &serverCopy()
{
    // Built by whichever benchmark asks first and kept for the rest of the run; the callback given
    // to AfterRun resets it, so the destructor drops the database once.
    static std::unique_ptr<TServerCopy> copy;
    if (!copy) {
        copy = std::make_unique<TServerCopy>();
        AfterRun([] { copy.reset(); });
    }
    return *copy;
}

// The server copy, or null with the benchmark skipped when there is no server to use.
TServerCopy *serverOrSkip(benchmark::State &state)
{
    if (!serverNamed()) {
        state.SkipWithError("no PostgreSQL server named (HRM_PG_PORT)");
        return nullptr;
    }
    TServerCopy &copy = serverCopy();
    if (!copy.ok) {
        state.SkipWithError("cannot copy the employees to the server");
        return nullptr;
    }
    return &copy;
}

void BM_PsqlRead(benchmark::State &state)
{
    TServerCopy *server = serverOrSkip(state);
    if (!server)
        return;
    TServerCopy &copy = *server;
    const TConnSpec s = serverSpec(copy.database);
    // Opened and closed only to create the file; each psql run truncates and writes into it, so
    // output goes to a file, not a terminal.
    QTemporaryFile out;
    out.open();
    out.close();
    for (auto _ : state) {
        QProcess psql;
        psql.setStandardOutputFile(out.fileName(), QIODevice::Truncate);
        psql.start(QStringLiteral("psql"), {QStringLiteral("-h"), s.host, QStringLiteral("-p"), QString::number(s.port),
                                            QStringLiteral("-U"), s.user, QStringLiteral("-d"), s.database,
                                            QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"),
                                            QStringLiteral("-c"), kStatement});
        // No timeout; a crash or nonzero exit skips the benchmark and leaves the loop.
        if (!psql.waitForFinished(-1) || psql.exitCode() != 0) {
            state.SkipWithError("psql failed");
            break;
        }
    }
}
BENCHMARK(BM_PsqlRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The statement read from the server into a record set with an extended grid on it, first
// screen painted.
void BM_PgOpenRecordSetAndGrid(benchmark::State &state)
{
    TServerCopy *server = serverOrSkip(state);
    if (!server)
        return;
    TServerCopy &copy = *server;
    // The grid is shown and events processed before timing, so no iteration pays for the first
    // show.
    TRecordSet rs(&copy.cnn);
    TDBGridEh grid;
    grid.resize(1200, 800);
    grid.SetDataSet(&rs);
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        rs.SetSQL(kStatement);
        rs.Open();
        // repaint() paints at once, so the first screen's painting falls inside the timed part.
        grid.viewport()->repaint();
        // Closing and the events it causes are kept out of the measured time.
        state.PauseTiming();
        rs.Close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PgOpenRecordSetAndGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Reports only when both benchmarks measured a positive time; 300 ms to open against 150 ms for
// psql gives a ratio of 2.0.
const int kReport = AfterRun([] {
    const double psql = MeasuredMillis("BM_PsqlRead");
    const double open = MeasuredMillis("BM_PgOpenRecordSetAndGrid");
    if (psql > 0 && open > 0) {
        ReportFigure("psql_read_ms", psql);
        ReportFigure("pg_open_ms", open);
        ReportFigure("pg_open_ratio", open / psql);
    }
});

} // namespace
