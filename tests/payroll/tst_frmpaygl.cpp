// The pay sheet window: its three states and their buttons, sheet numbers, the salary items on
// the line panel and in the grid, line computation, saves with totals, deletes, keys, failures,
// and its place in the main window.
#include "FaultSeam.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/FrmMain.h"
#include "data/DataDm.h"
#include "payroll/CurrencyEdit.h"
#include "payroll/FrmPayGl.h"
#include "storage/Clock.h"
#include "storage/RecordSet.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/NavBar.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace {

// The exact text every failed save must show. The fault test compares it with the last message.
const QString kSaveFailed = QStringLiteral("保存失败，请检测数据库连接！");

// Holds the database and message script for one test. It adds 会计科 under 财务部 and three employees,
// two in 会计科. 0003 is in 人事部, which has no DepartMent row. The doubled quote stores the name
// O'Neil. The Exec results are not checked here; each test checks db.Ok() right after.
struct TFixture
{
    TTestDb db;
    TMsgScript msgs;

    TFixture()
    {
        db.Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('001', '财务部', '000')");
        db.Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('001001', '会计科', '001')");
        db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_JbGz) values ('0001', '王五', '会计科', 3000.5)");
        db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_JbGz) values ('0002', 'O''Neil', '会计科', 2500)");
        db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_JbGz) values ('0003', '赵六', '人事部', 1800)");
    }
};

// Texts of the enabled toolbar actions in toolbar order, with separators skipped, so a test can
// compare the whole button state in one list.
QStringList enabledButtons(const TFrmPayGl &w)
{
    QStringList out;
    for (QAction *a : w.CoolBar1->actions())
        if (!a->isSeparator() && a->isEnabled())
            out << a->text();
    return out;
}

QStringList comboItems(QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

TMoney yuan(const char *text)
{
    // Parse returns an optional-like value. The tests pass only valid amounts, so value() is taken
    // directly.
    return TMoney::Parse(QString::fromLatin1(text)).value();
}

QStringList cashTexts(const TFrmPayGl &w)
{
    QStringList out;
    // The texts of the cash-breakdown boxes in order. There are nine, as the empty-database check
    // shows.
    for (QLineEdit *box : w.CashBoxes)
        out << box->text();
    return out;
}

// Fills the line panel for an employee of 会计科.
void fillLine(TFrmPayGl &w, const QString &name, const char *paid = nullptr)
{
    // The department is set before the name because the name list is narrowed by department. paid,
    // when given, replaces the computed amount paid.
    w.cbbBm->setEditText(QStringLiteral("会计科"));
    w.cbbEmpCode->setEditText(name);
    if (paid)
        w.ceSf->setText(QString::fromLatin1(paid));
}

// Every button but 保存 and 取消. This is expected while a sheet that is neither first nor last is
// shown.
const QStringList kAllButBrowse{"新增", "修改", "删除", "首项", "前项", "后项", "末项", "增行", "改行", "删行", "打印", "刷新", "退出"};

} // namespace

class TestFrmPayGl : public QObject
{
    Q_OBJECT
private slots:
    // Pins the clock at 2024-05-06 09:00, so new sheet numbers start with 240506. cleanup passes
    // an invalid QDateTime in place of a time.
    void init() { PinClock(QDateTime(QDate(2024, 5, 6), QTime(9, 0))); }
    void cleanup() { PinClock(QDateTime()); }

    void emptyDatabaseAndSheetStates();
    void itemsAndLineComputation();
    void navigationShowsSheetWithItsLines();
    void deleteLineAndSheet();
    void everyFailureRollsBackAndKeepsTheInput();
    void keysSeenByTheWindow();
    void opensOnceInTheMainWindow();
};

