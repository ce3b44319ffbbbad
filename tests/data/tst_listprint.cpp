// List printing: the generic list report laid out from a grid, its preview, the printer set-up
// that stays between prints, and the print heading dialog.
#include "FakeDesktop.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/Application.h"
#include "app/FrmMain.h"
#include "storage/Clock.h"
#include "data/DataDm.h"
#include "widgets/FrmPrintTitle.h"
#include "widgets/ListPrinter.h"
#include "widgets/PreviewHandler.h"
#include "widgets/QrCYBB.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"
#include "widgets/Report.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace {

// Takes the laid-out report where the preview window would show it.
struct TPreviewCapture
{
    // Installs a preview handler for as long as this object lives and keeps the previous one to
    // put back. The handler records each call's pages and printer, then optionally exports a PDF,
    // prints, or throws. It does these in that order, so a failing preview has still recorded its
    // pages.
    TPreviewCapture()
    {
        previous = SetPreviewHandler([this](TReport &report, QPrinter &p) {
            ++calls;
            pages = report.Pages();
            printer = &p;
            if (!pdfPath.isEmpty())
                pdfOk = report.ExportPdf(pdfPath);
            if (printToPrinter)
                report.Print(p);
            if (fail)
                throw std::runtime_error("preview failed");
        });
    }
    // Putting the saved handler back keeps one test's capture from reaching into the next test's
    // prints.
    ~TPreviewCapture() { SetPreviewHandler(previous); }

    TPreviewHandler previous;
    // Counts prints that reached the preview, so a test can check the list was laid out exactly
    // once.
    int calls = 0;
    // Replaced on each print, so after two prints in a row only the second print's pages are here.
    QList<TReportPage> pages;
    QPrinter *printer = nullptr;
    // Left empty, no PDF is written and pdfOk stays false.
    QString pdfPath;
    bool pdfOk = false;
    bool printToPrinter = false;
    bool fail = false;
};

// The columns the tests print: one hidden among them.
QList<TGridColumn> employeeColumns()
{
    // Builds one column. Vertical centring is always added to the given horizontal alignment, and
    // columns are visible unless told otherwise.
    auto col = [](const char *field, const char *title, int width, Qt::Alignment align, bool visible = true) {
        TGridColumn c;
        c.FieldName = QString::fromUtf8(field);
        c.Title = QString::fromUtf8(title);
        c.Width = width;
        c.Alignment = align | Qt::AlignVCenter;
        c.Visible = visible;
        return c;
    };
    // F_Bm is the hidden column. Between 姓名 and 工龄 it must leave no gap in the print, and its
    // value 办公室 must not appear in the PDF.
    return {col("F_Code", "编号", 60, Qt::AlignLeft), col("F_Name", "姓名", 80, Qt::AlignLeft),
            col("F_Bm", "部门", 100, Qt::AlignLeft, false), col("F_GL", "工龄", 50, Qt::AlignRight),
            col("F_JbGz", "基本工资", 90, Qt::AlignRight), col("F_BegDate", "参加工作日期", 100, Qt::AlignHCenter)};
}

// n employees E1..En of 办公室 with 工龄 n, pay 1000.5 * n and a start date.
bool addEmployees(TTestDb &db, int n)
{
    // A recursive CTE yields 1..n, so one statement adds all rows. Run on a database that already
    // has rows, it adds duplicate codes E1..En, which the tests use to reach 100 or 63 rows.
    return db.Exec(QStringLiteral(
                       "insert into Employee (F_Code, F_Name, F_Bm, F_GL, F_JbGz, F_BegDate) "
                       "with recursive t(n) as (select 1 union all select n + 1 from t where n < %1) "
                       "select 'E' || n, '员工' || n, '办公室', n, 1000.5 * n, '2020-03-15' from t")
                       .arg(n));
}

// Ordering by F_ID keeps the printed rows in insertion order, so row indices match E1, E2, ...
const QString kEmployeeSql = QStringLiteral("select F_Code, F_Name, F_Bm, F_GL, F_JbGz, F_BegDate from Employee order by F_ID");

// Collects band-local rectangles of one kind in one band in page order. The row -2 means any row,
// because row-band items carry their own row index from 0.
QList<QRectF> localRects(const TReportPage &page, const QString &band, TPlacedItem::Kind kind, int row = -2)
{
    QList<QRectF> rects;
    for (const TPlacedItem &item : page.items)
        if (item.band == band && item.kind == kind && (row == -2 || item.row == row))
            rects << item.local;
    return rects;
}

