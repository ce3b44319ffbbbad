// The spreadsheet export of the data module: a grid's rows into a new .xlsx workbook.
#include "storage/ConfigIni.h"
#include "widgets/GridExport.h"
#include "widgets/Desktop.h"
#include "widgets/ShowMsg.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"
#include "storage/SqlDialect.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <memory>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Lists of at least this many rows show their progress and can be cancelled.
constexpr int kProgressRows = 2000;
// Progress is updated and Cancel checked once every this many rows: at rows 0, 250, 500 and so on.
constexpr int kProgressStep = 250;

// The folder the workbooks go to: "ExportDir" of the configuration, the user's documents
// folder until one is set there.
QString exportDir()
{
    QString dir;
    // Without a configuration the documents folder is used every time and nothing is stored.
    if (ConfigIni)
        dir = ConfigIni->ReadString(QStringLiteral("config"), QStringLiteral("ExportDir"));
    // A blank setting is replaced by the documents folder, or the home folder when none is known,
    // and written back so later exports use the same folder.
    if (dir.trimmed().isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (dir.isEmpty())
            dir = QDir::homePath();
        if (ConfigIni)
            ConfigIni->WriteString(QStringLiteral("config"), QStringLiteral("ExportDir"), dir);
    }
    return dir;
}

// The workbook's file name: the list's name without characters no file name may hold.
QString fileBaseName(const QString &name)
{
    QString base = name.trimmed();
    // Each reserved or control character becomes an underscore; "a/b:c" gives "a_b_c".
    for (QChar &c : base)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // Names that would be empty or would refer to a folder itself fall back to a fixed default
    // name.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("导出数据");
    return base;
}

// "<name>.xlsx", or "<name>(2).xlsx" and so on when a file of that name is there already:
// an earlier export is never overwritten.
QString freeFileName(const QDir &dir, const QString &base)
{
    QString path = dir.filePath(base + QStringLiteral(".xlsx"));
    // Counting starts at 2, so a second export of "List" is saved as "List(2).xlsx", a third as
    // "List(3).xlsx".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1(%2).xlsx").arg(base).arg(n));
    return path;
}

// The temporary workbook: removed when it goes, unless it was kept.
class TTempWorkbook
{
public:
    explicit TTempWorkbook(const QString &path) : m_path(path) {}
    ~TTempWorkbook()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    QString Path() const { return m_path; }
    // QFile::rename does not overwrite an existing file. When it fails, m_kept stays false and the
    // destructor removes the temporary workbook.
    bool KeepAs(const QString &path)
    {
        m_kept = QFile::rename(m_path, path);
        return m_kept;
    }

private:
    QString m_path;
    bool m_kept = false;
};

// Where one exported column's data comes from: its grid column, the sheet column it goes to (the
// same index), the record-set field (-1 when there is none of that name), and the field kind that
// chooses number, money or text output.
struct TColumnSource
{
    int gridColumn = 0;
    bool shownText = false;     // the grid's display rule gives the text
    int sheetColumn = 0;
    int field = -1;
    TFieldKind kind = TFieldKind::Unknown;
};

class TSheetWriter
{
public:
    // The three number formats are created once per workbook and shared by every cell of their
    // kind.
    TSheetWriter(lxw_workbook *workbook, lxw_worksheet *sheet) : m_sheet(sheet)
    {
        m_date = workbook_add_format(workbook);
        format_set_num_format(m_date, "yyyy-mm-dd");
        m_dateTime = workbook_add_format(workbook);
        format_set_num_format(m_dateTime, "yyyy-mm-dd hh:mm:ss");
        m_money = workbook_add_format(workbook);
        format_set_num_format(m_money, "0.00");
    }

