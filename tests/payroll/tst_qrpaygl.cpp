// The printed pay sheet: header fields and totals on the first page, the column captions on every
// page, one row per line, the positions in millimetres, and the same on a real PDF page.
#include "TestDb.h"

#include "app/Application.h"
#include "data/DataDm.h"
#include "payroll/QrPayGl.h"
#include "rules/PayRules.h"
#include "storage/RecordSet.h"
#include "widgets/ReportEngine.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a pay sheet in a test database, lays it out with TQrPayGl, and checks the pages it
// places. Each item is found by element name and checked for its text and for its position, turned
// from pixels into millimetres. The fixture writes the sheet and its lines, then opens two linked
// record sets for the report: the sheets positioned on the last row, and the lines filtered by
// that sheet's F_Code. pdfPage lays out before exporting, reads the file back through the
// pdftotext tool, and compares word positions in points.
struct TSheetFixture
{
    TTestDb db;
    // Declared after db, so both record sets are destroyed before the database they read from.
    TRecordSet sheet{&db.Dm().adoCnn};
    TRecordSet lines{&db.Dm().adoCnn};
    // The number the sheet was saved under; it stays empty when the database did not open.
    QString code;

    // A sheet with the given number of lines; line i is paid 187.65 + i cents.
    explicit TSheetFixture(int count)
    {
        // On a failed database the fixture stays empty, and each test checks db.Ok() right after
        // building it.
        if (!db.Ok())
            return;
        TConnection &cnn = db.Dm().adoCnn;
        TPaySheet s;
        s.fzr = QStringLiteral("王五");
        s.begDate = QDate(2024, 4, 1);
        s.mem = QStringLiteral("四月工资");
        code = SavePaySheet(cnn, s, QDate(2024, 5, 6));
        // Lines written straight, the totals once at the end: a long sheet is made quickly.
        for (int i = 0; i < count; ++i) {
            db.Exec(QStringLiteral("insert into SalaryD (F_Code, F_EmpCode, F_JbGz, F_Inc1, F_Inc2, F_Inc3, F_Inc4, F_Inc5, "
                                   "F_Dec1, F_Dec2, F_Dec3, F_Dec4, F_Dec5, F_YfGz, F_SfGz, F_Mem) values ('%1', '员工%2', "
                                   "150, 30, 10.5, 0, 0, 0.1, 2.5, 0, 0, 0, 0.45, %3, %4, '备%2')")
                        .arg(code)
                        .arg(i + 1)
                        .arg(TMoney::FromCents(18765 + i).ToString(), TMoney::FromCents(18765 + i).ToString()));
        }
        TPayLine last;
        last.code = code;
        last.empCode = QStringLiteral("零");
        // A 0.50 line with no base, so it adds only to the payable and paid totals.
        last.yf = last.sf = TMoney::FromCents(50);
        // With no lines this save is skipped and the header keeps zero totals, as
        // sheetWithoutLines expects.
        if (count > 0) {
            // Totals through the rules, with one more line of 0.50.
            SavePayLine(cnn, last);
        }
        sheet.SetSQL(QStringLiteral("select * from salaryM order by F_ID"));
        sheet.Open();
        // The last sheet by id is the one just written.
        sheet.Last();
        lines.SetSQL(QStringLiteral("select * from salaryD Where F_Code = :F_Code order by F_ID"));
        // The lines follow the sheet's current F_Code through the :F_Code parameter.
        lines.SetMasterSource(&sheet, QStringLiteral("F_Code"), QStringLiteral("F_Code"));
        lines.Open();
    }
};

const TPlacedItem *item(const TReportPage &page, const QString &element)
{
    for (const TPlacedItem &i : page.items)
        if (i.element == element)
            return &i;
    return nullptr;
}

QList<const TPlacedItem *> itemsOf(const TReportPage &page, const QString &element)
{
    QList<const TPlacedItem *> out;
    for (const TPlacedItem &i : page.items)
        if (i.element == element)
            out << &i;
    return out;
}

} // namespace

class TestQrPayGl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetupLocaleAndFonts(*qApp); }
    void fieldsAndPositions_data();
    void fieldsAndPositions();
    void longSheetRunsOverPages();
    void sheetWithoutLines();
    void pdfPage();
};

