// The assessment statistics window: criteria, the selection in the grid, navigation, printing
// the report of the analysis type over the current criteria, export, the chart of the
// selection, and its command in the main window.
#include "FakeDesktop.h"
#include "KhFixture.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/Application.h"
#include "app/FrmMain.h"
#include "data/DataDm.h"
#include "statistics/FrmKhXxTj.h"
#include "statistics/KhTjChart.h"
#include "statistics/KhTjQr.h"
#include "storage/Clock.h"
#include "storage/RecordSet.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/PreviewHandler.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

namespace {

// Takes the laid-out report where the preview window would show it.
struct TPreviewCapture
{
    // The handler is swapped in here and the previous one restored in the destructor, so the
    // capture lasts as long as the local object; meanwhile each laid-out report is recorded
    // instead of shown.
    TPreviewCapture()
    {
        previous = SetPreviewHandler([this](TReport &report, QPrinter &) {
            ++calls;
            name = report.objectName();
            pages = report.Pages();
            // Total is read only from TQrKhTj reports; for any other report it stays at -1.
            if (auto *qr = qobject_cast<TQrKhTj *>(&report))
                total = qr->Total();
        });
    }
    ~TPreviewCapture() { SetPreviewHandler(previous); }

    QStringList texts(const QString &element) const { return KhFixture::Texts(pages, element); }

    TPreviewHandler previous;
    int calls = 0;
    int total = -1;
    QString name;
    QList<TReportPage> pages;
};

QString pdfText(const QString &pdf)
{
    QProcess p;
    // Runs an external PDF-to-text tool in layout mode, writing to standard output ("-"), and
    // waits at most 30 seconds; on timeout the text is empty, so every later contains check fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    // NFKC folds full-width forms, so the full-width colon in 打印日期： becomes ':', and the expected
    // texts are normalized the same way.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Pixels of the picture that are not the white background.
int inkedPixels(const QImage &image)
{
    int n = 0;
    // Only every second column of every second row is sampled, so the count is about a quarter of
    // the inked pixels, and the thresholds below are in those sampled units.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != qRgb(255, 255, 255) && image.pixel(x, y) != qRgba(255, 255, 255, 255))
                ++n;
    return n;
}

} // namespace

// Each test runs on a new window and database built in init and torn down in cleanup.
class TestFrmKhXxTj : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensEmpty();
    void typeChoosesPickerFormat();
    void query_data();
    void query();
    void gridShowsEmptyDatesAndScores();
    void emptySelection();
    void navigation();
    void keys();
    void printsReportOfAnalysisType_data();
    void printsReportOfAnalysisType();
    void changedCriteriaAreQueriedBeforePrinting();
    void exportWritesPdfAndChart();
    void chartFollowsAnalysisType();
    void saveGridLayout();
    void openedOnceFromMainWindow();

private:
    void setCriteria(const QString &type, bool dateOn, const QDate &date = {});
    QStringList shownCodes() const;
    // Owned by the test between init and cleanup.
    TTestDb *m_db = nullptr;
    TMsgScript *m_msgs = nullptr;
    TFrmKhXxTj *m_form = nullptr;
};

void TestFrmKhXxTj::initTestCase()
{
    SetupLocaleAndFonts(*qApp);
}