// Matches on the report element's name, so a label such as QRLabel1 is found whatever band it sits
// in.
QList<TPlacedItem> itemsOf(const TReportPage &page, const QString &element)
{
    QList<TPlacedItem> items;
    for (const TPlacedItem &item : page.items)
        if (item.element == element)
            items << item;
    return items;
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // -layout keeps columns on their lines, and "-" sends the text to standard output instead of a
    // file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // After 30 seconds without finishing, an empty string is returned, and every later contains
    // check fails.
    if (!p.waitForFinished(30000))
        return {};
    // Noto CJK texts come back partly as Kangxi radicals.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Reads the "Pages:" line that pdfinfo prints. It returns -1 when no such line exists, for example
// when the file is missing or is not a PDF.
int pdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// Each slot prints through the data module's PrintGrid or PrintGridEh, or drives the heading
// dialog. It then checks the placed items, the PDF, or the shared printer and report state left
// behind.
class TestListPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void columnsOfTheList();
    void heading_data();
    void heading();
    void emptyHeadingThenHeading();
    void printDateAndPages();
    void twoPrintsInARow();
    void emptyResultPrintsNoPage();
    void gridWiderThanTheBand();
    void failedPreviewStillCleansUp();
    void plainGridAndOtherQuery();
    void rowsAsTheGridShowsThem();
    void displayRulesPrinted();
    void wideListFitted_data();
    void wideListFitted();
    void headingDialogOffersFit_data();
    void headingDialogOffersFit();
    void pdfReadsBack();
    void realPreviewWindow();
    void printerSettingsStay();
    void setupButtonUsesListPrinter();

    void printHeadingDialog_data();
    void printHeadingDialog();

private:
    // Recreated by init for every test function, so a test's added rows or changed columns never
    // reach another test.
    TTestDb *m_db = nullptr;
    TRecordSet *m_rs = nullptr;
    TDBGridEh *m_grid = nullptr;
};

void TestListPrint::initTestCase()
{
    // Printed dates and text metrics depend on locale and fonts, so they are fixed once for the
    // whole run.
    SetupLocaleAndFonts(*qApp);
    // With the clock pinned, every print date reads 2024-05-01.
    PinClock(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
}

void TestListPrint::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Three employees give one page of three rows. Tests that need more pages add rows and reopen
    // m_rs.
    QVERIFY(addEmployees(*m_db, 3));
    m_rs = new TRecordSet(&m_db->Dm().adoCnn);
    m_rs->SetSQL(kEmployeeSql);
    m_rs->Open();
    m_grid = new TDBGridEh;
    m_grid->SetDataSet(m_rs);
    // The grid gets the data set before its columns, so the columns attach to an open query.
    m_grid->SetColumns(employeeColumns());
}

void TestListPrint::cleanup()
{
    // Deleted in reverse order of creation: the grid refers to the record set, and the record set
    // to the database's connection.
    delete m_grid;
    delete m_rs;
    delete m_db;
    m_grid = nullptr;
    m_rs = nullptr;
    m_db = nullptr;
}

