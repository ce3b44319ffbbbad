// The three assessment statistics reports: counts and shares per grade and department over the
// selection, the best-scored records of each department with their ties, and where the bands
// place their texts.
#include "KhFixture.h"
#include "TestDb.h"

#include "app/Application.h"
#include "data/DataDm.h"
#include "statistics/KhBmMaxTjQr.h"
#include "statistics/KhBmXxTjQr.h"
#include "statistics/KhXxTjQr.h"
#include "storage/RecordSet.h"

#include <QTest>

namespace {

// May 2024 of the monthly assessments: 0001–0004.
TKhTjCriteria may2024()
{
    // With dateOn set, year and month narrow the selection to one month of the given type.
    // periodFilter shows that with it off, every month counts.
    TKhTjCriteria c;
    c.type = QStringLiteral("月度考核");
    c.year = 2024;
    c.month = 5;
    c.dateOn = true;
    return c;
}

void setParams(TQrKhTj &qr, const TKhTjCriteria &c, int total)
{
    // The total is the denominator of every share: byGrade passes 4, so a grade holding 1 record
    // prints 25%. Year and month are narrowed to quint16 because SetParams takes them that way.
    qr.SetParams(c.type, total, quint16(c.year), quint16(c.month), c.dateOn);
}

using KhFixture::Texts;

// Returns the first text item whose text matches exactly, or nullptr. checkAt turns a nullptr into
// a failure that names the text.
const TPlacedItem *itemWithText(const TReportPage &page, const QString &text)
{
    for (const TPlacedItem &item : page.items)
        if (item.kind == TPlacedItem::Text && item.text == text)
            return &item;
    return nullptr;
}

// Where a text must stand: millimetres from the band's corner, the band at the left margin.
void checkAt(const TReportPage &page, const QString &text, double leftMm, double topMm, double bandTopPx)
{
    const TPlacedItem *item = itemWithText(page, text);
    QVERIFY2(item, qPrintable(text));
    // local is the position inside the band and rect the position on the page. Both are checked,
    // so a wrong band origin is caught even when the offsets inside the band are right. Half a
    // pixel of tolerance absorbs the rounding of millimetres to pixels.
    QVERIFY2(qAbs(item->local.left() - MmToReportPx(leftMm)) < 0.5, qPrintable(text));
    QVERIFY2(qAbs(item->local.top() - MmToReportPx(topMm)) < 0.5, qPrintable(text));
    // Every band starts at the 38 px left margin, so the page x minus 38 must equal the in-band x.
    QVERIFY2(qAbs(item->rect.left() - 38 - MmToReportPx(leftMm)) < 0.5, qPrintable(text));
    QVERIFY2(qAbs(item->rect.top() - bandTopPx - MmToReportPx(topMm)) < 0.5, qPrintable(text));
}

} // namespace

class TestKhTjReports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shareText_data();
    void shareText();
    void byGrade();
    void byGradeFlowsThroughTwoColumns();
    void byDepartment();
    void bestPerDepartmentPrintsTies();
    void periodFilter_data();
    void periodFilter();

private:
    // init creates this and cleanup deletes it around each test function. Records one test adds,
    // such as the 70 of byGradeFlowsThroughTwoColumns, therefore never reach another test.
    TTestDb *m_db = nullptr;
};

void TestKhTjReports::initTestCase()
{
    // Runs once, before the first test function and so before any layout.
    SetupLocaleAndFonts(*qApp);
}

void TestKhTjReports::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Fill seeds the records that every expected count below relies on. A failure stops the test
    // before any report is built.
    QVERIFY(KhFixture::Fill(*m_db));
}

void TestKhTjReports::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void TestKhTjReports::shareText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("share");
    // Shares keep at most two decimals and drop trailing zeros: 1 of 3 prints 33.33%, 1 of 2
    // prints 50% and 1 of 8 prints 12.5%.
    QTest::newRow("a third") << 1 << 3 << "33.33%";
    QTest::newRow("two thirds") << 2 << 3 << "66.67%";
    QTest::newRow("a half") << 1 << 2 << "50%";
    QTest::newRow("all") << 3 << 3 << "100%";
    QTest::newRow("one in eight") << 1 << 8 << "12.5%";
    QTest::newRow("empty group") << 0 << 5 << "0%";
    // A zero total must print 0% instead of dividing by zero.
    QTest::newRow("empty total") << 0 << 0 << "0%";
}

