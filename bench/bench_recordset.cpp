// Opening, sorting and filtering the employee rows of a large office in a record set with an
// extended grid on it, against the sqlite3 shell reading the same statement into a file.
#include "BenchFigures.h"
#include "DataGen.h"

#include "data/DataDm.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kEmployees = 100000;
const QString kStatement = QStringLiteral("select * from Employee order by f_code ");

// The employee list's grid: every field, its display rules and row colours.
struct TEmployeeGrid
{
    TRecordSet rs{&BenchDatabase(kEmployees).adoCnn};
    TDBGridEh grid;

    TEmployeeGrid()
    {
        grid.resize(1200, 800);
        grid.SetDataSet(&rs);
        grid.SetSortableTitles(true);
        for (const char *f : {"F_BegDate", "F_EndDate", "F_Birthday", "F_zzdate", "F_byDate"})
            grid.SetDisplayRule(QLatin1String(f), DisplayRules::DateByValue);
        grid.SetDisplayRule(QStringLiteral("F_MarryIF"), DisplayRules::BoolWords(QStringLiteral("已婚"), QStringLiteral("未婚")));
        grid.SetDisplayRule(QStringLiteral("F_IfChild"), DisplayRules::BoolWords(QStringLiteral("有"), QStringLiteral("无")));
        grid.SetRowColorRule([this](int row, QColor &text, QColor &background) {
            if (rs.Value(row, flag).toBool()) {
                text = QColor(255, 0, 0);
                background = QColor(53, 181, 155);
            }
        });
        rs.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
        grid.show();
        QApplication::processEvents();
    }
    void Open()
    {
        rs.SetSQL(kStatement);
        rs.Open();
        flag = rs.FieldIndex(QStringLiteral("F_Flag"));
        Paint();
    }
    void Paint() { grid.viewport()->repaint(); }

    int flag = -1;
};

void BM_SqliteShellRead(benchmark::State &state)
{
    const QString file = BenchDatabaseFile(kEmployees);
    QTemporaryFile out;
    out.open();
    out.close();
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(out.fileName(), QIODevice::Truncate);
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-readonly"), file, kStatement});
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
            state.SkipWithError("sqlite3 shell failed");
            break;
        }
    }
}
BENCHMARK(BM_SqliteShellRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Open: the statement read into the record set, the grid reset and its first screen painted.
void BM_OpenRecordSetAndGrid(benchmark::State &state)
{
    TEmployeeGrid g;
    for (auto _ : state) {
        g.Open();
        state.PauseTiming();
        g.rs.Close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRecordSetAndGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A click on the name title of freshly opened rows: the first sort on a column of Chinese names.
void BM_SortByTitleClick(benchmark::State &state)
{
    TEmployeeGrid g;
    for (auto _ : state) {
        state.PauseTiming();
        g.rs.SetSort(QString());
        g.Open();
        const int column = g.grid.ColumnIndex(QStringLiteral("F_Name"));
        g.grid.SetSortMarker(column, TSortMarker::None);
        state.ResumeTiming();
        g.grid.ClickTitle(column);
        g.Paint();
    }
}
BENCHMARK(BM_SortByTitleClick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Departed employees hidden and shown again (one toggle per iteration), on rows sorted by date.
void BM_FilterToggle(benchmark::State &state)
{
    TEmployeeGrid g;
    g.Open();
    g.rs.SetSort(QStringLiteral("F_BegDate DESC"));
    g.rs.SetRecNo(g.rs.RecordCount() / 2);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        g.rs.SetFiltered(on);
        g.Paint();
    }
}
BENCHMARK(BM_FilterToggle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The current row to the last row and back to the first, painting each screen.
void BM_ScrollEndToEnd(benchmark::State &state)
{
    TEmployeeGrid g;
    g.Open();
    for (auto _ : state) {
        g.rs.Last();
        g.Paint();
        g.rs.First();
        g.Paint();
    }
}
BENCHMARK(BM_ScrollEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Memory held by the rows: what the allocator hands out for one open, per row.
void BM_MemoryPerRow(benchmark::State &state)
{
    TdmData &dm = BenchDatabase(kEmployees);
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto rs = std::make_unique<TRecordSet>(&dm.adoCnn);
        rs->SetSQL(kStatement);
        rs->Open();
        const size_t after = mallinfo2().uordblks;
        const double rows = rs->RecordCount();
        ReportFigure("rows", rows);
        ReportFigure("columns", rs->FieldCount());
        ReportFigure("bytes_per_row", double(after - before) / rows);
        ReportFigure("store_bytes_per_row", double(rs->Store()->MemoryUsage()) / rows);
    }
}
BENCHMARK(BM_MemoryPerRow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const int registered = AfterRun([] {
    const double shell = MeasuredMillis("BM_SqliteShellRead");
    ReportFigure("shell_read_ms", shell);
    const std::pair<const char *, const char *> figures[] = {
        {"BM_OpenRecordSetAndGrid", "open"},
        {"BM_SortByTitleClick", "sort"},
        {"BM_FilterToggle", "filter_toggle"},
    };
    for (const auto &[bench, figure] : figures) {
        const double ms = MeasuredMillis(bench);
        if (ms < 0)
            continue;
        ReportFigure(std::string(figure) + "_ms", ms);
        if (shell > 0)
            ReportFigure(std::string(figure) + "_ratio", ms / shell);
    }
    const double scroll = MeasuredMillis("BM_ScrollEndToEnd");
    if (scroll >= 0)
        ReportFigure("scroll_end_to_end_ms", scroll);
});

} // namespace