// Frames and texts of the grid's visible columns, packed from the left; the hidden one leaves
// no gap.
void TestListPrint::columnsOfTheList()
{
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QCOMPARE(capture.calls, 1);
    QCOMPARE(capture.pages.size(), 1);
    const TReportPage &page = capture.pages.first();

    // Each frame is its column width plus 2 wide and starts 3 pixels left of the previous frame's
    // right edge. For example, 5 + 62 = 67 and the next frame starts at 64, so neighbouring lines
    // overlap. The hidden 100-pixel column takes no slot.
    const QList<QRectF> headerFrames{{5, 77, 62, 28}, {64, 77, 82, 28}, {143, 77, 52, 28}, {192, 77, 92, 28}, {281, 77, 102, 28}};
    QCOMPARE(localRects(page, "QRBand1", TPlacedItem::Frame), headerFrames);
    for (int row = 0; row < 3; ++row) {
        // Row frames have the header's x positions but are 24 high, from -1, so each row's top
        // line overlaps the line above.
        const QList<QRectF> rowFrames{{5, -1, 62, 24}, {64, -1, 82, 24}, {143, -1, 52, 24}, {192, -1, 92, 24}, {281, -1, 102, 24}};
        QCOMPARE(localRects(page, "QRBand2", TPlacedItem::Frame, row), rowFrames);
    }

    QStringList titles;
    QList<double> titleLefts, titleWidths;
    for (const TPlacedItem &item : page.ItemsOf("QRBand1", TPlacedItem::Text)) {
        // QRLabel1 is the heading, which shares the header band with the column titles but is not
        // one of them.
        if (item.element == "QRLabel1")
            continue;
        titles << item.text;
        titleLefts << item.local.left();
        titleWidths << item.local.width();
        QCOMPARE(item.local.top(), 83.0);
        QCOMPARE(item.alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(item.clip);
    }
    QCOMPARE(titles, (QStringList{"编号", "姓名", "工龄", "基本工资", "参加工作日期"}));
    // Each title starts 3 pixels inside its frame (5 + 3 = 8) and is 4 pixels narrower than the
    // column (60 - 4 = 56).
    QCOMPARE(titleLefts, (QList<double>{8, 67, 146, 195, 284}));
    QCOMPARE(titleWidths, (QList<double>{56, 76, 46, 86, 96}));

    // The second row's cells: the query's values as text, with the columns' alignment.
    QStringList cells;
    QList<double> cellLefts, cellWidths;
    QList<Qt::Alignment> aligns;
    for (const TPlacedItem &item : page.ItemsOf("QRBand2", TPlacedItem::Text)) {
        if (item.row != 1)
            continue;
        cells << item.text;
        cellLefts << item.local.left();
        cellWidths << item.local.width();
        aligns << (item.alignment & Qt::AlignHorizontal_Mask);
        QCOMPARE(item.local.top(), 4.0);
    }
    // 1000.5 × 2 prints as 2001.00, and 工龄 2 prints as 2.
    QCOMPARE(cells, (QStringList{"E2", "员工2", "2", "2001.00", "2020-03-15"}));
    QCOMPARE(cellLefts, (QList<double>{8, 67, 146, 195, 284}));
    // Cells are 6 pixels narrower than the column (60 - 6 = 54), so they are 2 pixels narrower
    // than the titles above them.
    QCOMPARE(cellWidths, (QList<double>{54, 74, 44, 84, 94}));
    QCOMPARE(aligns, (QList<Qt::Alignment>{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignHCenter}));

    // Bands at the left margin, one below the other: header 101, rows 23, summary 40.
    // White frames painted in order: each hides the neighbour's line under it.
    for (const TPlacedItem &frame : page.items)
        if (frame.kind == TPlacedItem::Frame)
            QCOMPARE(frame.brush, QBrush(Qt::white));
    // Page coordinates: 38 is the top and left margin offset, and 101 - 1 is the row band's start
    // less the one-pixel overlap.
    const TPlacedItem first = page.ItemsOf("QRBand2", TPlacedItem::Frame).first();
    QCOMPARE(first.rect.topLeft(), QPointF(38 + 5, 38 + 101 - 1));
    const TPlacedItem date = itemsOf(page, "QRLabel2").first();
    // The summary band starts below three 23-pixel rows, and the date sits 8 pixels into it: 38 +
    // 101 + 69 + 8 = 216.
    QCOMPARE(date.rect.top(), 38 + 101 + 3 * 23 + 8.0);
}

void TestListPrint::heading_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("printed");
    QTest::newRow("员工花名册") << "员工花名册" << true;
    QTest::newRow("long") << "二〇二四年度全体在职员工基本情况一览表（含试用期员工）" << true;
    QTest::newRow("empty") << "" << false;
    // A heading of blanks only counts as empty and prints no label.
    QTest::newRow("blanks") << "   " << false;
}

// The heading in 隶书 22 bold, sized to its text at top 42, centred in the band.
void TestListPrint::heading()
{
    QFETCH(QString, heading);
    QFETCH(bool, printed);
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, heading);
    QCOMPARE(capture.pages.size(), 1);
    const QList<TPlacedItem> items = itemsOf(capture.pages.first(), "QRLabel1");
    QCOMPARE(items.size(), printed ? 1 : 0);
    if (!printed)
        return;
    const TPlacedItem &h = items.first();
    QCOMPARE(h.text, heading);
    QCOMPARE(h.band, QStringLiteral("QRBand1"));
    QCOMPARE(h.local.top(), 42.0);
    QVERIFY(h.font.families().contains("隶书"));
    QVERIFY(h.font.bold());
    QCOMPARE(h.font.pointSizeF(), 22.0);
    // The label width must be a whole number of pixels, so truncating it to int loses nothing.
    const int width = int(h.local.width());
    QCOMPARE(double(width), h.local.width());   // whole pixels
    QVERIFY(width > 22 * heading.size());         // sized to the text, not the band
    // Integer division centres it in the 718-pixel band. An odd remainder puts the extra pixel on
    // the right.
    QCOMPARE(int(h.local.left()), (718 - width) / 2);
    // Centred on the page's band: as far from the band's left edge as from its right.
    QVERIFY(qAbs((h.rect.left() - 38) - (38 + 718 - h.rect.right())) <= 1.0);
    QVERIFY(!h.clip);
}

// An empty heading prints none; the next print with a heading prints it, centred.
void TestListPrint::emptyHeadingThenHeading()
{
    TPreviewCapture capture;
    // A null heading is passed here, not an empty one. Its absence must not leave the report
    // without its heading label for the next print.
    m_db->Dm().PrintGridEh(m_grid, m_rs, QString());
    QVERIFY(itemsOf(capture.pages.first(), "QRLabel1").isEmpty());
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工合同列表"));
    const QList<TPlacedItem> items = itemsOf(capture.pages.first(), "QRLabel1");
    QCOMPARE(items.size(), 1);
    // The second heading is centred by its own width, not by a width left over from an earlier
    // print.
    QCOMPARE(int(items.first().local.left()), (718 - int(items.first().local.width())) / 2);
}