void TestFrmKhXxTj::init()
{
    // The pinned clock gives the picker's default of 2024-05-01 and the print date 2024-05-17
    // checked below.
    PinClock(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Each test starts from a fresh database filled with the fixture records.
    QVERIFY(KhFixture::Fill(*m_db));
    m_msgs = new TMsgScript;
    m_form = new TFrmKhXxTj;
    m_form->resize(1100, 700);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestFrmKhXxTj::cleanup()
{
    // Deletion runs in reverse order of creation; deleting the null m_form left by
    // openedOnceFromMainWindow does nothing.
    delete m_form;
    delete m_msgs;
    delete m_db;
    PinClock(QDateTime());
}

void TestFrmKhXxTj::setCriteria(const QString &type, bool dateOn, const QDate &date)
{
    m_form->cbbtype->setEditText(type);
    m_form->dtpFromDate->SetChecked(dateOn);
    // An invalid date leaves the picker's date as it is, so callers may only toggle the period.
    if (date.isValid())
        m_form->dtpFromDate->SetDate(date);
}

QStringList TestFrmKhXxTj::shownCodes() const
{
    QStringList codes;
    TRecordSet *q = m_form->QryTable;
    // An inactive table, as after a query without rows, gives an empty list without reading any
    // rows.
    if (q->Active())
        for (int r = 0; r < q->RecordCount(); ++r)
            codes << q->Value(r, "F_Code").toString();
    return codes;
}

void TestFrmKhXxTj::opensEmpty()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("考核信息(统计)"));
    for (QAction *a : {m_form->tbFirst, m_form->tbPrior, m_form->tbNext, m_form->tbLast, m_form->tbPrint})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QVERIFY(m_form->tbQuery->isEnabled());
    QCOMPARE(m_form->cbbtype->count(), 5);
    QCOMPARE(m_form->cbbtype->itemText(2), QStringLiteral("年度考核"));
    QCOMPARE(m_form->cbbtype->currentText(), QString());
    QVERIFY(!m_form->dtpFromDate->Checked());
    // First day of the pinned month: 2024-05-17 gives 2024-05-01.
    QCOMPARE(m_form->dtpFromDate->Date(), QDate(2024, 5, 1));
    QCOMPARE(m_form->dtpFromDate->DisplayFormat(), QStringLiteral("yyyy-MM"));
    QVERIFY(m_form->rbGrade->isChecked());
    QVERIFY(!m_form->QryTable->Active());
    QStringList titles;
    for (const TGridColumn &c : m_form->DBGridEh1->Columns())
        if (c.Visible)
            titles << c.Title;
    QCOMPARE(titles, (QStringList{"流水号", "部门", "职务", "考核类型", "考核时间", "考核人", "负责人", "等级", "最终得分",
                                  "登记日期", "备注"}));
    // Each of the two criteria labels must point its buddy at the control it names.
    for (QLabel *label : m_form->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("考核类型："))
            QCOMPARE(label->buddy(), static_cast<QWidget *>(m_form->cbbtype));
        if (label->text() == QStringLiteral("考核时间："))
            QCOMPARE(label->buddy(), static_cast<QWidget *>(m_form->dtpFromDate));
    }
}

void TestFrmKhXxTj::typeChoosesPickerFormat()
{
    m_form->cbbtype->setCurrentIndex(2);
    QCOMPARE(m_form->dtpFromDate->DisplayFormat(), QStringLiteral("yyyy"));
    // The exact yearly type selects a year-only picker; surrounding blanks are trimmed, but a part
    // of the type like 年度 falls back to the month form.
    m_form->cbbtype->setEditText(QStringLiteral(" 年度考核 "));
    QCOMPARE(m_form->dtpFromDate->DisplayFormat(), QStringLiteral("yyyy"));
    m_form->cbbtype->setEditText(QStringLiteral("年度"));
    QCOMPARE(m_form->dtpFromDate->DisplayFormat(), QStringLiteral("yyyy-MM"));
}

void TestFrmKhXxTj::query_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("dateOn");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("codes");
    const QDate may(2024, 5, 1);
    // Without a period the 1900-08-14 record 0009 is found too; rows sort 办公室 before 技术部 and by
    // code within each.
    QTest::newRow("type, any period") << "月度考核" << false << may
                                      << QStringList{"0003", "0004", "0001", "0002", "0005", "0009"};
    // The type is matched as a part of the text: 月度 finds 月度考核. May includes 0004 at 23:59:59 on
    // the 31st and excludes 0005 on June 1st.
    QTest::newRow("part of the type, a month") << "月度" << true << may << QStringList{"0003", "0004", "0001", "0002"};
    // A yearly type turns the May date into the whole of 2024: 0006 on January 1st is in, 0007 on
    // December 31st, 2023 is out.
    QTest::newRow("yearly, the whole year") << "年度考核" << true << may << QStringList{"0006"};
    QTest::newRow("yearly, any year") << "年度考核" << false << may << QStringList{"0006", "0007"};
    // An empty type matches every type, so 0008 of 50%考核 joins the May records.
    QTest::newRow("no type, month form") << "" << true << may << QStringList{"0003", "0004", "0001", "0002", "0008"};
    // '%' and '_' match only themselves: 月_考核 would otherwise find 月度考核.
    QTest::newRow("percent literal") << "50%" << false << may << QStringList{"0008"};
    QTest::newRow("underscore literal") << "月_考核" << false << may << QStringList{};
    // Quotes and backslashes select nothing and raise no message.
    QTest::newRow("apostrophe") << "O'Neil" << false << may << QStringList{};
    QTest::newRow("backslash") << "\\" << false << may << QStringList{};
}

