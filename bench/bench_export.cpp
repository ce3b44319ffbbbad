// Exporting the employee rows of a large office to a workbook, against a bare libxlsxwriter
// loop writing the same cells.
#include "BenchFigures.h"
#include "DataGen.h"

#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "widgets/ShowMsg.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>
#include <xlsxwriter.h>

namespace {

// Passed to BenchDatabase, which makes the database for a given count once per process; it aborts
// on failure, so nothing here checks for one.
constexpr int kEmployees = 100000;

// The columns of a wide employee list, one of them hidden.
const char *const kColumns[][2] = {
    {"F_Code", "员工编号"}, {"F_Name", "姓名"}, {"F_Bm", "部门"}, {"F_Sex", "性别"}, {"F_Zw", "职务"},
    {"F_educate", "学历"}, {"F_BegDate", "参加工作日期"}, {"F_Birthday", "出生日期"}, {"F_JbGz", "基本工资"},
    {"F_GL", "工龄"}, {"F_Phone", "电话"}, {"F_HandPhone", "手机"}, {"F_Address", "地址"}, {"F_sfz", "身份证号"},
    {"F_Folk", "民族"}, {"F_ZzMm", "政治面貌"}, {"F_Native", "籍贯"}, {"F_PostCode", "邮编"}, {"F_Mem", "备注"},
    {"F_Flag", "离职"}, {"F_RsBz", "人事备注"}};

// The list that gets exported: every employee ordered by F_Code in a record set, a grid bound to
// it with the columns of kColumns, and the program's export directory pointed at a temporary
// directory.
struct TListFixture
{
    TListFixture()
    {
        // Installs dmData, which BM_ExportToExcel calls, and the ConfigIni written at the end of
        // this constructor.
        TdmData &dm = BenchDatabase(kEmployees);
        rs = std::make_unique<TRecordSet>(&dm.adoCnn);
        rs->SetSQL(QStringLiteral("select * from Employee order by F_Code"));
        rs->Open();
        grid = std::make_unique<TDBGridEh>();
        // The grid only points at the record set; rs must outlive grid.
        grid->SetDataSet(rs.get());
        QList<TGridColumn> columns;
        for (const auto &c : kColumns) {
            TGridColumn col;
            col.FieldName = QString::fromUtf8(c[0]);
            col.Title = QString::fromUtf8(c[1]);
            // All columns get the same width.
            col.Width = 80;
            // Only F_RsBz is hidden, so 20 of the 21 columns are shown; BM_BareXlsxWriter writes
            // only the visible ones.
            col.Visible = col.FieldName != QLatin1String("F_RsBz");
            columns << col;
        }
        grid->SetColumns(columns);
        // BM_ExportToExcel looks for the workbook in this same directory.
        ConfigIni->WriteString(QStringLiteral("config"), QStringLiteral("ExportDir"), dir.path());
    }

    // Members are destroyed in reverse order: grid first, then rs, which it points to, and the
    // directory last.
    QTemporaryDir dir;
    std::unique_ptr<TRecordSet> rs;
    std::unique_ptr<TDBGridEh> grid;
};

// Made on first use, gone before the application object goes (the grid is a widget).
std::unique_ptr<TListFixture> g_fixture;

// Built by whichever benchmark of this file runs first, so a filtered run that skips both never
// loads the 100,000 rows.
TListFixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<TListFixture>();
    return *g_fixture;
}