void TestKhTjReports::shareText()
{
    QFETCH(int, count);
    QFETCH(int, total);
    QFETCH(QString, share);
    QCOMPARE(ShareText(count, total), share);
}

// Every grade prints, in the table's order, with its count and share; a grade without records
// prints 0 and "0%" over one empty row; a record of an unlisted grade counts in the total only.
void TestKhTjReports::byGrade()
{
    TQrKhXxTj qr(m_db->Dm().adoCnn);
    setParams(qr, may2024(), 4);
    qr.SetPrintDate(QDate(2024, 6, 1));
    // Every test here uses the same order: parameters and print date, then BuildQueries, then
    // Layout.
    qr.BuildQueries();
    const QList<TReportPage> pages = qr.Layout();
    QCOMPARE(pages.size(), 1);
    // Texts gathers the named field's texts in page order, so each list also checks order. The
    // empty strings are the single blank row printed under each grade without records.
    QCOMPARE(Texts(pages, "F_Name"), (QStringList{"优秀", "良好", "称职", "基本称职", "不称职"}));
    QCOMPARE(Texts(pages, "Num"), (QStringList{"1", "1", "1", "0", "0"}));
    // Each of the three graded records is 1 of the total 4, giving 25%. The fourth record's grade
    // is not among these five, so it only raises the total.
    QCOMPARE(Texts(pages, "Aver"), (QStringList{"25%", "25%", "25%", "0%", "0%"}));
    QCOMPARE(Texts(pages, "F_Code"), (QStringList{"0001", "0002", "0003", "", ""}));
    QCOMPARE(Texts(pages, "F_dsr"), (QStringList{"张三", "李四", "王五", "", ""}));
    QCOMPARE(Texts(pages, "F_price"), (QStringList{"95", "95", "80", "", ""}));
    QCOMPARE(Texts(pages, "qrlPrintDate"), QStringList{"打印日期：2024-06-01"});

    const TReportPage &page = pages.first();
    // The title band begins at the 38 px top margin, the same offset as the left margin.
    checkAt(page, "考核信息统计分析表", 72.0, 4.2, 38);
    checkAt(page, "总人数", 42.3, 12.7, 38);
    // The first grade's band right below the title: bar, values and record captions.
    const double detailTop = 38 + MmToReportPx(18.3);
    checkAt(page, "优秀", 10.6, 1.3, detailTop);
    checkAt(page, "流水号", 10.6, 7.4, detailTop);
    // The first record row sits in the sub-detail band, 11.9 mm below its grade's band.
    checkAt(page, "0001", 10.6, 1.6, detailTop + MmToReportPx(11.9));
    const QList<TPlacedItem> bars = page.ItemsOf("DetailBand", TPlacedItem::Fill);
    // There is one coloured bar per grade, five in all. Each is drawn without an outline (pen
    // width 0) and is 95.2 mm wide.
    QCOMPARE(bars.size(), 5);
    QCOMPARE(bars.first().penWidth, 0.0);
    QVERIFY(qAbs(bars.first().rect.width() - MmToReportPx(95.2)) < 0.5);
    // The print date ends at 184.4 mm.
    const TPlacedItem *date = itemWithText(page, "打印日期：2024-06-01");
    QVERIFY(qAbs(date->local.right() - MmToReportPx(184.4)) < 0.5);
    // Right alignment keeps the right edge at 184.4 mm whatever the width of the date text.
    QVERIFY(date->alignment & Qt::AlignRight);
}