    lxw_error Text(int row, int column, const QString &text)
    {
        // Empty text leaves the cell blank rather than writing an empty string.
        if (text.isEmpty())
            return LXW_NO_ERROR;
        const QByteArray utf8 = text.toUtf8();
        return worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr);
    }

    // A column with a display rule: its dates stay dates (those the list shows empty stay
    // empty), other values become the words the list shows.
    lxw_error Shown(int row, int column, const QVariant &value, const QString &shown, TFieldKind kind)
    {
        if (shown.isEmpty())
            return LXW_NO_ERROR;
        // Date values skip the shown text so the sheet keeps real dates; Value leaves the empty
        // date blank, as the list does.
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return Value(row, column, value, kind);
        return Text(row, column, shown);
    }

    // Numbers as numbers (money with two decimals), dates as dates (the empty date as an empty
    // cell), everything else as the text the lists show.
    lxw_error Value(int row, int column, const QVariant &value, TFieldKind kind)
    {
        // Null and invalid values leave the cell blank.
        if (value.isNull() || !value.isValid())
            return LXW_NO_ERROR;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            // Numbers in a text field fall through to the text written below, keeping their look;
            // currency fields get the two-decimal format.
            if (kind != TFieldKind::Text)
                return worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(),
                                              kind == TFieldKind::Currency ? m_money : nullptr);
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            // The program's empty date stands for "no date" and leaves the cell blank.
            if (value.toDate() == EmptyDate())
                return LXW_NO_ERROR;
            const QDateTime dt = value.toDateTime();
            // Dates outside the years 1900 to 9999 fall through and are written as text.
            if (!dt.isValid() || dt.date().year() < 1900 || dt.date().year() > 9999)
                break;
            // Milliseconds join the seconds as a fraction: 12:30:05.250 gives 5.25 seconds.
            lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                           dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
            return worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &x,
                                            dt.time() == QTime(0, 0) ? m_date : m_dateTime);
        }
        // Binary values are left out of the sheet.
        case QMetaType::QByteArray:
            return LXW_NO_ERROR;
        default:
            break;
        }
        return Text(row, column, TRecordSet::ValueText(value));
    }

private:
    lxw_worksheet *m_sheet;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_format *m_money = nullptr;
};

void showFailure(const QString &reason)
{
    ShowMsg(QStringLiteral("数据导出失败：%1").arg(reason), 3);
}

// Writes the workbook; false when it was cancelled or failed (a failure has been reported).
bool writeWorkbook(TDBGridEh *grid, TRecordSet *rs, const QString &path)
{
    lxw_workbook_options options{};
    // Constant-memory mode streams rows to disk as they are finished, so rows must be written in
    // increasing order, as the loops below do.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = nullptr;
    options.use_zip64 = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new_opt(fileName.constData(), &options);
    if (!workbook) {
        showFailure(QDir::toNativeSeparators(path));
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    TSheetWriter writer(workbook, sheet);

    // Title row: every visible column at its position among all the grid's columns.
    const QList<TGridColumn> columns = grid->Columns();
    std::vector<TColumnSource> sources;
    lxw_error error = LXW_NO_ERROR;
    for (int c = 0; c < columns.size(); ++c) {
        const TGridColumn &column = columns.at(c);
        // Widths are set for every column, hidden ones included, so sheet columns keep the grid's
        // indexes; a width of zero or less falls back to 64 pixels.
        worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c), column.Width > 0 ? column.Width : 64, nullptr);
    }
    for (int c = 0; c < columns.size() && !error; ++c) {
        const TGridColumn &column = columns.at(c);
        if (!column.Visible)
            continue;
        // Hidden columns are skipped but keep their index, so they leave empty columns in the
        // sheet.
        error = writer.Text(0, c, column.Title);
        TColumnSource source;
        source.gridColumn = c;
        source.shownText = grid->HasDisplayRule(c);
        source.sheetColumn = c;
        // A column whose field the record set lacks gets a title but no data.
        source.field = rs ? rs->FieldIndex(column.FieldName) : -1;
        if (source.field >= 0)
            source.kind = rs->FieldKind(source.field);
        sources.push_back(source);
    }

    // Data rows, from the first row of the query on.
    const int rows = rs && rs->Active() ? rs->RecordCount() : 0;
    std::unique_ptr<QProgressDialog> progress;
    // Auto-reset and auto-close are off so the dialog and its cancelled state survive until it is
    // dropped after the loop. Setting the value of a modal dialog processes events, which is how a
    // click on Cancel is seen.
    if (rows >= kProgressRows) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据……"), QStringLiteral("取消"), 0, rows,
                                                     QApplication::activeWindow());
        progress->setWindowTitle(QStringLiteral("数据导出"));
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->setAutoReset(false);
        progress->setAutoClose(false);
        progress->show();
        progress->setValue(0);
    }
    bool cancelled = false;
    for (int r = 0; r < rows && !error; ++r) {
        if (progress && r % kProgressStep == 0) {
            progress->setValue(r);
            if (progress->wasCanceled()) {
                cancelled = true;
                break;
            }
        }
        for (const TColumnSource &s : sources) {
            if (s.field < 0)
                continue;
            const QVariant value = rs->Value(r, s.field);
            // Sheet row r + 1 holds record r, row 0 being the titles. With a display rule, the
            // grid's cell text goes along with the raw value.
            error = s.shownText ? writer.Shown(r + 1, s.sheetColumn, value, grid->CellText(r, s.gridColumn), s.kind)
                                : writer.Value(r + 1, s.sheetColumn, value, s.kind);
            if (error)
                break;
        }
    }
    if (progress) {
        if (!cancelled && !error)
            progress->setValue(rows);
        // A Cancel clicked after the last check still counts as cancelled.
        cancelled = cancelled || progress->wasCanceled();
        progress.reset();
    }

    // The workbook is closed even after a cancel or error so the library releases it; the caller's
    // TTempWorkbook then removes the file.
    const lxw_error closed = workbook_close(workbook);
    if (cancelled)
        return false;
    if (error || closed) {
        // A write error is reported in preference to a close error.
        showFailure(QString::fromUtf8(lxw_strerror(error ? error : closed)));
        return false;
    }
    return true;
}

} // namespace

