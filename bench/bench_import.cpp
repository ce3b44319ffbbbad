// Importing the staff list of a large office from a workbook (read, check, write into an empty
// database in one transaction with an audit row per employee), against reading the same
// workbook with the libraries alone (libzip unpacking every part, QXmlStreamReader walking it).
#include "BenchFigures.h"
#include "DataGen.h"

#include "data/DataDm.h"
#include "rules/EmployeeImport.h"
#include "storage/Connection.h"
#include "storage/DatabaseCreator.h"
#include "storage/TableFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

// The same count as the export benchmark, and the row count every import must reach.
constexpr int kEmployees = 100000;

// Used where the fixture or an import cannot go on; it aborts instead of returning.
[[noreturn]] void die(const QString &why)
{
    std::fprintf(stderr, "bench_import: %s\n", qPrintable(why));
    std::abort();
}

// The 100,000 generated employees as a workbook with the list's titles, written once.
struct TImportFixture
{
    // Writes the bench database's employees into a workbook, then builds an empty target database
    // holding only the code tables.
    TImportFixture()
    {
        TdmData &dm = BenchDatabase(kEmployees);
        workbook = dir.filePath(QStringLiteral("staff.xlsx"));
        // Field names select the database columns, and captions form the header row, so the
        // workbook has the headers the import expects.
        const QList<TEmpImportField> &fields = EmpImportFields();
        QStringList columns;
        for (const TEmpImportField &f : fields)
            columns << f.column;
        lxw_workbook_options options{};
        // Rows are streamed, so they must go in ascending order; row 0 is the header.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(QFile::encodeName(workbook).constData(), &options);
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        lxw_format *dateFormat = workbook_add_format(wb);
        format_set_num_format(dateFormat, "yyyy-mm-dd");
        for (int c = 0; c < fields.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), fields.at(c).caption.toUtf8().constData(), nullptr);
        QSqlQuery q(dm.adoCnn.Database());
        // Forward-only, so the query does not cache 100,000 rows it reads once.
        q.setForwardOnly(true);
        // The columns are selected in field order, so q.value(c) belongs to fields.at(c).
        if (!q.exec(QStringLiteral("select %1 from Employee order by F_Code").arg(columns.join(QLatin1Char(',')))))
            die(q.lastError().text());
        lxw_row_t row = 0;
        while (q.next()) {
            // Incremented before writing, so the first employee is on sheet row 1.
            ++row;
            for (int c = 0; c < fields.size(); ++c) {
                const QVariant v = q.value(c);
                if (v.isNull())
                    continue;
                switch (fields.at(c).kind) {
                case TEmpFieldKind::Date: {
                    // Only the first 10 characters are parsed, e.g. "2015-03-01T00:00:00" gives
                    // 2015-03-01; text that does not parse leaves the cell empty.
                    const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
                    if (d.isValid()) {
                        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                        worksheet_write_datetime(ws, row, lxw_col_t(c), &dt, dateFormat);
                    }
                    break;
                }
                case TEmpFieldKind::Number:
                case TEmpFieldKind::Money:
                    worksheet_write_number(ws, row, lxw_col_t(c), v.toDouble(), nullptr);
                    break;
                case TEmpFieldKind::Bool:
                case TEmpFieldKind::Sex:
                    // Only sheet column 3 uses 男/女; every other Bool or Sex column gets 是/否.
                    worksheet_write_string(ws, row, lxw_col_t(c), v.toBool() ? (c == 3 ? "男" : "是") : (c == 3 ? "女" : "否"), nullptr);
                    break;
                default:
                    // Empty texts are skipped, like nulls.
                    if (!v.toString().isEmpty())
                        worksheet_write_string(ws, row, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                }
            }
        }
        if (workbook_close(wb) != LXW_NO_ERROR)
            die(QStringLiteral("workbook not written"));
        // The target: an empty database with the generated departments and code values, so
        // every row passes the checks.
        QString error;
        // The target database is created in the same temporary directory as the workbook.
        if (!CreateDatabaseFile(dir.path(), false, &error))
            die(error);
        target.SetSpec(TConnSpec::SqliteFile(QDir(dir.path()).filePath(QLatin1String(kDatabaseFileName))));
        if (!target.Open(&error))
            die(error);
        QSqlQuery copy(target.Database());
        // Attaching the bench database lets each code table be copied with a single statement.
        copy.exec(QStringLiteral("attach database '%1' as src").arg(BenchDatabaseFile(kEmployees)));
        for (const QString &table : {QStringLiteral("DepartMent"), QStringLiteral("zw"), QStringLiteral("rsbz"),
                                     QStringLiteral("education"), QStringLiteral("Grade"), QStringLiteral("Folk"),
                                     QStringLiteral("ZzMm"), QStringLiteral("xltype"), QStringLiteral("Foreigns"),
                                     QStringLiteral("DeGree"), QStringLiteral("Context")}) {
            // Each listed table is emptied, then filled from the source, so the target has exactly
            // the source's codes; Employee stays empty.
            copy.exec(QStringLiteral("delete from main.%1").arg(table));
            copy.exec(QStringLiteral("insert into main.%1 select * from src.%1").arg(table));
        }
        copy.exec(QStringLiteral("detach database src"));
    }

