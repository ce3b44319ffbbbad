// The banded report engine: how bands flow onto pages and page columns, what elements place,
// number formats, and painting onto PDFs and printers.
#include "TestDb.h"

#include "app/Application.h"
#include "data/DataDm.h"
#include "storage/RecordSet.h"
#include "widgets/ReportEngine.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A record set of n rows: F_No 1..n and F_Name "名称<n>".
std::unique_ptr<TRecordSet> numbers(TTestDb &db, int n)
{
    // The recursive query yields n from 1 to the given count. F_Amount is n × 1234.5, so row 2
    // holds 2469, which elements() expects as 2,469.00.
    auto rs = std::make_unique<TRecordSet>(&db.Dm().adoCnn);
    rs->SetSQL(QStringLiteral("with recursive t(n) as (select 1 union all select n + 1 from t where n < %1) "
                              "select n as F_No, '名称' || n as F_Name, n * 1234.5 as F_Amount from t order by n")
                   .arg(n));
    rs->Open();
    return rs;
}

// Counts the items of one kind that a named band placed on the page.
int countIn(const TReportPage &page, const QString &band, TPlacedItem::Kind kind)
{
    return int(page.ItemsOf(band, kind).size());
}

// Runs an external PDF-to-text process that keeps the layout, and waits up to 30 seconds for it.
// NFKC normalisation folds compatibility forms of CJK characters from the extraction, so they
// match strings the callers normalise the same way.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

} // namespace

// m_db is created for every test in init and deleted in cleanup, so each test starts from a fresh
// database.
class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageFlow_data();
    void pageFlow();
    void pageColumns();
    void subDetail();
    void elements();
    void forceNewPage();
    void oversizedBandDoesNotLoop();
    void formatNumber_data();
    void formatNumber();
    void pageSetup();
    void paintsPdfAndHonoursPageRange();

private:
    TTestDb *m_db = nullptr;
};

void TestReportEngine::initTestCase()
{
    // Runs once, before any test, so that measured text widths and layout use the same locale and
    // fonts throughout.
    SetupLocaleAndFonts(*qApp);
}

void TestReportEngine::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
}

void TestReportEngine::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

// Content is 718 × 1046 px. Page 1 has 1046 − 100 − 46 = 900 px for rows, which is 18 rows. The
// summary needs 60 px: after 16 rows 100 px are left, so it fits, but after 17 rows only 50 are
// left, so it moves to page 2. A summaryPage of 0 means no summary is placed.
void TestReportEngine::pageFlow_data()
{
    // A4 portrait inside 10 mm margins: 1046 pixels; title 100, header 46, rows 50, summary 60.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<int>("summaryPage");
    QTest::newRow("one row") << 1 << false << QList<int>{1} << 1;
    // page 1: 1046 - 146 = 900 = 18 rows; later pages: 1000 / 50 = 20 rows
    QTest::newRow("page 1 full") << 18 << false << QList<int>{18} << 2;
    QTest::newRow("16 rows and summary") << 16 << false << QList<int>{16} << 1;
    QTest::newRow("17 rows, summary next") << 17 << false << QList<int>{17} << 2;
    QTest::newRow("three pages") << 50 << false << QList<int>{18, 20, 12} << 3;
    QTest::newRow("empty, no page") << 0 << false << QList<int>{} << 0;
    QTest::newRow("empty, printed") << 0 << true << QList<int>{0} << 1;
}