void TestFrmPayGl::emptyDatabaseAndSheetStates()
{
    TFixture f;
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    TFrmPayGl w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("工资管理"));
    QCOMPARE(w.State(), TFrmPayGl::TState::Browsing);
    QVERIFY(w.edtCode->text().isEmpty());
    QCOMPARE(cashTexts(w), QStringList(9, QStringLiteral("0")));
    QCOMPARE(w.QryDetail->RecordCount(), 0);
    QVERIFY(!w.Panel2->isEnabled());
    QVERIFY(w.Panel3->isHidden());
    // With no sheets, the navigation buttons and 保存/取消 are off. 新增, 修改, 删除 and the line buttons
    // stay on and report the missing sheet themselves.
    QCOMPARE(enabledButtons(w), (QStringList{"新增", "修改", "删除", "增行", "改行", "删行", "打印", "刷新", "退出"}));
    // Only 会计科 is offered. 财务部, which has a sub-department, is not listed, and neither is 人事部,
    // which has no DepartMent row.
    QCOMPARE(comboItems(w.cbbBm), QStringList{QStringLiteral("会计科")});

    // Without a sheet the commands that need one only say so.
    w.tbEdit->trigger();
    w.tbAdd->trigger();
    w.tbMod->trigger();
    // 修改 without a sheet reports that there is nothing to change. 增行 and 改行 both ask for a sheet
    // to be chosen. All three are kind 0 messages, and the state stays Browsing.
    QCOMPARE(f.msgs.Texts(), (QStringList{"没有单据需要修改!", "请选择要更改的单据!", "请选择要更改的单据!"}));
    QCOMPARE(f.msgs.Last().kind, 0);
    QCOMPARE(w.State(), TFrmPayGl::TState::Browsing);

    // 新增: the day's first number, header open, only 保存 and 取消.
    w.tbNew->trigger();
    QCOMPARE(w.State(), TFrmPayGl::TState::EditingSheet);
    // The number is the date as yymmdd, a dash and a three-digit count for that day: 2024-05-06
    // gives 240506, and the first sheet is 001.
    QCOMPARE(w.edtCode->text(), QStringLiteral("240506-001"));
    QVERIFY(w.Panel2->isEnabled() && w.Panel3->isHidden());
    QVERIFY(!w.dtpBegDate->Checked());
    QCOMPARE(enabledButtons(w), (QStringList{"保存", "取消"}));
    w.cbbFzr->setEditText(QStringLiteral("王五"));
    w.dtpBegDate->SetChecked(true);
    w.dtpBegDate->SetDate(QDate(2024, 4, 1));
    w.Mem->setText(QStringLiteral("四月"));
    QVERIFY(w.tbSaveClick());
    QCOMPARE(w.State(), TFrmPayGl::TState::Browsing);
    QCOMPARE(w.Mode(), TFrmPayGl::TMode::Add);
    QCOMPARE(f.db.Scalar("select F_Fzr from SalaryM where F_Code = '240506-001'").toString(), QStringLiteral("王五"));
    QCOMPARE(DateText(f.db.Scalar("select F_BegDate from SalaryM")), QStringLiteral("2024-04-01"));
    // The end date was left unchecked. It is stored as this date and reads back as unchecked, as
    // the next check shows.
    QCOMPARE(DateText(f.db.Scalar("select F_EndDate from SalaryM")), QStringLiteral("1900-08-14"));
    QVERIFY(w.dtpBegDate->Checked() && !w.dtpEndDate->Checked());
    QVERIFY(w.QryDetail->Active());

    // Another sheet of the day: 002. 取消 drops it and shows the current sheet again.
    w.tbNew->trigger();
    // 001 already exists for the day, so the next number is 002, and the memo starts empty.
    QCOMPARE(w.edtCode->text(), QStringLiteral("240506-002"));
    QVERIFY(w.Mem->text().isEmpty());
    w.tbCancel->trigger();
    QCOMPARE(w.State(), TFrmPayGl::TState::Browsing);
    // Cancelling a new sheet returns to the stored 001 with its memo.
    QCOMPARE(w.edtCode->text(), QStringLiteral("240506-001"));
    QCOMPARE(w.Mem->text(), QStringLiteral("四月"));

    // 修改 changes the header in place; the number stays.
    w.tbEdit->trigger();
    QCOMPARE(w.Mode(), TFrmPayGl::TMode::Change);
    // The apostrophe in the person's name is saved intact.
    w.cbbFzr->setEditText(QStringLiteral("O'Neil"));
    QVERIFY(w.tbSaveClick());
    // 修改 rewrites the same row, so there is still one sheet.
    QCOMPARE(f.db.Scalar("select count(*) from SalaryM").toInt(), 1);
    QCOMPARE(f.db.Scalar("select F_Fzr from SalaryM").toString(), QStringLiteral("O'Neil"));
    // After any save, Mode goes back to Add.
    QCOMPARE(w.Mode(), TFrmPayGl::TMode::Add);

    // The next day starts at 001 again.
    PinClock(QDateTime(QDate(2024, 5, 7), QTime(9, 0)));
    w.tbNew->trigger();
    QCOMPARE(w.edtCode->text(), QStringLiteral("240507-001"));
}