// 查询 selects by the typed text and the period, ordered by department and number; it enables
// the navigation and print buttons and counts the rows in the third status panel.
void TestFrmKhXxTj::query()
{
    QFETCH(QString, type);
    QFETCH(bool, dateOn);
    QFETCH(QDate, date);
    QFETCH(QStringList, codes);
    setCriteria(type, dateOn, date);
    m_form->tbQuery->trigger();
    QCOMPARE(m_msgs->Count(), 0);
    QCOMPARE(shownCodes(), codes);
    // The buttons are enabled even when the query finds nothing.
    for (QAction *a : {m_form->tbFirst, m_form->tbPrior, m_form->tbNext, m_form->tbLast, m_form->tbPrint})
        QVERIFY(a->isEnabled());
    // An empty result keeps the panel's earlier text, which on a fresh window is empty.
    QCOMPARE(m_form->StatusPanels[2]->text(), codes.isEmpty() ? QString() : QStringLiteral("记录条数：%1").arg(codes.size()));
}

void TestFrmKhXxTj::gridShowsEmptyDatesAndScores()
{
    setCriteria(QStringLiteral("考核"), false);
    m_form->tbQuery->trigger();
    TDBGridEh *grid = m_form->DBGridEh1;
    const int rowOf9 = m_form->QryTable->RowOf("F_Code", "0009");
    const int rowOf8 = m_form->QryTable->RowOf("F_Code", "0008");
    const int rowOf1 = m_form->QryTable->RowOf("F_Code", "0001");
    // 0009's begin date 1900-08-14 is shown as empty.
    QCOMPARE(grid->CellText(rowOf9, grid->ColumnIndex("F_BegDate")), QString());
    QCOMPARE(grid->CellText(rowOf1, grid->ColumnIndex("F_BegDate")), QStringLiteral("2024-05-10"));
    QCOMPARE(grid->CellText(rowOf1, grid->ColumnIndex("F_Date")), QStringLiteral("2024-06-05"));
    // 0008's score 1234.5 is shown with a thousands separator.
    QCOMPARE(grid->CellText(rowOf8, grid->ColumnIndex("F_price")), QStringLiteral("1,234.5"));
}

// A query without rows leaves the grid empty and the count as it was; 打印 then tells the user.
void TestFrmKhXxTj::emptySelection()
{
    TPreviewCapture preview;
    setCriteria(QStringLiteral("月度考核"), false);
    m_form->tbQuery->trigger();
    QCOMPARE(m_form->StatusPanels[2]->text(), QStringLiteral("记录条数：6"));
    setCriteria(QStringLiteral("没有这种考核"), false);
    m_form->tbQuery->trigger();
    // The query that finds nothing closes the table instead of keeping the six rows from before.
    QVERIFY(!m_form->QryTable->Active());
    QCOMPARE(m_form->DBGridEh1->model()->rowCount(), 0);
    QCOMPARE(m_form->StatusPanels[2]->text(), QStringLiteral("记录条数：6"));
    m_form->tbPrint->trigger();
    QCOMPARE(preview.calls, 0);
    QCOMPARE(m_msgs->Count(), 1);
    QCOMPARE(m_msgs->Last().text, QStringLiteral("请查询选择当前打印的记录!"));
    QCOMPARE(m_msgs->Last().kind, 0);
    // Navigating the empty selection does no harm.
    m_form->tbNext->trigger();
    m_form->tbLast->trigger();
    // Nothing selected leaves the chart without a kind.
    QCOMPARE(m_form->Chart1->Kind(), TKhTjChart::None);
}