// Title on the first page, column header on every page, summary after the last row.
void TestReportEngine::pageFlow()
{
    QFETCH(int, rows);
    QFETCH(bool, printIfEmpty);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(int, summaryPage);
    // numbers() is called with at least one row. The empty case then swaps in a query that yields
    // no rows.
    auto rs = numbers(*m_db, qMax(rows, 1));
    if (rows == 0) {
        rs->SetSQL(QStringLiteral("select 1 as F_No where 1 = 0"));
        rs->Open();
    }
    TReport report;
    report.SetDataSet(rs.get());
    report.PrintIfEmpty = printIfEmpty;
    report.AddBand(TBandKind::Title, 100, "title")->AddLabel("标题", 10, 10);
    report.AddBand(TBandKind::ColumnHeader, 46, "header")->AddLabel("编号", 10, 10);
    report.AddBand(TBandKind::Detail, 50, "detail")->AddDataField("F_No", 10, 10, 80);
    report.AddBand(TBandKind::Summary, 60, "summary")->AddLabel("合计", 10, 10);

    const QList<TReportPage> pages = report.Layout();
    // The summary may need a page of its own with no rows, so the page count is the larger of the
    // two.
    const int expectedPages = qMax(int(rowsPerPage.size()), summaryPage);
    QCOMPARE(pages.size(), expectedPages);
    int next = 1;
    for (const TReportPage &page : pages) {
        QCOMPARE(page.number, next);
        QCOMPARE(countIn(page, "title", TPlacedItem::Text), page.number == 1 ? 1 : 0);
        QCOMPARE(countIn(page, "header", TPlacedItem::Text), 1);
        const QList<TPlacedItem> details = page.ItemsOf("detail", TPlacedItem::Text);
        QCOMPARE(int(details.size()), page.number <= rowsPerPage.size() ? rowsPerPage.at(page.number - 1) : 0);
        for (const TPlacedItem &d : details) {
            QCOMPARE(d.text, QString::number(d.row + 1));
            // The content area starts at 38 px and is 1046 px high, so no row may end below 1084.
            QVERIFY(d.rect.bottom() <= 38 + 1046);
        }
        QCOMPARE(countIn(page, "summary", TPlacedItem::Text), page.number == summaryPage ? 1 : 0);
        ++next;
    }
    if (!pages.isEmpty()) {
        const TReportPage &first = pages.first();
        // The title label sits at 10, 10 inside the content origin of 38, 38. The header follows
        // the 100-pixel title band.
        QCOMPARE(first.ItemsOf("title", TPlacedItem::Text).first().rect.topLeft(), QPointF(48, 48));
        QCOMPARE(first.ItemsOf("header", TPlacedItem::Text).first().rect.top(), 38 + 100 + 10.0);
    }
    // Pages returns the same number of pages that Layout produced.
    QCOMPARE(report.Pages().size(), pages.size());
}

// Detail bands flow down the left page column, then the right one; title and summary span.
void TestReportEngine::pageColumns()
{
    auto rs = numbers(*m_db, 30);
    TReport report;
    // Two page columns split the 718-pixel content width into 359 each.
    report.PageSetup().columns = 2;
    report.SetDataSet(rs.get());
    report.AddBand(TBandKind::Title, 46, "title")->AddLabel("两栏", 0, 0);
    report.AddBand(TBandKind::Detail, 50, "detail")->AddDataField("F_No", 4, 0, 60);
    report.AddBand(TBandKind::Summary, 30, "summary")->AddLabel("完", 0, 0);
    const QList<TReportPage> pages = report.Layout();
    // 1000 pixels below the title: 20 rows to a column; the summary goes below the longer
    // column, which is full.
    QCOMPARE(pages.size(), 2);
    const QList<TPlacedItem> details = pages.first().ItemsOf("detail", TPlacedItem::Text);
    QCOMPARE(details.size(), 30);
    QCOMPARE(details.at(0).rect.topLeft(), QPointF(38 + 4, 38 + 46));
    QCOMPARE(details.at(19).rect.top(), 38 + 46 + 19 * 50.0);
    // Row 21 starts the right column: its x is the content origin 38, plus one column width of
    // 359, plus the field's offset of 4.
    QCOMPARE(details.at(20).rect.topLeft(), QPointF(38 + 359 + 4, 38 + 46));
    QCOMPARE(details.at(29).rect.top(), 38 + 46 + 9 * 50.0);
    QCOMPARE(pages.at(1).items.size(), 1);
    QCOMPARE(pages.at(1).items.first().band, QStringLiteral("summary"));
    QCOMPARE(pages.at(1).items.first().rect.topLeft(), QPointF(38, 38));
}