void TestFrmPayGl::itemsAndLineComputation()
{
    TFixture f;
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    // By the checks below, item 2 maps to lblInc[1] and F_Inc2, item 6 to lblDec[0] and F_Dec1,
    // and item 10 to F_Dec5. Setting F_Flag false hides an item's input and grid column but keeps
    // its price.
    f.db.Exec("update GzXm set F_Flag = false, F_Price = 50 where F_ID = 2");
    f.db.Exec("update GzXm set F_Name = '社保', F_Price = 30.25 where F_ID = 6");
    f.db.Exec("update GzXm set F_Flag = false where F_ID = 10");
    // An existing header, so there is a current sheet for the lines to join.
    f.db.Exec("insert into SalaryM (F_Code, F_JbGz, F_Inc, F_Dec, F_Yf, F_Sf) values ('240501-001', 0, 0, 0, 0, 0)");
    TFrmPayGl w;
    w.resize(1100, 700);
    w.show();
    // The window must be exposed for the isVisible and focus checks to mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Items name and hide their inputs and grid columns.
    QCOMPARE(w.lblInc[0]->text(), QStringLiteral("岗位津贴"));
    QCOMPARE(w.lblDec[0]->text(), QStringLiteral("社保"));
    const int inc2 = w.DBGrid2->ColumnIndex(QStringLiteral("F_Inc2"));
    const int dec1 = w.DBGrid2->ColumnIndex(QStringLiteral("F_Dec1"));
    QCOMPARE(w.DBGrid2->Column(dec1).Title, QStringLiteral("社保"));
    QVERIFY(w.DBGrid2->Column(dec1).Visible);
    QVERIFY(!w.DBGrid2->Column(inc2).Visible);
    QVERIFY(w.DBGrid2->isColumnHidden(inc2));
    // Column titles come from the item names, and hidden items hide both the column setting and
    // the grid column.
    QVERIFY(!w.DBGrid2->Column(w.DBGrid2->ColumnIndex(QStringLiteral("F_Dec5"))).Visible);

    // 增行: the panel over the grid, every item's default amount, hidden ones included.
    w.tbAdd->trigger();
    QCOMPARE(w.State(), TFrmPayGl::TState::EditingLine);
    QVERIFY(w.Panel3->isVisible() && w.Panel2->isEnabled());
    QCOMPARE(enabledButtons(w), (QStringList{"保存", "取消"}));
    QVERIFY(w.lblInc[0]->isVisible() && w.ceInc[0]->isVisible());
    QVERIFY(!w.lblInc[1]->isVisible() && !w.ceInc[1]->isVisible());
    // The hidden item still carries its default of 50, and the amount is counted in the line.
    QCOMPARE(w.ceInc[1]->Value(), yuan("50"));
    QCOMPARE(w.ceDec[0]->Value(), yuan("30.25"));
    QCOMPARE(w.ceYf->Value(), TMoney());
    QWidget *focus = QApplication::focusWidget();
    // Focus lands in the department combo or in its own line edit.
    QVERIFY(focus == w.cbbBm || w.cbbBm->isAncestorOf(focus));

    // The department narrows the names; the name brings the base pay; the amounts follow.
    w.cbbBm->setEditText(QStringLiteral("会%"));
    // "会%" matches no department name, so % is not taken as a wildcard.
    QCOMPARE(comboItems(w.cbbEmpCode), QStringList());
    w.cbbBm->setEditText(QStringLiteral("会计科"));
    // The names in 会计科, in order. 赵六 of 人事部 is left out.
    QCOMPARE(comboItems(w.cbbEmpCode), (QStringList{"王五", "O'Neil"}));
    w.cbbEmpCode->setEditText(QStringLiteral("O'Neil"));
    QCOMPARE(w.ceJbGz->Value(), yuan("2500"));
    // Payable = base 2500 + hidden income 50 − deduction 30.25 = 2519.75. The amount paid starts
    // equal to the payable amount.
    QCOMPARE(w.ceYf->Value(), yuan("2519.75"));
    QCOMPARE(w.ceSf->Value(), yuan("2519.75"));
    // The amount paid typed by hand is saved as typed.
    w.ceSf->setText(QStringLiteral("2000.07"));
    w.Memo->setText(QStringLiteral("五月"));
    QVERIFY(w.tbSaveClick());
    QCOMPARE(w.State(), TFrmPayGl::TState::Browsing);
    QVERIFY(w.Panel3->isHidden());
    QCOMPARE(TMoney::FromVariant(f.db.Scalar("select F_SfGz from SalaryD")), yuan("2000.07"));
    QCOMPARE(TMoney::FromVariant(f.db.Scalar("select F_YfGz from SalaryD")), yuan("2519.75"));
    QCOMPARE(TMoney::FromVariant(f.db.Scalar("select F_Inc2 from SalaryD")), yuan("50"));
    QCOMPARE(f.db.Scalar("select F_EmpCode from SalaryD").toString(), QStringLiteral("O'Neil"));
    // Header totals and the cash breakdown follow the line.
    QCOMPARE(w.ceSfHj->Value(), yuan("2000.07"));
    QCOMPARE(w.ceYfHj->Value(), yuan("2519.75"));
    QCOMPARE(w.ceIncHj->Value(), yuan("50"));
    QCOMPARE(w.ceDecHj->Value(), yuan("30.25"));
    // 2000.07 breaks down as twenty of the first box's unit (100, as 100 → "1" in the navigation
    // test shows), one 0.05 and two 0.01. The 100.05 case in deleteLineAndSheet shows the same
    // pattern.
    QCOMPARE(cashTexts(w), (QStringList{"20", "0", "0", "0", "0", "0", "0", "1", "2"}));
    QCOMPARE(w.QryDetail->RecordCount(), 1);
    QCOMPARE(w.DBGrid2->CellText(0, 0), QStringLiteral("O'Neil"));

    // A second line, then 改行 of the first: the stored amounts come back as stored; changing an
    // input puts the new payable amount over the typed one.
    w.tbAdd->trigger();
    fillLine(w, QStringLiteral("王五"));
    // 3000.5 + 50 − 30.25 = 3020.25.
    QCOMPARE(w.ceYf->Value(), yuan("3020.25"));
    QVERIFY(w.tbSaveClick());
    // After the save the new line is current; record numbers start at 0, so the second line is 1.
    QCOMPARE(w.QryDetail->RecNo(), 1);
    // 2000.07 + 3020.25 = 5020.32.
    QCOMPARE(w.ceSfHj->Value(), yuan("5020.32"));
    w.QryDetail->First();
    w.tbMod->trigger();
    QCOMPARE(w.Mode(), TFrmPayGl::TMode::Change);
    QCOMPARE(w.cbbEmpCode->currentText(), QStringLiteral("O'Neil"));
    // Reopening a line shows the stored paid and payable amounts rather than recomputing them.
    QCOMPARE(w.ceSf->Value(), yuan("2000.07"));
    QCOMPARE(w.ceYf->Value(), yuan("2519.75"));
    QCOMPARE(w.Memo->text(), QStringLiteral("五月"));
    w.ceInc[0]->setText(QStringLiteral("0.1"));
    // Changing an income recomputes payable, 2500 + 0.1 + 50 − 30.25 = 2519.85, and writes it over
    // the typed paid amount.
    QCOMPARE(w.ceSf->Value(), yuan("2519.85"));
    w.ceInc[2]->setText(QStringLiteral("0.2"));
    // Adding 0.2 more gives 2520.05.
    QCOMPARE(w.ceYf->Value(), yuan("2520.05"));
    QVERIFY(w.tbSaveClick());
    QCOMPARE(f.db.Scalar("select count(*) from SalaryD").toInt(), 2);
    QCOMPARE(w.QryDetail->FieldValue(QStringLiteral("F_EmpCode")).toString(), QStringLiteral("O'Neil"));
    // The totals are 2520.05 + 3020.25 = 5540.30 paid and (50 + 0.1 + 0.2) + 50 = 100.30 in
    // incomes. The edited line stays current after the save.
    QCOMPARE(w.ceSfHj->Value(), yuan("5540.30"));
    QCOMPARE(w.ceIncHj->Value(), yuan("100.30"));

    // 取消 of a line: nothing written, back to browsing.
    w.tbAdd->trigger();
    fillLine(w, QStringLiteral("王五"));
    w.tbCancel->trigger();
    QCOMPARE(w.State(), TFrmPayGl::TState::Browsing);
    QCOMPARE(f.db.Scalar("select count(*) from SalaryD").toInt(), 2);
}