void TestFrmKhXxTj::navigation()
{
    setCriteria(QStringLiteral("月度"), true, QDate(2024, 5, 1));
    m_form->tbQuery->trigger();
    TRecordSet *q = m_form->QryTable;
    auto enabled = [this] {
        return QList<bool>{m_form->tbFirst->isEnabled(), m_form->tbPrior->isEnabled(), m_form->tbNext->isEnabled(),
                           m_form->tbLast->isEnabled()};
    };
    m_form->tbLast->trigger();
    QCOMPARE(q->RecNo(), 3);
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false}));
    m_form->tbPrior->trigger();
    QCOMPARE(q->RecNo(), 2);
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    m_form->tbFirst->trigger();
    QCOMPARE(q->RecNo(), 0);
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
    // Stepping onto the last row does not yet change the buttons.
    m_form->tbNext->trigger();
    m_form->tbNext->trigger();
    m_form->tbNext->trigger();
    QCOMPARE(q->RecNo(), 3);
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    // At the end 后项 only disables itself and 末项.
    m_form->tbNext->trigger();
    QCOMPARE(q->RecNo(), 3);
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false}));
    m_form->tbFirst->trigger();
    // tbFirst has disabled tbPrior, and the row stays at 0 after tbPrior is triggered.
    m_form->tbPrior->trigger();
    QCOMPARE(q->RecNo(), 0);
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
}

// The window sees its keys before the controls; each works only while its button is enabled.
void TestFrmKhXxTj::keys()
{
    TPreviewCapture preview;
    setCriteria(QStringLiteral("月度"), true, QDate(2024, 5, 1));
    m_form->DBGridEh1->setFocus();
    // Before any query F12 neither previews nor warns.
    QTest::keyClick(m_form->DBGridEh1, Qt::Key_F12);
    QCOMPARE(preview.calls, 0);
    QCOMPARE(m_msgs->Count(), 0);
    // Ctrl+Q runs the query on the criteria set above.
    QTest::keyClick(m_form->DBGridEh1, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(m_form->QryTable->RecordCount(), 4);
    TRecordSet *q = m_form->QryTable;
    QTest::keyClick(m_form->DBGridEh1, Qt::Key_End);
    QCOMPARE(q->RecNo(), 3);
    // PageUp steps back one row and PageDown forward one, not by a page.
    QTest::keyClick(m_form->DBGridEh1, Qt::Key_PageUp);
    QCOMPARE(q->RecNo(), 2);
    QTest::keyClick(m_form->DBGridEh1, Qt::Key_Home);
    QCOMPARE(q->RecNo(), 0);
    QTest::keyClick(m_form->DBGridEh1, Qt::Key_PageDown);
    QCOMPARE(q->RecNo(), 1);
    QTest::keyClick(m_form->DBGridEh1, Qt::Key_F12);
    QCOMPARE(preview.calls, 1);
    // Enter moves on from the type to the period.
    m_form->cbbtype->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_form->dtpFromDate->isAncestorOf(QApplication::focusWidget()));
    // Escape from the period picker hides the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_form->isVisible());
}

void TestFrmKhXxTj::printsReportOfAnalysisType_data()
{
    QTest::addColumn<int>("analysis");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("printDate");
    QTest::newRow("级别") << 0 << "QrKhXxTj" << "考核信息统计分析表" << QStringList{"打印日期：2024-05-17"};
    QTest::newRow("部门") << 1 << "QrKhBmXxTj" << "考核信息部门统计分析表" << QStringList{"打印日期：2024-05-17"};
    // The best-per-department report places no print date.
    QTest::newRow("部门最佳") << 2 << "QrKhBmMaxTj" << "考核信息部门最佳统计分析表" << QStringList{};
}

void TestFrmKhXxTj::printsReportOfAnalysisType()
{
    QFETCH(int, analysis);
    QFETCH(QString, report);
    QFETCH(QString, title);
    QFETCH(QStringList, printDate);
    TPreviewCapture preview;
    // The analysis index picks the radio button: 0 grade, 1 department, 2 best.
    QList<QRadioButton *>{m_form->rbGrade, m_form->rbDepartment, m_form->rbBest}.at(analysis)->setChecked(true);
    setCriteria(QStringLiteral("月度考核"), true, QDate(2024, 5, 1));
    m_form->tbQuery->trigger();
    m_form->tbPrint->trigger();
    QCOMPARE(preview.calls, 1);
    QCOMPARE(preview.name, report);
    // May 2024 of 月度考核 holds four records: 0001 to 0004.
    QCOMPARE(preview.total, 4);
    bool found = false;
    for (const TPlacedItem &item : preview.pages.first().items)
        found = found || item.text == title;
    QVERIFY(found);
    QCOMPARE(preview.texts("qrlPrintDate"), printDate);
    // The report is no longer a child of the form once the preview returns.
    QCOMPARE(m_form->findChildren<TQrKhTj *>().size(), 0);   // freed after the preview
}

