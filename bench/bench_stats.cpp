// The assessment statistics by grade over 100,000 assessment records in 50 departments and 5
// grades: counting and laying out the grade report, against the bare grouped count.
#include "BenchFigures.h"
#include "DataGen.h"

#include "app/Application.h"
#include "data/DataDm.h"
#include "statistics/KhXxTjQr.h"

#include <QApplication>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kRecords = 100000;
constexpr int kDepartments = 50;
constexpr int kEmployees = 500;      // a database of its own (no other benchmark uses this size)

// 100,000 monthly assessments over the five years 2020–2024 (about 1,700 a month), spread over
// 50 departments and the 5 grades of a new database.
TdmData &statsDatabase()
{
    static bool filled = false;
    TdmData &dm = BenchDatabase(kEmployees);
    if (filled)
        return dm;
    filled = true;
    QSqlDatabase db = dm.adoCnn.Database();
    const char *const grades[] = {"优秀", "良好", "称职", "基本称职", "不称职"};
    db.transaction();
    QSqlQuery q(db);
    for (int d = 1; d <= kDepartments; ++d)
        q.exec(QStringLiteral("insert into DepartMent (F_Code, F_Name, F_Parent) values ('9%1', '考核部门%1', '000')")
                   .arg(d, 2, 10, QLatin1Char('0')));
    q.prepare(QStringLiteral("insert into KhRec (F_Code, F_Type, F_department, F_Dsr, F_Zw, F_Fzr, F_KhFs, F_Price, "
                             "F_Grade, F_BegDate, F_EndDate, F_Date, F_Mem) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "'1900-08-14', ?, ?)"));
    quint32 seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % quint32(below));
    };
    for (int i = 0; i < kRecords; ++i) {
        const int price = 50 + next(51);
        const QDate period(2020 + i % 5, 1 + (i / 5) % 12, 1);
        q.addBindValue(QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("月度考核"));
        q.addBindValue(QStringLiteral("考核部门%1").arg(1 + next(kDepartments), 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("员工%1").arg(next(kEmployees)));
        q.addBindValue(QStringLiteral("职员"));
        q.addBindValue(QStringLiteral("主管%1").arg(next(20)));
        q.addBindValue(price);
        q.addBindValue(price);
        q.addBindValue(QString::fromUtf8(grades[price >= 90 ? 0 : price >= 80 ? 1 : price >= 70 ? 2 : price >= 60 ? 3 : 4]));
        q.addBindValue(period.toString(QStringLiteral("yyyy-MM-dd")));
        q.addBindValue(period.addDays(35).toString(QStringLiteral("yyyy-MM-dd")));
        q.addBindValue(QStringLiteral("月度例行考核"));
        if (!q.exec()) {
            std::fprintf(stderr, "cannot fill the assessments: %s\n", qPrintable(q.lastError().text()));
            std::exit(2);
        }
    }
    db.commit();
    return dm;
}

int g_pages = 0;

// The grade report of one month: its statements (the grades, the month's records and their
// counts per grade) and its layout into pages.
void BM_StatsGradeReportMonth(benchmark::State &state)
{
    SetupLocaleAndFonts(*qApp);
    TdmData &dm = statsDatabase();
    for (auto _ : state) {
        TQrKhXxTj qr(dm.adoCnn);
        qr.SetParams(QStringLiteral("月度考核"), 1667, 2022, 6, true);
        qr.SetPrintDate(QDate(2024, 5, 1));
        qr.BuildQueries();
        g_pages = int(qr.Layout().size());
        benchmark::DoNotOptimize(g_pages);
    }
    state.counters["pages"] = g_pages;
}
BENCHMARK(BM_StatsGradeReportMonth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The bare grouped count of every record.
void BM_StatsBareGroupBy(benchmark::State &state)
{
    TdmData &dm = statsDatabase();
    QSqlDatabase db = dm.adoCnn.Database();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select f_grade, count(*) from khrec group by f_grade"));
        int groups = 0;
        while (q.next())
            ++groups;
        if (groups != 5)
            state.SkipWithError("expected five grades");
    }
}
BENCHMARK(BM_StatsBareGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// For scale: the whole table's counts per grade through the report's statement.
void BM_StatsGradeCountsAll(benchmark::State &state)
{
    TdmData &dm = statsDatabase();
    TKhTjCriteria all;
    for (auto _ : state) {
        const TKhCounts counts = CountKhRecBy(dm.adoCnn, QStringLiteral("f_grade"), all);
        if (TotalOf(counts) != kRecords)
            state.SkipWithError("not every record counted");
    }
}
BENCHMARK(BM_StatsGradeCountsAll)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

const int registered = AfterRun([] {
    const double report = MeasuredMillis("BM_StatsGradeReportMonth/min_time:2.000/real_time");
    const double bare = MeasuredMillis("BM_StatsBareGroupBy/min_time:2.000/real_time");
    const double counts = MeasuredMillis("BM_StatsGradeCountsAll/min_time:2.000/real_time");
    if (report > 0 && bare > 0) {
        ReportFigure("stats_report_month_ms", report);
        ReportFigure("stats_report_month_pages", g_pages);
        ReportFigure("stats_bare_group_by_ms", bare);
        ReportFigure("stats_ratio", report / bare);
    }
    if (counts > 0 && bare > 0)
        ReportFigure("stats_counts_all_ratio", counts / bare);
});

} // namespace