void TestQrPayGl::fieldsAndPositions_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<double>("leftMm");     // from the sheet's edge: 10 mm margin + the band's position
    QTest::addColumn<double>("topMm");
    QTest::addColumn<QString>("text");
    // Title band at 10 mm.
    QTest::newRow("title") << "QRLabel1" << 79.8 << 18.5 << "工资统计报表";
    QTest::newRow("from") << "QRDBText1" << 46.2 << 29.8 << "2024-04-01";
    QTest::newRow("to, the empty date as stored") << "QRDBText2" << 73.5 << 29.8 << "1900-08-14";
    QTest::newRow("number") << "QRDBText3" << 30.9 << 37.8 << "240506-001";
    QTest::newRow("person in charge") << "QRDBText4" << 73.2 << 37.8 << "王五";
    // The 0.50 line has no base, so the base total stays at 150.
    QTest::newRow("base total") << "QRDBText5" << 111.6 << 37.8 << "150";
    // With one line, the header totals are that line's 40.6 and 2.95; payable and paid add the
    // 0.50 line, giving 187.65 + 0.50 = 188.15.
    QTest::newRow("increments total") << "QRDBText6" << 143.3 << 37.8 << "40.6";
    QTest::newRow("deductions total") << "QRDBText7" << 175.1 << 37.8 << "2.95";
    QTest::newRow("payable total") << "QRDBText8" << 30.9 << 44.9 << "188.15";
    QTest::newRow("paid total") << "QRDBText9" << 73.2 << 44.9 << "188.15";
    QTest::newRow("remark") << "QRDBText10" << 111.6 << 44.9 << "四月工资";
    QTest::newRow("caption 总减项") << "QRLabel9" << 162.4 << 37.8 << "总减项";
    // Column header band at 50 mm.
    QTest::newRow("caption 姓名") << "QRLabel13" << 14.2 << 51.3 << "姓名";
    QTest::newRow("caption 备注") << "QRLabel19" << 134.9 << 51.3 << "备注";
    // First detail band at 56.6 mm.
    QTest::newRow("name") << "QRDBText11" << 14.2 << 58.7 << "员工1";
    QTest::newRow("base") << "QRDBText12" << 35.4 << 58.7 << "150";
    QTest::newRow("increments") << "QRExpr1" << 54.5 << 58.7 << "40.6";
    QTest::newRow("deductions") << "QRExpr2" << 73.5 << 58.7 << "2.95";
    QTest::newRow("payable") << "QRDBText13" << 94.7 << 58.7 << "187.65";
    QTest::newRow("paid") << "QRDBText14" << 113.7 << 58.7 << "187.65";
    QTest::newRow("line remark") << "QRDBText15" << 134.9 << 58.7 << "备1";
}

void TestQrPayGl::fieldsAndPositions()
{
    QFETCH(QString, element);
    QFETCH(double, leftMm);
    QFETCH(double, topMm);
    QFETCH(QString, text);
    TSheetFixture f(1);
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    TQrPayGl report(&f.sheet, &f.lines);
    const QList<TReportPage> &pages = report.Layout();
    // One line fits on a single page.
    QCOMPARE(pages.size(), 1);
    const TPlacedItem *i = item(pages.first(), element);
    QVERIFY2(i, qPrintable(element));
    QCOMPARE(i->text, text);
    // Allows 0.3 mm either way, and on failure the message shows the measured value.
    QVERIFY2(qAbs(ReportPxToMm(i->rect.left()) - leftMm) < 0.3, qPrintable(QString::number(ReportPxToMm(i->rect.left()))));
    QVERIFY2(qAbs(ReportPxToMm(i->rect.top()) - topMm) < 0.3, qPrintable(QString::number(ReportPxToMm(i->rect.top()))));
    // Nothing is cut: every text fits its box.
    for (const TPlacedItem &p : pages.first().items)
        if (p.kind == TPlacedItem::Text && p.clip)
            QVERIFY2(ReportTextWidth(p.font, p.text) <= p.rect.width() + 0.5, qPrintable(p.element + QLatin1Char(' ') + p.text));
}