// The grade blocks flow down the left page column, then the right one; title and summary span.
void TestKhTjReports::byGradeFlowsThroughTwoColumns()
{
    // Adds 70 extra records, codes 1000 to 1069, all of the first grade and inside the selected
    // month. This makes that grade's block long enough to overflow the left column.
    for (int i = 0; i < 70; ++i)
        QVERIFY(KhFixture::AddRecord(*m_db, {QByteArray::number(1000 + i).constData(), "办公室", "甲", "月度考核", "优秀",
                                             60, "2024-05-02"}));
    TQrKhXxTj qr(m_db->Dm().adoCnn);
    // The total rises to 74 to include them. That grade then holds 1 + 70 = 71 records, and 71 /
    // 74 = 0.95945…, which prints as 95.95%.
    setParams(qr, may2024(), 74);
    qr.BuildQueries();
    const QList<TReportPage> pages = qr.Layout();
    QVERIFY(!pages.isEmpty());
    // The right page column starts 359 px past the 38 px margin; a text at or beyond that x counts
    // as right.
    const double rightColumn = 38 + 359;
    int left = 0, right = 0;
    for (const TPlacedItem &item : pages.first().ItemsOf("SubDetailBand", TPlacedItem::Text))
        (item.rect.left() >= rightColumn ? right : left)++;
    QVERIFY(left > 0);
    QVERIFY(right > 0);
    QCOMPARE(Texts(pages, "Num").first(), QStringLiteral("71"));
    QCOMPARE(Texts(pages, "Aver").first(), QStringLiteral("95.95%"));
}

void TestKhTjReports::byDepartment()
{
    TQrKhBmXxTj qr(m_db->Dm().adoCnn);
    setParams(qr, may2024(), 4);
    qr.SetPrintDate(QDate(2024, 6, 1));
    qr.BuildQueries();
    const QList<TReportPage> pages = qr.Layout();
    QCOMPARE(pages.size(), 1);
    // Three departments print in the table's order. The middle one has no records in the month, so
    // it shows 0, 0% and one blank row.
    QCOMPARE(Texts(pages, "F_Name"), (QStringList{"办公室", "财务部", "技术部"}));
    QCOMPARE(Texts(pages, "Num"), (QStringList{"2", "0", "2"}));
    QCOMPARE(Texts(pages, "Aver"), (QStringList{"50%", "0%", "50%"}));
    QCOMPARE(Texts(pages, "F_dsr"), (QStringList{"王五", "赵六", "", "张三", "李四"}));
    // The record whose grade is outside byGrade's five still prints here, under its department.
    QCOMPARE(Texts(pages, "F_grade"), (QStringList{"称职", "特等", "", "优秀", "良好"}));
    const TReportPage &page = pages.first();
    checkAt(page, "考核信息部门统计分析表", 57.1, 4.2, 38);
    checkAt(page, "总人数", 27.0, 13.8, 38);
    const double detailTop = 38 + MmToReportPx(18.3);
    checkAt(page, "办公室", 4.2, 1.3, detailTop);
    checkAt(page, "得分级别", 40.2, 7.9, detailTop);
    // In this report a record row starts 12.7 mm below its department band, not 11.9 mm as in
    // byGrade.
    checkAt(page, "王五", 4.2, 1.3, detailTop + MmToReportPx(12.7));
    const TPlacedItem bar = page.ItemsOf("DetailBand", TPlacedItem::Fill).first();
    // The bar reaches 4.2 mm left of its band's origin, so its local x is negative.
    QVERIFY(qAbs(bar.local.left() - MmToReportPx(-4.2)) < 0.5);
    QCOMPARE(Texts(pages, "qrlPrintDate"), QStringList{"打印日期：2024-06-01"});
}