// Criteria changed after 查询 are queried again before printing: the shares count over the
// records the report prints, and the grid shows them.
void TestFrmKhXxTj::changedCriteriaAreQueriedBeforePrinting()
{
    TPreviewCapture preview;
    setCriteria(QStringLiteral("月度考核"), false);
    m_form->tbQuery->trigger();
    // Without a period all six monthly records are selected.
    QCOMPARE(m_form->QryTable->RecordCount(), 6);
    setCriteria(QStringLiteral("月度考核"), true, QDate(2024, 5, 1));
    // Print is triggered without a new 查询.
    m_form->tbPrint->trigger();
    QCOMPARE(preview.calls, 1);
    QCOMPARE(preview.total, 4);
    // Aver gives one share per grade row of the report: the three grades holding one of the four
    // records each show 25%, two grades without records show 0%, and 0004's 特等 has no row.
    QCOMPARE(preview.texts("Aver"), (QStringList{"25%", "25%", "25%", "0%", "0%"}));
    QCOMPARE(m_form->QryTable->RecordCount(), 4);
    QCOMPARE(m_form->StatusPanels[2]->text(), QStringLiteral("记录条数：4"));
    // Criteria that now select nothing print nothing.
    setCriteria(QStringLiteral("月度考核"), true, QDate(2020, 1, 1));
    m_form->tbPrint->trigger();
    // The count stays at one from the earlier print.
    QCOMPARE(preview.calls, 1);
    QCOMPARE(m_msgs->Last().text, QStringLiteral("请查询选择当前打印的记录!"));
}

void TestFrmKhXxTj::exportWritesPdfAndChart()
{
    TFakeDesktop desktop;
    // The answer has no extension; export appends .pdf for the report and .png for the chart.
    const QString pdf = m_db->Dir() + QStringLiteral("/考核统计");
    // The fake desktop answers the next file dialog with this path.
    desktop.fileAnswers.enqueue(pdf);
    setCriteria(QStringLiteral("月度考核"), true, QDate(2024, 5, 1));
    m_form->tbQuery->trigger();
    m_form->tbExport->trigger();
    QCOMPARE(m_msgs->Count(), 1);
    QCOMPARE(m_msgs->Last().kind, 0);
    const QString text = pdfText(pdf + QStringLiteral(".pdf"));
    // 基本称职 has no May record yet appears, so the report lists grades without records too; the
    // ASCII colon matches after normalization.
    for (const char *expected : {"考核信息统计分析表", "基本称职", "25%", "0%", "张三", "打印日期:2024-05-17"})
        QVERIFY2(text.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)), expected);
    const QImage png(pdf + QStringLiteral(".png"));
    QVERIFY(!png.isNull());
    QVERIFY(inkedPixels(png) > 1000);
    // Cancelling the file dialog writes nothing.
    m_form->tbExport->trigger();
    QCOMPARE(m_msgs->Count(), 1);
}