// The program's export, answered "save" so that the workbook is kept and then removed.
void BM_ExportToExcel(benchmark::State &state)
{
    TListFixture &f = fixture();
    // Every prompt the export raises is answered Yes, so it runs unattended; the previous handler
    // is put back after the loop.
    const TMsgHandler previous = SetMsgHandler([](const TMsgRequest &) { return QMessageBox::Yes; });
    // The workbook name is the title passed to ExportToExcel plus ".xlsx".
    const QString file = QDir(f.dir.path()).filePath(QStringLiteral("员工档案.xlsx"));
    for (auto _ : state) {
        dmData->ExportToExcel(f.grid.get(), QStringLiteral("员工档案"), false);
        // The check and removal are not timed, and removing the file means each iteration writes a
        // fresh one.
        state.PauseTiming();
        if (!QFile::exists(file))
            state.SkipWithError("no workbook written");
        QFile::remove(file);
        state.ResumeTiming();
    }
    SetMsgHandler(previous);
    // Shows how many rows each timed export wrote.
    state.counters["rows"] = f.rs->RecordCount();
}
// MinTime and UseRealTime give the reported name "BM_ExportToExcel/min_time:2.000/real_time",
// which AfterRun looks up.
BENCHMARK(BM_ExportToExcel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same cells straight from the record set into libxlsxwriter.
void BM_BareXlsxWriter(benchmark::State &state)
{
    TListFixture &f = fixture();
    // libxlsxwriter takes an 8-bit path, so the path is encoded the way the platform names files.
    const QByteArray file = QFile::encodeName(QDir(f.dir.path()).filePath(QStringLiteral("bare.xlsx")));
    TRecordSet &rs = *f.rs;
    const QList<TGridColumn> columns = f.grid->Columns();
    for (auto _ : state) {
        // In constant_memory mode each row is streamed to disk once the next row starts, so cells
        // must be written row by row in ascending order, as this loop does.
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook *wb = workbook_new_opt(file.constData(), &options);
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        lxw_format *date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        std::vector<std::pair<int, int>> cols;   // sheet column, field
        for (int c = 0; c < columns.size(); ++c) {
            if (!columns.at(c).Visible)
                continue;
            // A sheet column keeps its grid index, so a hidden column in the middle would leave an
            // empty sheet column; here the hidden one is last.
            worksheet_write_string(ws, 0, lxw_col_t(c), columns.at(c).Title.toUtf8().constData(), nullptr);
            // Field indexes are looked up once per workbook, not once per cell.
            cols.emplace_back(c, rs.FieldIndex(columns.at(c).FieldName));
        }
        const int rows = rs.RecordCount();
        for (int r = 0; r < rows; ++r) {
            for (const auto &[c, field] : cols) {
                const QVariant v = rs.Value(r, field);
                // Null values leave the cell empty.
                if (v.isNull())
                    continue;
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Double:
                    worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr);
                    break;
                case QMetaType::QDateTime: {
                    const QDateTime dt = v.toDateTime();
                    // Only the date part is kept; the time is set to midnight and shown with the
                    // date format.
                    lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(), 0, 0, 0};
                    worksheet_write_datetime(ws, lxw_row_t(r + 1), lxw_col_t(c), &x, date);
                    break;
                }
                case QMetaType::Bool:
                    // Booleans become the texts 是 or 否, not numbers.
                    worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toBool() ? "是" : "否", nullptr);
                    break;
                default: {
                    const QByteArray text = v.toString().toUtf8();
                    // Empty texts are skipped, just like nulls.
                    if (!text.isEmpty())
                        worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), text.constData(), nullptr);
                }
                }
            }
        }
        // Closing the workbook writes the file, and that write is timed.
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("workbook not written");
        state.PauseTiming();
        QFile::remove(QFile::decodeName(file));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareXlsxWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Registered during static initialisation and run by main once every benchmark has finished, while
// the application object still exists.
const int registered = AfterRun([] {
    const double program = MeasuredMillis("BM_ExportToExcel/min_time:2.000/real_time");
    const double bare = MeasuredMillis("BM_BareXlsxWriter/min_time:2.000/real_time");
    // Reported even when MeasuredMillis returns -1 because the benchmark was filtered out or
    // failed.
    ReportFigure("export_ms", program);
    ReportFigure("bare_xlsx_ms", bare);
    if (program > 0 && bare > 0)
        ReportFigure("export_ratio", program / bare);
    // Destroys the grid widget before the QApplication in main goes away.
    g_fixture.reset();
});

} // namespace