// Every record reaching its department's top score prints, in a ruled table.
void TestKhTjReports::bestPerDepartmentPrintsTies()
{
    TQrKhBmMaxTj qr(m_db->Dm().adoCnn);
    setParams(qr, may2024(), 4);
    qr.BuildQueries();
    // The main query holds 2 rows, yet three records print. Both records of the third department
    // score 95, and each of the tied records is listed.
    QCOMPARE(qr.QryMain->RecordCount(), 2);
    const QList<TReportPage> pages = qr.Layout();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(Texts(pages, "F_department"), (QStringList{"办公室", "技术部", "技术部"}));
    QCOMPARE(Texts(pages, "F_dsr"), (QStringList{"王五", "张三", "李四"}));
    QCOMPARE(Texts(pages, "F_price"), (QStringList{"80", "95", "95"}));
    QCOMPARE(Texts(pages, "F_Mem"), (QStringList{"备注0003", "备注0001", "备注0002"}));
    const TReportPage &page = pages.first();
    // There are seven ruled header cells, and 21 = 3 records × 7 cells in the body.
    QCOMPARE(page.ItemsOf("TitleBand", TPlacedItem::Frame).size(), 7);
    QCOMPARE(page.ItemsOf("SubDetailBand", TPlacedItem::Frame).size(), 21);
    checkAt(page, "考核信息部门最佳统计分析表", 61.4, 10.6, 38);
    checkAt(page, "最终得分", 104.2, 19.1, 38);
    // The table spans 2.9 to 186.8 mm; neighbouring cells share their rule.
    const QList<TPlacedItem> header = page.ItemsOf("TitleBand", TPlacedItem::Frame);
    QVERIFY(qAbs(header.first().local.left() - MmToReportPx(2.9)) < 0.5);
    QVERIFY(qAbs(header.last().local.right() - MmToReportPx(186.8)) < 0.5);
    // Each cell's left equals the previous cell's right minus 1, so the two frames overlap on one
    // pixel column.
    for (int i = 1; i < header.size(); ++i)
        QCOMPARE(header.at(i).local.left(), header.at(i - 1).local.right() - 1);
    // Unlike the other two reports, this one prints no date line.
    QVERIFY(Texts(pages, "qrlPrintDate").isEmpty());
}

// The period: one month, or the whole year of the yearly type; untouched when off. Years and
// months reach the statement on both engines, times of day included.
void TestKhTjReports::periodFilter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("dateOn");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("grades");
    QTest::addColumn<QList<int>>("counts");
    const QStringList all = {"优秀", "良好", "称职", "基本称职", "不称职"};
    // The selected month finds records 0001 to 0003 by grade. Month 6 finds one other first-grade
    // record. With the period off, both months count: 2, 2 and 1.
    QTest::newRow("a month") << "月度考核" << true << 2024 << 5 << all << QList<int>{1, 1, 1, 0, 0};
    QTest::newRow("next month") << "月度考核" << true << 2024 << 6 << all << QList<int>{1, 0, 0, 0, 0};
    QTest::newRow("period off") << "月度考核" << false << 2024 << 5 << all << QList<int>{2, 2, 1, 0, 0};
    // For the yearly type the month passed (5) is ignored and the whole year counts. The year
    // before finds a different record.
    QTest::newRow("yearly: whole year") << "年度考核" << true << 2024 << 5 << all << QList<int>{0, 1, 0, 0, 0};
    QTest::newRow("yearly: year before") << "年度考核" << true << 2023 << 1 << all << QList<int>{1, 0, 0, 0, 0};
    QTest::newRow("empty type: month form") << "" << true << 2024 << 1 << all << QList<int>{0, 1, 0, 0, 0};
    // "%" must match only a type equal to that character, which finds one record. It must not act
    // as a LIKE wildcard that matches every type.
    QTest::newRow("percent is literal") << "%" << false << 0 << 0 << all << QList<int>{1, 0, 0, 0, 0};
}

void TestKhTjReports::periodFilter()
{
    QFETCH(QString, type);
    QFETCH(bool, dateOn);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QStringList, grades);
    QFETCH(QList<int>, counts);
    TQrKhXxTj qr(m_db->Dm().adoCnn);
    // A total of 1 is enough here, because only Num, the per-grade count, is checked, not the
    // shares.
    qr.SetParams(type, 1, quint16(year), quint16(month), dateOn);
    qr.BuildQueries();
    for (int i = 0; i < grades.size(); ++i)
        QCOMPARE(qr.Num(grades.at(i)), counts.at(i));
}

// QTEST_MAIN creates the application object that initTestCase passes to SetupLocaleAndFonts
// through qApp.
QTEST_MAIN(TestKhTjReports)
#include "tst_khtjreports.moc"