void TestQrPayGl::longSheetRunsOverPages()
{
    // 499 written lines plus the 0.50 line make 500 records.
    TSheetFixture f(499);
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    QCOMPARE(f.lines.RecordCount(), 500);
    TQrPayGl report(&f.sheet, &f.lines);
    QCOMPARE(report.PageSetup().paper, QPageSize::A4);
    QCOMPARE(report.PageSetup().orientation, QPageLayout::Portrait);
    const QList<TReportPage> &pages = report.Layout();
    QVERIFY(pages.size() >= 10);
    QStringList names;
    for (const TReportPage &page : pages) {
        // The captions at the top of every page; the title on the first only.
        const TPlacedItem *caption = item(page, QStringLiteral("QRLabel13"));
        QVERIFY(caption);
        QCOMPARE(caption->text, QStringLiteral("姓名"));
        // The title appears on a page exactly when it is page 1.
        QCOMPARE(item(page, QStringLiteral("QRLabel1")) != nullptr, page.number == 1);
        const auto rows = itemsOf(page, QStringLiteral("QRDBText11"));
        for (const TPlacedItem *r : rows) {
            names << r->text;
            // Every row sits below its own page's caption.
            QVERIFY(r->rect.top() > caption->rect.bottom());
            // No row runs past the bottom margin: A4 is 297 mm tall, less 10 mm, with 0.1 mm of
            // slack.
            QVERIFY(ReportPxToMm(r->rect.bottom()) <= 297 - 10 + 0.1);
        }
    }
    QCOMPARE(names.size(), 500);
    QCOMPARE(names.first(), QStringLiteral("员工1"));
    // Rows keep their order across pages: index 498 is the 499th written line, and the last row is
    // the 0.50 line.
    QCOMPARE(names.at(498), QStringLiteral("员工499"));
    QCOMPARE(names.last(), QStringLiteral("零"));
    // The "#.00" form of the paid amounts: .50 for half a yuan.
    QCOMPARE(itemsOf(pages.last(), QStringLiteral("QRDBText14")).last()->text, QStringLiteral(".50"));
}

void TestQrPayGl::sheetWithoutLines()
{
    TSheetFixture f(0);
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    TQrPayGl report(&f.sheet, &f.lines);
    const QList<TReportPage> &pages = report.Layout();
    QCOMPARE(pages.size(), 1);
    QVERIFY(item(pages.first(), QStringLiteral("QRLabel1")));
    QVERIFY(item(pages.first(), QStringLiteral("QRLabel19")));
    QVERIFY(itemsOf(pages.first(), QStringLiteral("QRDBText11")).isEmpty());
    // The paid total of a sheet with no lines prints as 0.
    QCOMPARE(item(pages.first(), QStringLiteral("QRDBText9"))->text, QStringLiteral("0"));
    // No breakdown and no total row anywhere.
    for (const TPlacedItem &i : pages.first().items)
        QVERIFY(i.bandKind != TBandKind::Summary);
}

void TestQrPayGl::pdfPage()
{
    TSheetFixture f(1);
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    TQrPayGl report(&f.sheet, &f.lines);
    report.Layout();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paysheet.pdf"));
    QVERIFY(report.ExportPdf(pdf));
    // Setting HRM_KEEP_PDF to a path keeps a copy of the file, which outlives the temporary
    // folder, for inspection.
    if (qEnvironmentVariableIsSet("HRM_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("HRM_KEEP_PDF"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    // NFKC makes compatibility forms in the extracted text compare equal to the plain literals
    // below.
    const QString html = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // A4 is about 595 points wide, so this confirms the page size.
    QVERIFY(html.contains(QStringLiteral("width=\"595")));
    // Word positions in points from the page's top-left corner.
    auto wordAt = [&html](const QString &word) {
        // Captures xMin, yMin and the text of each word box in the -bbox output; being static, the
        // pattern is compiled once.
        static const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // The first match in document order wins; a missing word gives (−1, −1), which fails
            // every position check.
            if (m.captured(3) == word)
                return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
        }
        return QPointF(-1, -1);
    };
    // Points per millimetre, about 2.835, so 79.8 mm is about 226.2 pt.
    const double pt = 72 / 25.4;
    const QPointF title = wordAt(QStringLiteral("工资统计报表"));
    // Two points of slack is about 0.7 mm.
    QVERIFY2(qAbs(title.x() - 79.8 * pt) < 2, qPrintable(QString::number(title.x())));
    // The title's top lies between its item's top and 26 mm.
    QVERIFY(title.y() > 18.5 * pt && title.y() < 26 * pt);
    const QPointF number = wordAt(QStringLiteral("240506-001"));
    QVERIFY2(qAbs(number.x() - 30.9 * pt) < 2, qPrintable(QString::number(number.x())));
    const QPointF payable = wordAt(QStringLiteral(".50"));   // the payable column comes first
    QVERIFY2(qAbs(payable.x() - 94.7 * pt) < 2, qPrintable(QString::number(payable.x())));
    const QPointF name = wordAt(QStringLiteral("员工1"));
    // The first row's name, inside the detail band that starts at 56.6 mm.
    QVERIFY2(qAbs(name.x() - 14.2 * pt) < 2 && name.y() > 58 * pt && name.y() < 63 * pt, qPrintable(QString::number(name.y())));
}

QTEST_MAIN(TestQrPayGl)
#include "tst_qrpaygl.moc"
