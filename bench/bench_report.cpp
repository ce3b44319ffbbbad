// Laying out and painting the generic list report of a long list.
#include "BenchFigures.h"
#include "DataGen.h"

#include "app/Application.h"
#include "data/DataDm.h"
#include "widgets/QrCYBB.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Size of the generated database opened; the report uses only its first kRows ids.
constexpr int kEmployees = 100000;
constexpr int kRows = 10000;

// Eight list columns as field name, title and width, the width text parsed by toInt, so "110"
// gives 110.
QList<TGridColumn> listColumns()
{
    const char *const columns[][3] = {{"F_Code", "员工编号", "80"}, {"F_Name", "姓名", "70"}, {"F_Bm", "部门", "110"},
                                      {"F_Zw", "职务", "90"},       {"F_educate", "学历", "60"}, {"F_BegDate", "参加工作日期", "100"},
                                      {"F_JbGz", "基本工资", "80"}, {"F_Phone", "电话", "110"}};
    QList<TGridColumn> list;
    for (const auto &c : columns) {
        TGridColumn col;
        col.FieldName = QString::fromUtf8(c[0]);
        col.Title = QString::fromUtf8(c[1]);
        col.Width = QByteArray(c[2]).toInt();
        list << col;
    }
    return list;
}

struct TReportFixture
{
    TReportFixture()
    {
        SetupLocaleAndFonts(*qApp);
        TdmData &dm = BenchDatabase(kEmployees);
        rs = std::make_unique<TRecordSet>(&dm.adoCnn);
        rs->SetSQL(QStringLiteral("select * from Employee where F_ID <= %1 order by F_ID").arg(kRows));
        rs->Open();
    }
    // The list report as a print prepares it.
    TQrCYBB &Prepared()
    {
        TQrCYBB &qr = QrCYBB();
        // Both benchmarks call this on the report from QrCYBB(); clearing before adding the
        // columns keeps those of an earlier call from remaining.
        qr.RemoveListElements();
        qr.SetDataSet(rs.get());
        qr.SetHeading(QStringLiteral("员工花名册"));
        qr.SetPrintDate(QDate(2024, 5, 1));
        qr.AddColumns(listColumns());
        return qr;
    }
    std::unique_ptr<TRecordSet> rs;
};

// Set by the layout benchmark and used after the run to turn milliseconds into pages per second.
double g_pages = 0;   // pages of the laid-out list

std::unique_ptr<TReportFixture> g_fixture;   // gone before the database and the application

// Builds the fixture on first use, so the record set opens only when a report benchmark runs.
TReportFixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<TReportFixture>();
    return *g_fixture;
}

void BM_LayoutListReport(benchmark::State &state)
{
    TQrCYBB &qr = fixture().Prepared();
    qsizetype pages = 0;
    for (auto _ : state)
        pages = qr.Layout().size();
    state.counters["pages"] = double(pages);
    // kIsRate divides by elapsed time, so this is pages per second over all iterations.
    state.counters["pages_per_second"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    g_pages = double(pages);
    qr.RemoveListElements();
}
BENCHMARK(BM_LayoutListReport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Painting the laid-out pages into a PDF, as printing from the preview does.
void BM_PaintListReportPdf(benchmark::State &state)
{
    TQrCYBB &qr = fixture().Prepared();
    // Laid out once before the loop, so only the PDF writing is timed.
    qr.Layout();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    for (auto _ : state)
        if (!qr.ExportPdf(file))
            state.SkipWithError("no PDF written");
    state.counters["pages_per_second"] = benchmark::Counter(double(qr.Pages().size()) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
    qr.RemoveListElements();
}
BENCHMARK(BM_PaintListReportPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

const int registered = AfterRun([] {
    // The names carry the suffixes the benchmark library adds for MinTime, Iterations and
    // UseRealTime.
    const double layout = MeasuredMillis("BM_LayoutListReport/min_time:2.000/real_time");
    const double paint = MeasuredMillis("BM_PaintListReportPdf/iterations:2/real_time");
    if (layout > 0 && g_pages > 0) {
        ReportFigure("report_pages", g_pages);
        ReportFigure("report_layout_ms", layout);
        // 200 pages laid out in 400 ms give 500 pages per second.
        ReportFigure("report_layout_pages_per_second", g_pages * 1000.0 / layout);
    }
    if (paint > 0 && g_pages > 0) {
        ReportFigure("report_pdf_ms", paint);
        ReportFigure("report_pdf_pages_per_second", g_pages * 1000.0 / paint);
    }
    // Runs after the figures are reported, so the fixture outlives both benchmarks.
    g_fixture.reset();
});

} // namespace