void TestFrmPayGl::navigationShowsSheetWithItsLines()
{
    TFixture f;
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    TConnection &cnn = f.db.Dm().adoCnn;
    QStringList codes;
    for (int i = 0; i < 3; ++i) {
        TPaySheet s;
        s.mem = QStringLiteral("单%1").arg(i + 1);
        // SavePaySheet returns the number it gave the sheet for that date. Sheet i gets i + 1
        // lines, each paid 100 × (i + 1) yuan, given in cents.
        codes << SavePaySheet(cnn, s, QDate(2024, 5, 6));
        for (int n = 0; n <= i; ++n) {
            TPayLine line;
            line.code = codes.last();
            line.empCode = QStringLiteral("员工%1").arg(n);
            line.jbGz = line.yf = line.sf = TMoney::FromCents(10000 * (i + 1));
            SavePayLine(cnn, line);
        }
    }
    TFrmPayGl w;
    w.show();
    // Opens on the last sheet.
    QCOMPARE(w.edtCode->text(), codes[2]);
    QCOMPARE(w.QryDetail->RecordCount(), 3);
    // On the last sheet, 后项 and 末项 are off.
    QCOMPARE(enabledButtons(w), (QStringList{"新增", "修改", "删除", "首项", "前项", "增行", "改行", "删行", "打印", "刷新", "退出"}));
    w.tbFirst->trigger();
    QCOMPARE(w.edtCode->text(), codes[0]);
    QCOMPARE(w.Mem->text(), QStringLiteral("单1"));
    QCOMPARE(w.QryDetail->RecordCount(), 1);
    QCOMPARE(w.ceSfHj->Value(), yuan("100"));
    QCOMPARE(cashTexts(w).first(), QStringLiteral("1"));
    QVERIFY(!w.tbFirst->isEnabled() && !w.tbPrior->isEnabled() && w.tbNext->isEnabled() && w.tbLast->isEnabled());
    w.tbNext->trigger();
    QCOMPARE(w.edtCode->text(), codes[1]);
    QCOMPARE(w.QryDetail->RecordCount(), 2);
    QCOMPARE(w.ceSfHj->Value(), yuan("400"));
    QCOMPARE(enabledButtons(w), kAllButBrowse);
    // A line added now belongs to the sheet shown.
    w.tbAdd->trigger();
    fillLine(w, QStringLiteral("王五"));
    QVERIFY(w.tbSaveClick());
    QCOMPARE(w.edtCode->text(), codes[1]);
    QCOMPARE(f.db.Scalar(QStringLiteral("select count(*) from SalaryD where F_Code = '%1'").arg(codes[1])).toInt(), 3);
    // With the item table left as seeded, 王五's line comes to his base pay 3000.50, so the total is
    // 400 + 3000.50.
    QCOMPARE(w.ceSfHj->Value(), yuan("3400.50"));
    w.tbLast->trigger();
    QCOMPARE(w.edtCode->text(), codes[2]);
    QVERIFY(!w.tbNext->isEnabled() && !w.tbLast->isEnabled() && w.tbPrior->isEnabled());
    // 刷新: the first sheet becomes current.
    w.tbRefresh->trigger();
    QCOMPARE(w.edtCode->text(), codes[0]);
}