void ExportGridToExcel(TDBGridEh *grid, const QString &name, bool show)
{
    if (!grid)
        return;
    TRecordSet *rs = grid->DataSet();
    // On every way out of the function, the record set is moved back to its first row if it is
    // open.
    struct TBackToFirst
    {
        TRecordSet *rs;
        ~TBackToFirst()
        {
            if (rs && rs->Active())
                rs->First();
        }
    } backToFirst{rs};

    const QDir dir(exportDir());
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        showFailure(QDir::toNativeSeparators(dir.path()));
        return;
    }
    const QString base = fileBaseName(name);
    QString tempPath;
    {
        // The temporary name starts with a dot and ends in .part, with the XXXXXX replaced by a
        // unique suffix. Auto-remove is off so the file outlives this object; TTempWorkbook
        // handles removal from here on.
        QTemporaryFile reserve(dir.filePath(QStringLiteral(".%1-XXXXXX.xlsx.part").arg(base)));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            showFailure(QDir::toNativeSeparators(dir.path()));
            return;
        }
        tempPath = reserve.fileName();
    }
    TTempWorkbook temp(tempPath);
    // A failed or cancelled export leaves no file: the temporary workbook is removed on return.
    if (!writeWorkbook(grid, rs, temp.Path()))
        return;
    // The record set goes back to its first row before the question is shown, not only when the
    // function returns.
    if (rs && rs->Active())
        rs->First();

    TMsgRequest question;
    question.kind = -1;
    question.title = QStringLiteral("问题");
    question.text = QStringLiteral("数据导出完成.确认保存吗？");
    question.icon = QMessageBox::Question;
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.escapeButton = QMessageBox::No;
    // Any answer but Yes discards the export.
    if (MessageBoxRequest(question) != QMessageBox::Yes)
        return;   // the temporary workbook goes

    // The final name is chosen only after the user agrees, beside any earlier exports in the
    // folder.
    const QString target = freeFileName(dir, base);
    if (!temp.KeepAs(target)) {
        showFailure(QDir::toNativeSeparators(target));
        return;
    }
    // Opening is tried only when asked for; if no program opens it, the saved path is shown
    // instead.
    if (show && !Desktop().OpenUrl(QUrl::fromLocalFile(target)))
        ShowMsg(QStringLiteral("没有可以打开它的程序，导出的文件保存在：\n%1").arg(QDir::toNativeSeparators(target)), 0);
}