// The print date after the last row, right-aligned 20 pixels inside the band; the column
// header on every page.
void TestListPrint::printDateAndPages()
{
    // This adds E1..E97 beside the three from init. Reopening is needed because m_rs was opened
    // before the insert.
    QVERIFY(addEmployees(*m_db, 97));   // 100 rows in all
    m_rs->Open();
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    // 1046 pixels inside the margins: 101 for the header, 41 rows of 23 below it.
    QCOMPARE(capture.pages.size(), 3);
    int rows = 0;
    for (const TReportPage &page : capture.pages) {
        QCOMPARE(itemsOf(page, "QRLabel1").size(), 1);
        QCOMPARE(localRects(page, "QRBand1", TPlacedItem::Frame).size(), 5);
        // Every row places one frame per visible column, so frames divided by 5 gives rows.
        const int onPage = int(page.ItemsOf("QRBand2", TPlacedItem::Frame).size()) / 5;
        QCOMPARE(onPage, page.number < 3 ? 41 : 18);
        rows += onPage;
    }
    QCOMPARE(rows, 100);
    // The date is only in the summary band, which follows the last row, so pages before the last
    // have none.
    QVERIFY(itemsOf(capture.pages.at(0), "QRLabel2").isEmpty());
    const QList<TPlacedItem> date = itemsOf(capture.pages.last(), "QRLabel2");
    QCOMPARE(date.size(), 1);
    QCOMPARE(date.first().text, QStringLiteral("打印日期：2024-05-01"));
    QCOMPARE(date.first().band, QStringLiteral("QRBand3"));
    QCOMPARE(date.first().local.top(), 8.0);
    // Right-aligned by position: the label's right edge is 20 pixels short of the 718-pixel band.
    QCOMPARE(date.first().local.left(), 718 - date.first().local.width() - 20);
    QCOMPARE(date.first().rect.top(), 38 + 101 + 18 * 23 + 8.0);
}

// The second list shows nothing of the first, and the report keeps only its own bands and
// labels between prints.
void TestListPrint::twoPrintsInARow()
{
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    // Three rows of five visible columns give 15 cell texts.
    QCOMPARE(capture.pages.first().ItemsOf("QRBand2", TPlacedItem::Text).size(), 15);

    TRecordSet depts(&m_db->Dm().adoCnn);
    depts.SetSQL(QStringLiteral("select F_Code, F_Name from DepartMent order by F_Code"));
    depts.Open();
    TDBGrid grid;
    grid.SetDataSet(&depts);
    TGridColumn code;
    code.FieldName = "F_Code";
    code.Title = "部门编号";
    code.Width = 70;
    TGridColumn name = code;
    name.FieldName = "F_Name";
    name.Title = "部门名称";
    name.Width = 120;
    grid.SetColumns({code, name});
    // PrintGrid with the plain grid replaces the employee pages in capture.pages with the
    // department list.
    m_db->Dm().PrintGrid(&grid, &depts, QStringLiteral("部门编号"));

    const int deptRows = depts.RecordCount();
    QList<TPlacedItem> titles;
    for (const TReportPage &page : capture.pages)
        for (const TPlacedItem &item : page.items) {
            // A leftover heading or employee cell from the first print would show up here.
            QVERIFY2(item.element != "QRLabel1" || item.text == "部门编号", qPrintable(item.text));
            QVERIFY2(!item.text.startsWith("员工"), qPrintable(item.text));
        }
    // The frame layout is checked only when the department query returns rows, because an empty
    // result gives no page to inspect.
    if (deptRows > 0) {
        // The same rule as for employees applies: 70 + 2 = 72 wide, and the next frame starts at 5
        // + 72 - 3 = 74.
        QCOMPARE(localRects(capture.pages.first(), "QRBand1", TPlacedItem::Frame),
                 (QList<QRectF>{{5, 77, 72, 28}, {74, 77, 122, 28}}));
        QCOMPARE(localRects(capture.pages.first(), "QRBand2", TPlacedItem::Frame, 0),
                 (QList<QRectF>{{5, -1, 72, 24}, {74, -1, 122, 24}}));
    }

    // After printing, the shared report is back to one fixed label per edge band, an empty row
    // band, no pages and no data set.
    TQrCYBB &qr = QrCYBB();
    QCOMPARE(qr.QRBand1->Elements(), (QList<TReportElement *>{qr.QRLabel1}));
    QVERIFY(qr.QRBand2->Elements().isEmpty());
    QCOMPARE(qr.QRBand3->Elements(), (QList<TReportElement *>{qr.QRLabel2}));
    QVERIFY(qr.Pages().isEmpty());
    QVERIFY(qr.DataSet() == nullptr);
}