// Sub-detail rows under each master row, with the master moved for linked data sets; a
// master without rows gets one empty sub-detail band when asked for.
void TestReportEngine::subDetail()
{
    auto master = numbers(*m_db, 3);
    auto detail = std::make_unique<TRecordSet>(&m_db->Dm().adoCnn);
    // For each master row, the detail query yields n from 1 to F_No − 1. Master 1 has no rows,
    // master 2 has one and master 3 has two.
    detail->SetSQL(QStringLiteral("with recursive t(n) as (select 1 union all select n + 1 from t where n < 3) "
                                  "select n as F_Sub from t where n <= :F_No - 1"));
    TReport report;
    report.SetDataSet(master.get());
    report.AddBand(TBandKind::Detail, 20, "master")->AddDataField("F_Name", 0, 0, 100);
    TReportBand *sub = report.AddBand(TBandKind::SubDetail, 20, "sub");
    sub->AddDataField("F_Sub", 20, 0, 100);
    sub->AddLabel("行", 0, 0);
    sub->DataSet = detail.get();
    // With PrintIfEmpty set, master 1 still gets one sub band, with empty field text and its
    // label.
    sub->PrintIfEmpty = true;
    QList<int> seen;
    // BeforeRows gets the index of the master row. The master record must already be current when
    // it is called, since the detail parameter is read from it before reopening.
    sub->BeforeRows = [&](int row) {
        seen << row;
        detail->SetParam("F_No", master->FieldValue("F_No"));
        detail->Open();
    };
    // The master is moved before Layout, to check that Layout puts the cursor back where it found
    // it.
    master->SetRecNo(2);

    const QList<TReportPage> pages = report.Layout();
    QCOMPARE(seen, (QList<int>{0, 1, 2}));
    QCOMPARE(master->RecNo(), 2);   // back where it was
    QStringList printed;
    for (const TPlacedItem &item : pages.first().items)
        if (item.element.isEmpty() && item.kind == TPlacedItem::Text)
            printed << item.band + ":" + item.text;
    // Within each sub band, the data field comes before the label, in the order they were added.
    QCOMPARE(printed, (QStringList{"master:名称1", "sub:", "sub:行",
                                   "master:名称2", "sub:1", "sub:行",
                                   "master:名称3", "sub:1", "sub:行", "sub:2", "sub:行"}));
}