void TestFrmPayGl::deleteLineAndSheet()
{
    TFixture f;
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    TConnection &cnn = f.db.Dm().adoCnn;
    const QString one = SavePaySheet(cnn, {}, QDate(2024, 5, 6));
    // Two sheets on the same day. Only the second gets lines: 100, 50 and 0.05, each line's
    // employee code set to its own amount so the checks can find it.
    const QString two = SavePaySheet(cnn, {}, QDate(2024, 5, 6));
    for (const char *paid : {"100", "50", "0.05"}) {
        TPayLine line;
        line.code = two;
        line.empCode = QString::fromLatin1(paid);
        line.sf = yuan(paid);
        SavePayLine(cnn, line);
    }
    TFrmPayGl w;
    w.show();
    QCOMPARE(w.edtCode->text(), two);
    // Makes the 50 line current (record numbers start at 0).
    w.QryDetail->SetRecNo(1);
    // 删行 asks first; Cancel keeps the line.
    f.msgs.AnswerCancel();
    w.tbDelete->trigger();
    QCOMPARE(f.msgs.Last().kind, 1);
    QCOMPARE(w.QryDetail->RecordCount(), 3);
    f.msgs.AnswerOk();
    w.tbDelete->trigger();
    QCOMPARE(w.QryDetail->RecordCount(), 2);
    QCOMPARE(f.db.Scalar(QStringLiteral("select count(*) from SalaryD where F_EmpCode = '50'")).toInt(), 0);
    // The two remaining lines give 100 + 0.05.
    QCOMPARE(w.ceSfHj->Value(), yuan("100.05"));
    QCOMPARE(cashTexts(w), (QStringList{"1", "0", "0", "0", "0", "0", "0", "1", "0"}));
    // The current position stays at index 1, which is now the 0.05 line.
    QCOMPARE(w.QryDetail->RecNo(), 1);

    // 删除: the sheet and all its lines, after a question.
    f.msgs.AnswerCancel();
    w.tbDel->trigger();
    QCOMPARE(f.db.Scalar("select count(*) from SalaryM").toInt(), 2);
    f.msgs.AnswerOk();
    w.tbDel->trigger();
    QCOMPARE(f.db.Scalar("select count(*) from SalaryM").toInt(), 1);
    QCOMPARE(f.db.Scalar("select count(*) from SalaryD").toInt(), 0);
    // Deleting the shown sheet also removes its lines, and the other sheet becomes current.
    QCOMPARE(w.edtCode->text(), one);
    f.msgs.AnswerOk();
    w.tbDel->trigger();
    // After the last sheet goes, the header is empty.
    QVERIFY(w.edtCode->text().isEmpty());
    QCOMPARE(f.db.Scalar("select count(*) from SalaryM").toInt(), 0);
    // Nothing left to delete: no question.
    const int shown = f.msgs.Count();
    w.tbDel->trigger();
    w.tbDelete->trigger();
    QCOMPARE(f.msgs.Count(), shown);
}