// A query without rows: the preview opens on no page at all, and nothing stays behind.
void TestListPrint::emptyResultPrintsNoPage()
{
    // F_ID < 0 matches nothing but keeps the columns the grid expects.
    m_rs->SetSQL(QStringLiteral("select F_Code, F_Name, F_Bm, F_GL, F_JbGz, F_BegDate from Employee where F_ID < 0"));
    m_rs->Open();
    TPreviewCapture capture;
    QTemporaryDir dir;
    capture.pdfPath = dir.filePath("empty.pdf");
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QCOMPARE(capture.calls, 1);
    QVERIFY(capture.pages.isEmpty());
    QVERIFY(capture.pdfOk);
    // The export must succeed, but an empty report may produce no file, an empty file or a PDF
    // without pages.
    QVERIFY(!QFileInfo(capture.pdfPath).exists() || QFileInfo(capture.pdfPath).size() == 0
            || pdfPageCount(capture.pdfPath) == 0);
    // Even with nothing to print, the heading label is put back and no column items remain.
    QCOMPARE(QrCYBB().QRBand1->Elements().size(), 1);
}

// Columns wider than the band go on past the right margin, in the same row: nothing wraps.
void TestListPrint::gridWiderThanTheBand()
{
    QList<TGridColumn> cols = employeeColumns();
    for (TGridColumn &c : cols)
        c.Width = 200;
    m_grid->SetColumns(cols);
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QCOMPARE(capture.pages.size(), 1);
    const QList<QRectF> frames = localRects(capture.pages.first(), "QRBand2", TPlacedItem::Frame, 0);
    // With 200-pixel columns, each frame is 202 wide and starts 199 after the previous one. The
    // fifth ends at 1003, past the band, in the same row.
    QCOMPARE(frames, (QList<QRectF>{{5, -1, 202, 24}, {204, -1, 202, 24}, {403, -1, 202, 24}, {602, -1, 202, 24}, {801, -1, 202, 24}}));
    QVERIFY(frames.last().right() > TQrCYBB::kBandWidth);
    // Three rows, each at its own height, one after the other.
    QCOMPARE(capture.pages.first().ItemsOf("QRBand2", TPlacedItem::Frame).size(), 15);
    const QList<TPlacedItem> texts = capture.pages.first().ItemsOf("QRBand2", TPlacedItem::Text);
    for (const TPlacedItem &t : texts)
        QCOMPARE(t.rect.top(), 38 + 101 + t.row * 23 + 4.0);
}