// What each kind of element places.
void TestReportEngine::elements()
{
    auto rs = numbers(*m_db, 2);
    TReport report;
    report.SetDataSet(rs.get());
    TReportBand *band = report.AddBand(TBandKind::Detail, 30, "detail");
    // A back colour puts a Fill item first, as wide as the content (718 px) and as tall as the
    // band.
    band->BackColor = QColor(204, 255, 204);
    TReportElement *bar = band->AddBar(QColor(173, 216, 230), 0, -1, 360, 23);
    TReportElement *frame = band->AddRectangle(2, 2, 100, 20);
    frame->PenWidth = 2;
    band->AddLabel("金额：", 4, 5);
    TReportElement *amount = band->AddDataField("F_Amount", 60, 5, 100);
    amount->DisplayFormat = ",0.00";
    amount->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    TReportElement *expr = band->AddExpression([](const TReportContext &c) {
        return QString::number(c.Value("F_No").toInt() * 100 + c.page);
    }, 200, 5, 80);
    TReportElement *off = band->AddLabel("不打印", 300, 5);
    off->Enabled = false;
    bar->setObjectName("bar");
    expr->setObjectName("expr");

    const QList<TReportPage> pages = report.Layout();
    QCOMPARE(pages.size(), 1);
    QList<TPlacedItem> row2;
    // Rows are numbered from 0, so row 1 is the second record.
    for (const TPlacedItem &item : pages.first().items)
        if (item.row == 1)
            row2 << item;
    // The disabled label places nothing, which leaves six items.
    QCOMPARE(row2.size(), 6);   // background, bar, frame, three texts
    QCOMPARE(row2.at(0).kind, TPlacedItem::Fill);
    QCOMPARE(row2.at(0).rect, QRectF(38, 38 + 30, 718, 30));
    QCOMPARE(row2.at(0).brush.color(), QColor(204, 255, 204));
    QCOMPARE(row2.at(1).element, QStringLiteral("bar"));
    QCOMPARE(row2.at(1).kind, TPlacedItem::Fill);
    // The bar's y of −1 places it one pixel above the band top: 38 + 30 − 1 for the second band.
    QCOMPARE(row2.at(1).rect, QRectF(38, 38 + 30 - 1, 360, 23));
    QCOMPARE(row2.at(2).kind, TPlacedItem::Frame);
    QCOMPARE(row2.at(2).penWidth, 2.0);
    QCOMPARE(row2.at(3).text, QStringLiteral("金额："));
    QVERIFY(!row2.at(3).clip);
    // A label is not clipped, and its width is the measured text width rounded up.
    QCOMPARE(row2.at(3).local.width(), std::ceil(ReportTextWidth(report.Font(), "金额：")));
    // 2 × 1234.5 = 2469, which ",0.00" formats as 2,469.00.
    QCOMPARE(row2.at(4).text, QStringLiteral("2,469.00"));
    QCOMPARE(row2.at(4).alignment, Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(row2.at(4).clip);
    QCOMPARE(row2.at(4).local.height(), std::ceil(ReportLineHeight(report.Font())));
    // The expression gives F_No 2 × 100 + page 1 = 201.
    QCOMPARE(row2.at(5).text, QStringLiteral("201"));
    QCOMPARE(row2.at(5).element, QStringLiteral("expr"));

    // Elements go with their band's list when deleted.
    band->RemoveElements({bar});
    QCOMPARE(band->Elements(), (QList<TReportElement *>{bar}));
}

void TestReportEngine::forceNewPage()
{
    auto rs = numbers(*m_db, 3);
    TReport report;
    report.SetDataSet(rs.get());
    report.AddBand(TBandKind::ColumnHeader, 20, "header")->AddLabel("头", 0, 0);
    TReportBand *detail = report.AddBand(TBandKind::Detail, 20, "detail");
    detail->AddDataField("F_No", 0, 0, 50);
    // Every detail band starts a new page, so three rows make three pages, each with its header,
    // and the row number equals the page number.
    detail->ForceNewPage = true;
    const QList<TReportPage> pages = report.Layout();
    QCOMPARE(pages.size(), 3);
    for (const TReportPage &page : pages) {
        QCOMPARE(countIn(page, "header", TPlacedItem::Text), 1);
        QCOMPARE(page.ItemsOf("detail", TPlacedItem::Text).size(), 1);
        QCOMPARE(page.ItemsOf("detail", TPlacedItem::Text).first().text, QString::number(page.number));
    }
}

// A band taller than the page still prints, one to a page.
void TestReportEngine::oversizedBandDoesNotLoop()
{
    auto rs = numbers(*m_db, 2);
    TReport report;
    report.SetDataSet(rs.get());
    // 2000 px is more than the 1046-pixel content height. Each band is still placed, one to a
    // page, and the layout ends after two pages.
    report.AddBand(TBandKind::Detail, 2000, "detail")->AddDataField("F_No", 0, 0, 50);
    QCOMPARE(report.Layout().size(), 2);
}

void TestReportEngine::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // A # before the point drops the leading zero, as in .50, while 0 keeps it.
    QTest::newRow("#.00") << 1234.5 << "#.00" << "1234.50";
    QTest::newRow("#.00 below one") << 0.5 << "#.00" << ".50";
    // A double holds 2.005 slightly below 2.005, yet the expected text is 2.01.
    QTest::newRow("#.00 rounds") << 2.005 << "#.00" << "2.01";
    // A leading comma turns on thousands grouping, and ### keeps up to three decimals while
    // dropping trailing zeros.
    QTest::newRow(",0.### grouping") << 1234567.25 << ",0.###" << "1,234,567.25";
    QTest::newRow(",0.### whole") << 95.0 << ",0.###" << "95";
    QTest::newRow(",0.### three places") << 88.1236 << ",0.###" << "88.124";
    QTest::newRow("0.## share") << 100.0 / 3 << "0.##" << "33.33";
    QTest::newRow("0.## half") << 50.0 << "0.##" << "50";
    QTest::newRow("0.## zero") << 0.0 << "0.##" << "0";
    QTest::newRow("negative") << -1234.5 << ",0.00" << "-1,234.50";
    // −0.001 rounds to zero and is shown without a minus sign.
    QTest::newRow("negative zero") << -0.001 << "0.00" << "0.00";
}