void TestFrmPayGl::everyFailureRollsBackAndKeepsTheInput()
{
    TFixture f;
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    // Every fault compares the whole database before and after; the lookup tables of the
    // identity tools play no part here and would only make that slow.
    for (const char *table : {"HandCard", "EmpCard", "PostCode"})
        QVERIFY(f.db.Exec(QStringLiteral("delete from %1").arg(QLatin1String(table))));
    TConnection &cnn = f.db.Dm().adoCnn;
    TPaySheet first;
    first.mem = QStringLiteral("已有");
    const QString code = SavePaySheet(cnn, first, QDate(2024, 5, 6));
    TPayLine old;
    old.code = code;
    old.empCode = QStringLiteral("旧行");
    old.sf = yuan("10");
    SavePayLine(cnn, old);
    TFrmPayGl w;
    w.show();
    // Builds a check that the last message has the given text and is kind 3.
    auto told = [&f](const QString &text) { return [&f, text] { return f.msgs.Last().text == text && f.msgs.Last().kind == 3; }; };
    // A run must report no failures and must have seen at least the given number of statements.
    auto check = [](const TFaultRun &run, int atLeast) {
        QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));
        QVERIFY(run.statements >= atLeast);
    };

    // A new line: the window stays in its line state with the inputs as typed.
    TFaultRun run = RunUnderEveryFault(
        cnn, f.db.Raw(),
        [&] {
            // When the save fails, the window must stay in line editing with the paid amount and
            // the name as typed.
            if (w.tbSaveClick())
                return;
            QCOMPARE(w.State(), TFrmPayGl::TState::EditingLine);
            QCOMPARE(w.ceSf->Value(), yuan("187.65"));
            QCOMPARE(w.cbbEmpCode->currentText(), QStringLiteral("王五"));
        },
        told(kSaveFailed),
        [&] {
            // The setup re-enters line editing only after a successful save, so a failed attempt
            // is retried with the inputs it kept.
            if (w.State() == TFrmPayGl::TState::Browsing) {
                w.tbAdd->trigger();
                fillLine(w, QStringLiteral("王五"), "187.65");
            }
        });
    check(run, 5);
    QCOMPARE(w.State(), TFrmPayGl::TState::Browsing);
    // The header's F_wushi reads 1 once the 187.65 line is in.
    QCOMPARE(f.db.Scalar("select F_wushi from SalaryM").toInt(), 1);

    // A changed line.
    w.QryDetail->First();
    run = RunUnderEveryFault(
        cnn, f.db.Raw(), [&] { if (!w.tbSaveClick()) QCOMPARE(w.Mode(), TFrmPayGl::TMode::Change); }, told(kSaveFailed),
        [&] {
            if (w.State() == TFrmPayGl::TState::Browsing) {
                w.tbMod->trigger();
                w.ceSf->setText(QStringLiteral("0.07"));
            }
        });
    check(run, 5);
    // After the old line changes to 0.07, the header's F_fen reads 2.
    QCOMPARE(f.db.Scalar("select F_fen from SalaryM").toInt(), 2);

    // A new sheet, and a changed one.
    run = RunUnderEveryFault(
        cnn, f.db.Raw(), [&] { if (!w.tbSaveClick()) QCOMPARE(w.State(), TFrmPayGl::TState::EditingSheet); }, told(kSaveFailed),
        [&] {
            if (w.State() == TFrmPayGl::TState::Browsing) {
                w.tbNew->trigger();
                w.Mem->setText(QStringLiteral("新单"));
            }
        });
    check(run, 3);
    // Exactly one new sheet came out of all the attempts.
    QCOMPARE(f.db.Scalar("select count(*) from SalaryM").toInt(), 2);
    run = RunUnderEveryFault(cnn, f.db.Raw(), [&] { w.tbSaveClick(); }, told(kSaveFailed), [&] {
        if (w.State() == TFrmPayGl::TState::Browsing) {
            w.tbEdit->trigger();
            w.Mem->setText(QStringLiteral("改过"));
        }
    });
    check(run, 3);
    QCOMPARE(f.db.Scalar("select count(*) from SalaryM where F_Mem = '改过'").toInt(), 1);

    // 删行 and 删除.
    w.tbFirst->trigger();
    const QString deleteFailed = QStringLiteral("删除失败，请检测数据库连接！");
    // Each attempt scripts Ok, so the question never stops the delete. Under faults the line count
    // must end at one.
    run = RunUnderEveryFault(cnn, f.db.Raw(), [&] { w.tbDeleteClick(); }, told(deleteFailed), [&] { f.msgs.AnswerOk(); });
    check(run, 4);
    QCOMPARE(f.db.Scalar(QStringLiteral("select count(*) from SalaryD where F_Code = '%1'").arg(code)).toInt(), 1);
    // Deleting the sheet must remove its header row.
    run = RunUnderEveryFault(cnn, f.db.Raw(), [&] { w.tbDelClick(); }, told(deleteFailed), [&] { f.msgs.AnswerOk(); });
    check(run, 4);
    QCOMPARE(f.db.Scalar(QStringLiteral("select count(*) from SalaryM where F_Code = '%1'").arg(code)).toInt(), 0);
}