void TestListPrint::failedPreviewStillCleansUp()
{
    TPreviewCapture capture;
    capture.fail = true;
    bool thrown = false;
    try {
        // The handler throws after recording the pages. The exception must come out of PrintGridEh
        // rather than be swallowed.
        m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    QVERIFY(thrown);
    // Even on the exception path, the report loses the columns it added and keeps its heading
    // label.
    QCOMPARE(QrCYBB().QRBand1->Elements().size(), 1);
    QVERIFY(QrCYBB().QRBand2->Elements().isEmpty());
}

// PrintGrid reads the plain grid's columns; the rows come from the query handed in.
void TestListPrint::plainGridAndOtherQuery()
{
    TRecordSet other(&m_db->Dm().adoCnn);
    other.SetSQL(QStringLiteral("select F_Code, F_Name from Employee where F_Code = 'E3'"));
    other.Open();
    TDBGrid grid;
    // The grid shows m_rs, but the query passed to PrintGrid decides the rows: only E3 matches it.
    grid.SetDataSet(m_rs);
    // Only the first two columns, so each printed row has exactly two cells.
    grid.SetColumns(employeeColumns().mid(0, 2));
    TPreviewCapture capture;
    m_db->Dm().PrintGrid(&grid, &other, QStringLiteral("在职员工"));
    QStringList cells;
    for (const TPlacedItem &item : capture.pages.first().ItemsOf("QRBand2", TPlacedItem::Text))
        cells << item.text;
    QCOMPARE(cells, (QStringList{"E3", "员工3"}));
}

// A sorted and filtered query prints its visible rows in their visible order.
void TestListPrint::rowsAsTheGridShowsThem()
{
    // Sorting by 工龄 descending puts E3 first. The filter then drops E2, leaving E3 and E1.
    m_rs->SetSort(QStringLiteral("F_GL DESC"));
    m_rs->SetFilter([](const TRowStore &store, int row) {
        return store.Cell(row, store.FieldIndex(QStringLiteral("F_Code"))).toString() != QLatin1String("E2");
    });
    m_rs->SetFiltered(true);
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QStringList codes;
    for (const TPlacedItem &item : capture.pages.first().ItemsOf("QRBand2", TPlacedItem::Text))
        if (item.local.left() == 8)
            codes << item.text;
    QCOMPARE(codes, (QStringList{"E3", "E1"}));
}

// The cells print what the grid shows: its words for booleans, no text for the empty date,
// money with two decimals; a query other than the grid's prints its values (above).
void TestListPrint::displayRulesPrinted()
{
    QVERIFY(m_db->Exec("update Employee set F_Sex = true"));
    // Only E2 gets false and the 1900-08-14 date. Under DateByValue that date prints as an empty
    // cell, and the other rows keep their dates.
    QVERIFY(m_db->Exec("update Employee set F_Sex = false, F_BegDate = '1900-08-14' where F_Code = 'E2'"));
    m_rs->SetSQL(QStringLiteral("select F_Code, F_Name, F_Bm, F_GL, F_JbGz, F_BegDate, F_Sex from Employee order by F_ID"));
    m_rs->Open();
    QList<TGridColumn> cols = employeeColumns();
    TGridColumn sex;
    sex.FieldName = QStringLiteral("F_Sex");
    sex.Title = QStringLiteral("性别");
    sex.Width = 40;
    cols << sex;
    m_grid->SetColumns(cols);
    m_grid->SetDisplayRule(QStringLiteral("F_Sex"), DisplayRules::BoolWords(QStringLiteral("男"), QStringLiteral("女")));
    m_grid->SetDisplayRule(QStringLiteral("F_BegDate"), DisplayRules::DateByValue);
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QList<QStringList> rows(3);
    // Cells are grouped by the row index they carry, so the check does not depend on their order
    // on the page.
    for (const TPlacedItem &item : capture.pages.first().ItemsOf("QRBand2", TPlacedItem::Text))
        rows[item.row] << item.text;
    QCOMPARE(rows.at(0), (QStringList{"E1", "员工1", "1", "1000.50", "2020-03-15", "男"}));
    QCOMPARE(rows.at(1), (QStringList{"E2", "员工2", "2", "2001.00", "", "女"}));
}

void TestListPrint::wideListFitted_data()
{
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("fit");
    QTest::addColumn<double>("pointSize");    // of the cells
    QTest::addColumn<bool>("allOnThePage");
    QTest::newRow("fit to width") << 200 << int(TListFit::FitWidth) << 7.15 << true;
    // Columns of 300 end at 5 + 5 × 302 - 4 × 3 = 1503. Fitting 718 would need under 5 point, so
    // the 7-point floor leaves the table past the band.
    QTest::newRow("fit, but not below 7 pt") << 300 << int(TListFit::FitWidth) << 7.0 << false;
    QTest::newRow("landscape") << 200 << int(TListFit::Landscape) << 10.0 << true;
    QTest::newRow("as it is") << 200 << int(TListFit::AsIs) << 10.0 << false;
}

// A list wider than the band: scaled down to the band (never below 7 point) or printed on a
// landscape page; the heading over the middle of the table. The printer set-up keeps its
// orientation and the report its band widths and font for the next print.
void TestListPrint::wideListFitted()
{
    QFETCH(int, columnWidth);
    QFETCH(int, fit);
    QFETCH(double, pointSize);
    QFETCH(bool, allOnThePage);
    QList<TGridColumn> cols = employeeColumns();
    for (TGridColumn &c : cols)
        c.Width = columnWidth;
    m_grid->SetColumns(cols);
    // ListPrinter is shared across tests and prints, so it is set to portrait first so that each
    // data row starts from the same page.
    ListPrinter().setPageOrientation(QPageLayout::Portrait);
    TPreviewCapture capture;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"), TListFit(fit));
    QCOMPARE(capture.pages.size(), 1);
    const TReportPage &page = capture.pages.first();
    const bool landscape = TListFit(fit) == TListFit::Landscape;
    // Only the Landscape choice turns the page. FitWidth and AsIs stay portrait.
    QCOMPARE(page.size.width() > page.size.height(), landscape);
    const double band = landscape ? QrCYBB().LandscapeBandWidth() : 718;
    const QList<QRectF> frames = localRects(page, "QRBand1", TPlacedItem::Frame);
    QCOMPARE(frames.size(), 5);
    QCOMPARE(frames.last().right() <= band, allOnThePage);
    for (const TPlacedItem &cell : page.ItemsOf("QRBand2", TPlacedItem::Text))
        QVERIFY2(qAbs(cell.font.pointSizeF() - pointSize) < 0.01, qPrintable(QString::number(cell.font.pointSizeF())));
    const TPlacedItem heading = itemsOf(page, "QRLabel1").first();
    // The table's middle is taken up to the band's right edge at most, so an overflowing table is
    // measured only over its visible part.
    const double tableMiddle = (frames.first().left() + std::min(frames.last().right(), band)) / 2;
    // With AsIs, the table runs past the band, so the heading is not checked against the table's
    // middle.
    if (TListFit(fit) != TListFit::AsIs)
        QVERIFY2(qAbs(heading.local.center().x() - tableMiddle) <= 1.0, qPrintable(QString::number(heading.local.center().x())));
    // The print date stays right-aligned in the (possibly wider) band.
    QCOMPARE(itemsOf(page, "QRLabel2").first().local.right(), band - 20);

    // The fit choice changes only this print: the printer's orientation, the band width and the
    // report font are all back to their defaults afterwards.
    QCOMPARE(ListPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(QrCYBB().QRBand1->Width, 718.0);
    QCOMPARE(QrCYBB().Font().pointSizeF(), 10.0);
}

void TestListPrint::headingDialogOffersFit_data()
{
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("proposed");
    QTest::newRow("fits the page") << 100 << false << int(TListFit::AsIs);
    QTest::newRow("readable when scaled") << 200 << true << int(TListFit::FitWidth);
    // At 207 the scaled text would fall below the readable size, so landscape is proposed. At 400
    // neither choice fits, and FitWidth is proposed.
    QTest::newRow("too small when scaled") << 207 << true << int(TListFit::Landscape);
    QTest::newRow("too wide for either") << 400 << true << int(TListFit::FitWidth);
}

// The heading dialog tells of a list wider than the page and proposes the choice that prints
// every column; the user's choice is the answer.
void TestListPrint::headingDialogOffersFit()
{
    QFETCH(int, columnWidth);
    QFETCH(bool, offered);
    QFETCH(int, proposed);
    QList<TGridColumn> cols = employeeColumns();
    for (TGridColumn &c : cols)
        c.Width = columnWidth;
    TFrmPrintTitle dialog;
    dialog.SetListColumns(cols);
    // isVisibleTo checks visibility within the dialog even though the dialog itself is never shown
    // here.
    QCOMPARE(dialog.GroupFit->isVisibleTo(&dialog), offered);
    QCOMPARE(dialog.Fit(), TListFit(proposed));
    if (!offered)
        return;
    QVERIFY(dialog.LabelFit->text().contains(QStringLiteral("毫米")));
    // Runs once the dialog goes modal: the user overrides the proposal with AsIs and confirms with
    // 确定.
    OnNextModal([&](QWidget *) {
        dialog.rbAsIs->setChecked(true);
        dialog.Button1->click();
    });
    // The heading box is empty, so confirming returns an empty heading. The fit choice is read
    // back from the dialog afterwards.
    QCOMPARE(AskPrintHeading(&dialog, QString()), QString());
    QCOMPARE(dialog.Fit(), TListFit::AsIs);
}

// The printed list as its reader sees it.
void TestListPrint::pdfReadsBack()
{
    QTemporaryDir dir;
    TPreviewCapture capture;
    capture.pdfPath = dir.filePath("list.pdf");
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QVERIFY(capture.pdfOk);
    // Three rows fit on one page, so the PDF must have exactly one.
    QCOMPARE(pdfPageCount(capture.pdfPath), 1);
    const QString text = pdfText(capture.pdfPath);
    // The date is normalised the same way as the extracted text, so full-width characters compare
    // equal.
    const QString nfkc = QStringLiteral("打印日期：2024-05-01").normalized(QString::NormalizationForm_KC);
    for (const QString &expected : {QStringLiteral("员工花名册"), QStringLiteral("编号"), QStringLiteral("姓名"),
                                    QStringLiteral("基本工资"), QStringLiteral("参加工作日期"), QStringLiteral("员工1"),
                                    QStringLiteral("员工3"), QStringLiteral("3001.5"), QStringLiteral("2020-03-15"), nfkc})
        QVERIFY2(text.contains(expected.normalized(QString::NormalizationForm_KC)),
                 qPrintable(expected + " not in:\n" + text));
    QVERIFY2(!text.contains(QStringLiteral("办公室")), "the hidden column printed");
    // When HRM_SHOTS names a folder, the PDF is kept there for looking at. Otherwise the temporary
    // directory removes it.
    if (!qEnvironmentVariableIsEmpty("HRM_SHOTS"))
        QFile::copy(capture.pdfPath, qEnvironmentVariable("HRM_SHOTS") + QStringLiteral("/list.pdf"));
}

// Without a handler of the tests, the preview window shows the pages; closing it ends the print.
void TestListPrint::realPreviewWindow()
{
    // With the three from init this makes 63 rows, which is 41 on the first page and 22 on the
    // second.
    QVERIFY(addEmployees(*m_db, 60));
    m_rs->Open();
    QString title;
    int pageCount = -1;
    // No TPreviewCapture is installed, so the application's own preview dialog opens modally. The
    // callback reads it and then closes it with reject.
    OnNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(preview);
        pageCount = preview->pageCount();
        dialog->reject();
    });
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    // This fails if no modal window ever appeared, for example if the print had bypassed the
    // preview.
    QVERIFY(ModalActionsDone());
    QCOMPARE(title, QStringLiteral("打印预览"));
    QCOMPARE(pageCount, 2);
    // Closing the preview without printing still removes the report's column items.
    QVERIFY(QrCYBB().QRBand2->Elements().isEmpty());
}