void TestReportEngine::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumber(value, format), expected);
}

void TestReportEngine::pageSetup()
{
    TPageSetup setup;
    // Content lies inside margins of 38 px on each side. 210 mm at 96 px per inch is about 793.7
    // px wide.
    QCOMPARE(setup.ContentPx(), QRectF(38, 38, 718, 1046));
    QVERIFY(qAbs(setup.PaperPx().width() - 793.7) < 0.1);
    setup.orientation = QPageLayout::Landscape;
    // Landscape swaps the sides of the content area.
    QCOMPARE(setup.ContentPx(), QRectF(38, 38, 1047, 718));
    QCOMPARE(MmToReportPx(25.4), 96.0);
}

// Pages painted into a PDF read back; a printer's page range picks pages.
void TestReportEngine::paintsPdfAndHonoursPageRange()
{
    auto rs = numbers(*m_db, 60);
    TReport report;
    report.SetDataSet(rs.get());
    report.AddBand(TBandKind::ColumnHeader, 40, "header")->AddLabel("人员名单", 10, 10);
    TReportBand *detail = report.AddBand(TBandKind::Detail, 40, "detail");
    detail->AddRectangle(0, 0, 300, 40);
    detail->AddDataField("F_Name", 10, 10, 200);
    report.Layout();
    // Below the 40-pixel header, 1006 px take 25 rows of 40 px. 60 rows therefore fill 25, 25 and
    // 10 rows on three pages.
    QCOMPARE(report.Pages().size(), 3);   // 25 rows to a page

    QTemporaryDir dir;
    QVERIFY(report.ExportPdf(dir.filePath("all.pdf")));
    const QString all = pdfText(dir.filePath("all.pdf"));
    // The header label is repeated on every page, so it appears three times.
    QCOMPARE(all.count(QStringLiteral("人员名单").normalized(QString::NormalizationForm_KC)), 3);
    QVERIFY(all.contains(QStringLiteral("名称1").normalized(QString::NormalizationForm_KC)));
    QVERIFY(all.contains(QStringLiteral("名称60").normalized(QString::NormalizationForm_KC)));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("range.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    // Printing only page 2 should give just the header and rows 26 to 50.
    printer.setFromTo(2, 2);
    report.PreparePrinter(printer);
    QVERIFY(report.Print(printer));
    const QString second = pdfText(dir.filePath("range.pdf"));
    QCOMPARE(second.count(QStringLiteral("人员名单").normalized(QString::NormalizationForm_KC)), 1);
    QVERIFY(second.contains(QStringLiteral("名称26").normalized(QString::NormalizationForm_KC)));
    QVERIFY(!second.contains(QStringLiteral("名称25").normalized(QString::NormalizationForm_KC)));
    QVERIFY(!second.contains(QStringLiteral("名称51").normalized(QString::NormalizationForm_KC)));
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