    // Clears what one import wrote, so every timed import starts on an empty Employee table; the
    // code tables, DepartMent included, are kept.
    void EmptyTarget()
    {
        QSqlQuery q(target.Database());
        q.exec(QStringLiteral("delete from Employee"));
        q.exec(QStringLiteral("delete from AuditLog"));
    }

    QTemporaryDir dir;
    QString workbook;
    // Declared after dir, so it closes before the directory holding its file is removed.
    TConnection target;
};

// A function-local static, built on first use and destroyed only at normal exit, after main
// returns.
TImportFixture &Fixture()
{
    static TImportFixture fixture;
    return fixture;
}

// Every part of the workbook unpacked and every XML token of it read: the bare read.
qint64 ReadWithLibraries(const QString &path)
{
    int error = 0;
    // Opened read-only; zip_discard below closes it without writing anything back.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        die(QStringLiteral("cannot open the workbook"));
    qint64 tokens = 0;
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t st;
        // Entries whose size cannot be read are skipped.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        // The buffer is sized to the entry's uncompressed size, which zip_fread fills.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        QXmlStreamReader xml(data);
        // Every part is read as XML to the end; a part that is not XML stops at its first error,
        // and its tokens up to that point still count.
        while (!xml.atEnd()) {
            xml.readNext();
            ++tokens;
        }
    }
    zip_discard(zip);
    // The count only keeps the work from being optimised away.
    return tokens;
}

void BM_ImportRead(benchmark::State &state)
{
    TImportFixture &f = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithLibraries(f.workbook));
}

void BM_ImportEmployees(benchmark::State &state)
{
    TImportFixture &f = Fixture();
    for (auto _ : state) {
        // Emptying the target is not timed.
        state.PauseTiming();
        f.EmptyTarget();
        state.ResumeTiming();
        // Row 0 of the file is the header, which maps workbook columns to fields.
        const TTableFile file = ReadTableFile(f.workbook);
        // Departments the generated employees name but the target lacks are created, as a
        // clerk would ask for.
        const TEmpImportPlan plan = CheckEmployeeImport(f.target, file.rows, MapEmpImportColumns(file.rows.at(0)), true);
        const TEmpImportResult result = ImportEmployees(f.target, plan, true);
        // Anything short of every row imported aborts the run, showing the problems of the first
        // rejected row.
        if (result.employees != kEmployees) {
            QString first;
            for (const auto &row : plan.rows)
                if (!row.Good()) {
                    first = row.problems.join(QStringLiteral("; "));
                    break;
                }
            die(QStringLiteral("imported %1 of %2 rows (%3)").arg(result.employees).arg(kEmployees).arg(first));
        }
    }
}

// With fixed iterations the names become "BM_ImportRead/iterations:3/real_time"; MeasuredMillis
// matches the bare name as a prefix.
BENCHMARK(BM_ImportRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportEmployees)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A figure is reported only when its benchmark ran, unlike the export figures.
const int kRatios = AfterRun([] {
    const double read = MeasuredMillis("BM_ImportRead");
    const double import = MeasuredMillis("BM_ImportEmployees");
    if (read > 0)
        ReportFigure("import_read_ms", read);
    if (import > 0)
        ReportFigure("import_ms", import);
    if (read > 0 && import > 0)
        ReportFigure("import_ratio", import / read);
});

} // namespace