// Copies, orientation and page range set on the list printer hold for the next prints.
void TestListPrint::printerSettingsStay()
{
    QVERIFY(addEmployees(*m_db, 97));
    m_rs->Open();
    QTemporaryDir dir;
    QPrinter &printer = ListPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // These settings are made on the shared printer before the print. The test then checks that
    // the print neither resets them nor replaces the printer.
    printer.setCopyCount(2);
    printer.setPrintRange(QPrinter::PageRange);
    // Of the three pages, only pages 2 and 3 go to the file. The page count in the PDF shows that
    // the range was honoured.
    printer.setFromTo(2, 3);

    TPreviewCapture capture;
    // The handler prints the report to the printer it was given, which must be the shared
    // ListPrinter.
    capture.printToPrinter = true;
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QCOMPARE(capture.printer, &ListPrinter());
    QCOMPARE(capture.pages.size(), 3);
    QCOMPARE(pdfPageCount(dir.filePath("printed.pdf")), 2);
    QCOMPARE(printer.copyCount(), 2);

    // Landscape: fewer rows to the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(dir.filePath("landscape.pdf"));
    printer.setPrintRange(QPrinter::AllPages);
    m_db->Dm().PrintGridEh(m_grid, m_rs, QStringLiteral("员工花名册"));
    QVERIFY(capture.pages.first().size.width() > capture.pages.first().size.height());
    // In landscape the page is 718 high, and 617 / 23 gives 26 rows. So 100 rows need 4 pages.
    QCOMPARE(capture.pages.size(), 4);   // 718 pixels high: 26 rows to the page
    QCOMPARE(pdfPageCount(dir.filePath("landscape.pdf")), 4);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);

    // The shared printer is put back to portrait, native output, one copy and no file, so later
    // tests start from those settings.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setCopyCount(1);
}