// Grades: the shares as a pie, records of unlisted grades as 其他; departments: counts as bars.
void TestFrmKhXxTj::chartFollowsAnalysisType()
{
    setCriteria(QStringLiteral("月度考核"), true, QDate(2024, 5, 1));
    m_form->tbQuery->trigger();
    TKhTjChart *chart = m_form->Chart1;
    // Grade analysis is the default, so the chart is a pie straight after 查询.
    QCOMPARE(chart->Kind(), TKhTjChart::Grades);
    auto *pie = qobject_cast<QPieSeries *>(chart->Series());
    QVERIFY(pie);
    QStringList shares;
    for (QPieSlice *slice : pie->slices()) {
        shares << slice->label();
        QVERIFY(slice->isLabelVisible());   // no slice is thinner than 5 %
        // Each slice's value is a head count: one record each for 优秀 (0001), 良好 (0002), 称职 (0003)
        // and 其他 (0004's 特等).
        QCOMPARE(slice->value(), 1.0);
    }
    QCOMPARE(shares, (QStringList{"25%", "25%", "25%", "25%"}));
    QStringList legend;
    for (QLegendMarker *marker : chart->chart()->legend()->markers(pie))
        legend << marker->label();
    // The legend adds grade and head count to the share.
    QCOMPARE(legend, (QStringList{"优秀 1人 25%", "良好 1人 25%", "称职 1人 25%", "其他 1人 25%"}));
    QCOMPARE(chart->ValueLabels(), legend);
    QCOMPARE(pie->slices().first()->labelFont().family(), QStringLiteral("Noto Sans CJK SC"));
    const QImage pieImage = chart->Render(QSize(400, 300));
    QCOMPARE(pieImage.size(), QSize(400, 300));
    QVERIFY(inkedPixels(pieImage) > 2000);

    m_form->rbDepartment->setChecked(true);
    // Switching the analysis redraws the chart without a new 查询.
    QCOMPARE(chart->Kind(), TKhTjChart::Departments);
    auto *bars = qobject_cast<QAbstractBarSeries *>(chart->Series());
    QVERIFY(bars);
    QCOMPARE(bars->barSets().size(), 1);
    QBarSet *set = bars->barSets().first();
    QCOMPARE(set->count(), 2);
    // 办公室 holds 0003 and 0004, 技术部 0001 and 0002.
    QCOMPARE(set->at(0), 2.0);
    QCOMPARE(set->at(1), 2.0);
    QCOMPARE(chart->ValueLabels(), (QStringList{"办公室 2", "技术部 2"}));
    // Categories sit on the vertical axis, so the bars run horizontally.
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->chart()->axes(Qt::Vertical).first());
    QVERIFY(axis);
    QCOMPARE(axis->categories().size(), 2);
    QVERIFY(axis->categories().contains("办公室"));
    QCOMPARE(axis->labelsFont().family(), QStringLiteral("Noto Sans CJK SC"));
    const QImage barImage = chart->Render(QSize(400, 300));
    QVERIFY(inkedPixels(barImage) > 1000);
    QVERIFY(barImage != pieImage);
    m_form->rbBest->setChecked(true);
    // The best-per-department analysis draws the same department bars.
    QCOMPARE(chart->Kind(), TKhTjChart::Departments);
}

void TestFrmKhXxTj::saveGridLayout()
{
    auto stored = [this] {
        // Counts the visible columns stored for this grid under the name khxxtj.
        return m_db->Scalar(QStringLiteral("select count(*) from cfg_grid where F_Name = 'khxxtj' and F_Visible = true")).toInt();
    };
    const int before = stored();
    m_form->DBGridEh1->SetColumnVisible(m_form->DBGridEh1->ColumnIndex("F_Mem"), false);
    // The next confirmation is answered with cancel, leaving the stored layout unchanged.
    m_msgs->AnswerCancel();
    m_form->N1->trigger();
    QCOMPARE(m_msgs->Last().text, QStringLiteral("真的要更改当前网格默认显示设置吗？"));
    QCOMPARE(stored(), before);
    m_msgs->AnswerOk();
    m_form->N1->trigger();
    // With OK the hidden F_Mem column is stored as not visible, one fewer than before.
    QCOMPARE(stored(), before - 1);
}

void TestFrmKhXxTj::openedOnceFromMainWindow()
{
    // The test's own window is removed so only windows the main window opens are counted; the null
    // pointer keeps cleanup's delete harmless.
    delete m_form;
    m_form = nullptr;
    TFrmMain main(m_db->ConfigPath());
    main.show();
    main.Action51->trigger();
    // A second trigger must reuse the open window instead of opening another.
    main.Action51->trigger();
    QCoreApplication::processEvents();
    QList<TFrmKhXxTj *> windows;
    for (QWidget *w : main.ChildWindows())
        if (auto *k = qobject_cast<TFrmKhXxTj *>(w))
            windows << k;
    QCOMPARE(windows.size(), 1);
    QVERIFY(main.SubWindowOf(windows.first())->isMaximized());
    QCOMPARE(m_msgs->Count(), 0);
}

QTEST_MAIN(TestFrmKhXxTj)
#include "tst_frmkhxxtj.moc"
