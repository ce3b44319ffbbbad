// A pay sheet of 10,000 lines: saving one changed line with the sheet's totals and cash breakdown
// worked out again, and laying out the printed sheet.
#include "BenchFigures.h"
#include "DataGen.h"

#include "app/Application.h"
#include "data/DataDm.h"
#include "payroll/QrPayGl.h"
#include "rules/PayRules.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Lines inserted into one pay sheet, and the size of the in-memory sum.
constexpr int kLines = 10000;

struct TPayFixture
{
    // Builds one sheet with kLines lines, saves its first line once, and opens the sheet and its
    // lines as master and detail record sets for the report.
    TPayFixture()
    {
        // Set up before any report layout.
        SetupLocaleAndFonts(*qApp);
        // Only a small database is needed, for dmData and its connection; the pay lines name
        // made-up employees.
        TdmData &dm = BenchDatabase(100);
        TConnection &cnn = dm.adoCnn;
        // An empty sheet saved first; its code ties every inserted line to it.
        code = SavePaySheet(cnn, TPaySheet(), QDate(2024, 5, 6));
        {
            // Wrapping all the inserts in one transaction commits them together.
            TTransaction tr(cnn);
            for (int i = 0; i < kLines; ++i) {
                // Line i pays 3000.00 plus 0.07 × i, e.g. 3000.07 for i = 1.
                const TMoney paid = TMoney::FromCents(300000 + 7 * i);
                ExecBound(cnn,
                          QStringLiteral("insert into SalaryD (F_Code, F_Bm, F_EmpCode, F_JbGz, F_Inc1, F_Inc2, F_Inc3, F_Inc4, "
                                         "F_Inc5, F_Dec1, F_Dec2, F_Dec3, F_Dec4, F_Dec5, F_YfGz, F_SfGz, F_Mem) values (:Code, "
                                         "'财务部', :Name, :Base, '120.5', '0', '33.3', '0', '0', '210.25', '45', '0', '0', "
                                         "'12.07', :Paid, :Paid2, '')"),
                          {{QStringLiteral("Code"), code},
                           {QStringLiteral("Name"), QStringLiteral("员工%1").arg(i + 1)},
                           {QStringLiteral("Base"), (paid - TMoney::FromCents(15380) + TMoney::FromCents(26732)).ToSql()},
                           {QStringLiteral("Paid"), paid.ToSql()},
                           {QStringLiteral("Paid2"), paid.ToSql()}});
            }
            tr.Commit();
        }
        TRecordSet first(&cnn);
        first.SetSQL(QStringLiteral("select * from SalaryD where F_Code = :Code order by F_ID"));
        first.SetParam(QStringLiteral("Code"), code);
        first.Open();
        line.id = first.FieldValue(QStringLiteral("F_ID")).toInt();
        line.code = code;
        line.empCode = first.AsString(QStringLiteral("F_EmpCode"));
        line.jbGz = TMoney::FromVariant(first.FieldValue(QStringLiteral("F_JbGz")));
        // Saved once outside the timing, so the timed saves start from a line that has already
        // been saved.
        SavePayLine(cnn, line);

        sheet = std::make_unique<TRecordSet>(&cnn);
        sheet->SetSQL(QStringLiteral("select * from salaryM order by F_ID"));
        sheet->Open();
        // The sheet record set is positioned on the generated sheet, so the master-detail link
        // shows its lines.
        sheet->Locate(QStringLiteral("F_Code"), code);
        lines = std::make_unique<TRecordSet>(&cnn);
        lines->SetSQL(QStringLiteral("select * from salaryD Where F_Code = :F_Code order by F_ID"));
        lines->SetMasterSource(sheet.get(), QStringLiteral("F_Code"), QStringLiteral("F_Code"));
        lines->Open();
    }
    QString code;
    TPayLine line;
    std::unique_ptr<TRecordSet> sheet, lines;
};

std::unique_ptr<TPayFixture> g_fixture;
// Written by the layout benchmark and read by the AfterRun hook.
double g_pages = 0;

TPayFixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<TPayFixture>();
    return *g_fixture;
}

// One line of the long sheet changed and saved: update, every line read and summed, the cash
// breakdown of each, the sheet row and the trail written, committed.
void BM_PayLineSaveWithTotals(benchmark::State &state)
{
    TPayFixture &f = fixture();
    TConnection &cnn = dmData->adoCnn;
    // 18765 cents, 187.65; incremented every iteration, so each save changes the amount.
    qint64 cents = 187'65;
    for (auto _ : state) {
        f.line.sf = f.line.yf = TMoney::FromCents(++cents);
        SavePayLine(cnn, f.line);
    }
}
BENCHMARK(BM_PayLineSaveWithTotals)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same totals from lines already in memory.
void BM_PayTotalsInMemory(benchmark::State &state)
{
    // The same paid amounts as the inserted lines, held in memory.
    std::vector<TPayLine> lines(kLines);
    for (int i = 0; i < kLines; ++i)
        lines[i].sf = lines[i].yf = TMoney::FromCents(300000 + 7 * i);
    for (auto _ : state)
        benchmark::DoNotOptimize(SumPayLines(lines));
}
BENCHMARK(BM_PayTotalsInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaySheetReportLayout(benchmark::State &state)
{
    TPayFixture &f = fixture();
    // Reloaded so the layout sees the amounts the timed saves changed.
    f.lines->Requery();
    TQrPayGl report(f.sheet.get(), f.lines.get());
    qsizetype pages = 0;
    for (auto _ : state)
        pages = report.Layout().size();
    g_pages = double(pages);
    state.counters["pages"] = double(pages);
    // kIsRate divides by the elapsed time, giving pages per second.
    state.counters["pages_per_second"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaySheetReportLayout)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The page figures depend on g_pages, so they are reported only when the layout benchmark ran.
const int registered = AfterRun([] {
    const double save = MeasuredMillis("BM_PayLineSaveWithTotals/min_time:2.000/real_time");
    const double memory = MeasuredMillis("BM_PayTotalsInMemory/real_time");
    const double layout = MeasuredMillis("BM_PaySheetReportLayout/min_time:2.000/real_time");
    if (save > 0)
        ReportFigure("paysheet_line_save_ms", save);
    if (memory > 0)
        ReportFigure("paysheet_totals_in_memory_ms", memory);
    if (layout > 0 && g_pages > 0) {
        ReportFigure("paysheet_report_pages", g_pages);
        ReportFigure("paysheet_report_layout_ms", layout);
        // Milliseconds become pages per second: e.g. 40 pages in 80 ms gives 500.
        ReportFigure("paysheet_report_layout_pages_per_second", g_pages * 1000.0 / layout);
    }
    // Drops the record sets and the fixture before main releases the databases.
    g_fixture.reset();
});

} // namespace