// The main window's 设置 button sets up the printer of the list prints.
void TestListPrint::setupButtonUsesListPrinter()
{
    TFrmMain main(m_db->ConfigPath());
    // ToolButton2 is the main window's 设置 button.
    auto *button = main.findChild<QToolButton *>(QStringLiteral("ToolButton2"));
    QVERIFY(button);
    QPrinter *shown = nullptr;
    OnNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        QVERIFY(dialog);
        // Which printer the dialog edits is recorded before the dialog is closed without changes.
        shown = dialog->printer();
        dialog->reject();
    });
    button->click();
    QVERIFY(ModalActionsDone());
    QCOMPARE(shown, &ListPrinter());
}

void TestListPrint::printHeadingDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("answer");
    // The leading and trailing blanks survive: the dialog returns the heading exactly as typed.
    QTest::newRow("heading") << "  二〇二四年员工花名册 " << true << "  二〇二四年员工花名册 ";
    QTest::newRow("empty box") << "" << true << "";
    // Cancel returns "-1" instead of a heading, even though text was typed.
    QTest::newRow("cancel") << "员工花名册" << false << "-1";
}

void TestListPrint::printHeadingDialog()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, answer);
    TFrmPrintTitle dialog;
    // Text left from an earlier use. When shown, the dialog must start with an empty box, not this
    // text or the default passed in.
    dialog.edttitle->setText("上次的表头");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打印表头设置"));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("请输入要打印的表头："));
    QCOMPARE(dialog.Label1->buddy(), dialog.edttitle);
    QCOMPARE(dialog.Button1->text(), QStringLiteral("确定"));
    QCOMPARE(dialog.Button2->text(), QStringLiteral("取消"));

    QString boxWhenShown = "not shown";
    OnNextModal([&](QWidget *modal) {
        QCOMPARE(modal, &dialog);
        boxWhenShown = dialog.edttitle->text();
        // insert types at the cursor, as a user or input method would. It adds to whatever the box
        // holds when shown.
        dialog.edttitle->insert(typed);   // as typed (an input method delivers Chinese)
        (ok ? dialog.Button1 : dialog.Button2)->click();
    });
    // "员工档案" is passed as the default, yet the empty-box row expects "", so the default is not
    // filled in on OK.
    QCOMPARE(AskPrintHeading(&dialog, QStringLiteral("员工档案")), answer);
    QVERIFY(ModalActionsDone());
    QCOMPARE(boxWhenShown, QString());
}

// Creates the application object and runs every private slot of TestListPrint. For each test
// function, init runs before it and cleanup after it.
QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"