void TestFrmPayGl::keysSeenByTheWindow()
{
    TFixture f;
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    SavePaySheet(f.db.Dm().adoCnn, {}, QDate(2024, 5, 6));
    // Created on the heap and watched by a QPointer, because the window is expected to delete
    // itself when Escape closes it.
    QPointer<TFrmPayGl> w = new TFrmPayGl;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    w->Mem->setFocus();
    // Ctrl+A is handled by the window while focus is in Mem and starts a new line.
    QTest::keyClick(w->Mem, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w->State(), TFrmPayGl::TState::EditingLine);
    // Enter moves on from input to input.
    QWidget *before = QApplication::focusWidget();
    QTest::keyClick(before, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != before);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(w->State(), TFrmPayGl::TState::Browsing);
    // Ctrl+E is the 改行 key. The sheet has no lines, so only the message appears.
    QTest::keyClick(w->Mem, Qt::Key_E, Qt::ControlModifier);   // no line to change
    QCOMPARE(f.msgs.Last().text, QStringLiteral("没有明细需要修改!"));
    // Escape in Browsing closes the window, and QTRY_VERIFY waits until the QPointer is cleared.
    QTest::keyClick(w->Mem, Qt::Key_Escape);
    QTRY_VERIFY(!w);
}

void TestFrmPayGl::opensOnceInTheMainWindow()
{
    TFixture f;
    QVERIFY2(f.db.Ok(), qPrintable(f.db.Error()));
    TFrmMain main(f.db.ConfigPath());
    main.resize(1280, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Triggering the menu action twice still leaves one pay window.
    main.Action41->trigger();
    main.Action41->trigger();
    QList<TFrmPayGl *> windows;
    for (QWidget *child : main.ChildWindows())
        if (auto *p = qobject_cast<TFrmPayGl *>(child))
            windows << p;
    QCOMPARE(windows.size(), 1);
    QPointer<TFrmPayGl> w = windows.first();
    QVERIFY(main.SubWindowOf(w)->isMaximized());
    // While the pay window is open, its toolbar is moved into the main window and shown, and the
    // main window's own bars are hidden.
    QCOMPARE(w->CoolBar1->parentWidget(), &main);
    QVERIFY(w->CoolBar1->isVisible());
    QVERIFY(!main.ToolBar1->isVisible());
    QVERIFY(!main.RzGroupBar1->isVisible());
    QCOMPARE(f.msgs.Count(), 0);
    // Closing with 退出 deletes the window and brings back the main window's toolbar.
    w->tbExit->trigger();
    QTRY_VERIFY(!w);
    QVERIFY(main.ToolBar1->isVisible());
}

QTEST_MAIN(TestFrmPayGl)
#include "tst_frmpaygl.moc"
