// The identity lookup window driven as the user drives it: area codes, identity numbers and
// mobile numbers against the reference tables of a new database.
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "app/FrmMain.h"
#include "data/DataDm.h"
#include "tools/FrmManOriginInfo.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Drives TFrmManOriginInfo through its input box, its button and its three pages, and reads back
// the grid, the memos, the status bar and the messages that TMsgScript collects.
class TestFrmManOriginInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagesAndPrompts();
    void postCode_data();
    void postCode();
    void postCodeNoteFollowsTheData();
    void idCard_data();
    void idCard();
    void idCardRefused_data();
    void idCardRefused();
    void mobile_data();
    void mobile();
    void resultsStayWithTheirPage();
    void openedByTheMainWindow();

private:
    // Types the text and presses Enter in the input box (or clicks 搜索).
    void Search(const QString &text, bool button = false);
    // These are raw pointers because cleanup must delete the form before the database, so that the
    // form never outlives the data it reads.
    TTestDb *m_db = nullptr;
    TFrmManOriginInfo *m_form = nullptr;
};

void TestFrmManOriginInfo::init()
{
    // A new database is built for each test, so the reference tables are in their starting state
    // and hold no postal codes.
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    m_form = new TFrmManOriginInfo;
    m_form->show();
    // Key clicks and the focus checks below only behave once the window is active, so the test
    // waits for that.
    QApplication::setActiveWindow(m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestFrmManOriginInfo::cleanup()
{
    // The form goes before the database it reads from.
    delete m_form;
    m_form = nullptr;
    delete m_db;
    m_db = nullptr;
}

void TestFrmManOriginInfo::Search(const QString &text, bool button)
{
    // The focus is elsewhere first: every refusal must bring it back.
    m_form->BitBtn1->setFocus();
    // setText does the typing without key events, so only the Enter or the click below starts the
    // search.
    m_form->edtCode->setText(text);
    // Any selection seen after a refusal can therefore only come from the form.
    m_form->edtCode->deselect();
    if (button) {
        // Focus stays on BitBtn1 here, so a check that the input box has focus proves the form
        // moved it back.
        QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    } else {
        // Pressing Enter must run the same search as the button.
        m_form->edtCode->setFocus();
        QTest::keyClick(m_form->edtCode, Qt::Key_Return);
    }
}

void TestFrmManOriginInfo::pagesAndPrompts()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("身份查询"));
    QCOMPARE(m_form->BitBtn1->text(), QStringLiteral("搜索"));
    QTabWidget *pages = m_form->PageControl1;
    // The pages are postal code, identity number and mobile number, in that order, and the first
    // is open at start.
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("邮政编码"));
    QCOMPARE(pages->tabText(1), QStringLiteral("身份证号"));
    QCOMPARE(pages->tabText(2), QStringLiteral("手机位置"));
    QCOMPARE(pages->currentIndex(), 0);
    // The buddy ties the prompt's shortcut to the input box.
    QCOMPARE(m_form->Label1->buddy(), m_form->edtCode);

    const QString prompts[] = {QStringLiteral("请输入邮政编码："), QStringLiteral("请输入身份证号："),
                               QStringLiteral("请输入手机卡号：")};
    QCOMPARE(m_form->Label1->text(), prompts[0]);
    // Pages are visited out of order and one page twice, so the prompt must follow the current
    // page and not the number of changes.
    for (int page : {2, 1, 0, 1}) {
        pages->setCurrentIndex(page);
        QCOMPARE(m_form->Label1->text(), prompts[page]);
        // The input box's accessible name is the prompt minus its final full-width colon.
        QCOMPARE(m_form->edtCode->accessibleName(), prompts[page].chopped(1));
    }

    QStringList titles;
    // Each column gives its title, its field and its title alignment. The vertical bits are masked
    // off, so only the horizontal centring is compared.
    for (int i = 0; i < m_form->DBGridEh1->ColumnCount(); ++i) {
        const TGridColumn c = m_form->DBGridEh1->Column(i);
        titles << c.Title + QLatin1Char('=') + c.FieldName;
        QCOMPARE(int(c.TitleAlignment & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    }
    QCOMPARE(titles, (QStringList{"区号=F_AreaCode", "邮编=F_PostCode", "县市=F_County", "省份=F_Province"}));
    // The window can be resized.
    QVERIFY(m_form->minimumSize() != m_form->maximumSize());
}

// The rows cover a known code, a code with blanks around it (trimmed), an unknown code, a
// six-digit postal code while the data holds none (this gets its own message), and an apostrophe,
// which must be searched as text.
void TestFrmManOriginInfo::postCode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("areaCode");   // the rows expected: those of this area code
    QTest::addColumn<QString>("message");

    QTest::newRow("known area code") << "0771" << "0771" << "";
    QTest::newRow("blanks around") << "  010 " << "010" << "";
    QTest::newRow("unknown area code") << "0000" << "0000" << "该地区不存在！";
    QTest::newRow("a postal code, data without any") << "530000" << "530000" << TFrmManOriginInfo::kNoPostCodesMessage;
    QTest::newRow("apostrophe") << "07'71" << "07'71" << "该地区不存在！";
}

void TestFrmManOriginInfo::postCode()
{
    QFETCH(QString, input);
    QFETCH(QString, areaCode);
    QFETCH(QString, message);
    TMsgScript msgs;
    Search(input);

    // The expected count comes from the database itself. The apostrophe is doubled, so "07'71"
    // counts zero rows instead of breaking the SQL.
    const int expected = m_db->Scalar(QStringLiteral("select count(*) from PostCode where F_AreaCode = '%1'")
                                          .arg(QString(areaCode).replace(QLatin1Char('\''), QStringLiteral("''"))))
                             .toInt();
    // A row without a message expects no message at all.
    QCOMPARE(msgs.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(msgs.Last().kind, 0);
    // The query, the grid and the status bar must agree on the count, including a count of 0.
    QCOMPARE(m_form->QryTable->RecordCount(), expected);
    QCOMPARE(m_form->DBGridEh1->model()->rowCount(), expected);
    QCOMPARE(m_form->StatusPanels[1]->text(), QStringLiteral("记录数：%1条").arg(expected));
    for (int r = 0; r < expected; ++r) {
        QCOMPARE(m_form->DBGridEh1->CellText(r, 0), areaCode);
        // No row in the new data holds a postal code, so every row shows the placeholder in that
        // column.
        QCOMPARE(m_form->DBGridEh1->CellText(r, 1), QStringLiteral("无邮编数据"));
        QVERIFY(!m_form->DBGridEh1->CellText(r, 2).isEmpty());
        QVERIFY(!m_form->DBGridEh1->CellText(r, 3).isEmpty());
    }
    // For 0771 the row order is fixed, and the first row must be the city checked here.
    if (areaCode == QLatin1String("0771")) {
        QVERIFY(expected > 1);
        QCOMPARE(m_form->DBGridEh1->CellText(0, 2), QStringLiteral("南宁市"));
        QCOMPARE(m_form->DBGridEh1->CellText(0, 3), QStringLiteral("广西壮族自治区"));
    }
}

// The page says it can search by area code only while no row holds a postal code; with postal
// codes in the data an unknown one is simply not there.
void TestFrmManOriginInfo::postCodeNoteFollowsTheData()
{
    // The new data has no postal codes, so the note is shown on the form built in init.
    QVERIFY(m_form->LabelNote->isVisible());
    QCOMPARE(m_form->LabelNote->text(), TFrmManOriginInfo::kNoPostCodesNote);
    QVERIFY(m_db->Exec("update PostCode set F_PostCode = '530000' where F_AreaCode = '0771'"));
    // This second form is built after the update; m_form was built before it.
    TFrmManOriginInfo form;
    form.show();
    QVERIFY(!form.LabelNote->isVisible());
    TMsgScript msgs;
    form.edtCode->setText(QStringLiteral("100000"));
    // LookupPostCode is called directly. With postal codes present, an unknown code gets the plain
    // not-found message and not kNoPostCodesMessage.
    form.LookupPostCode();
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("该地区不存在！")});
}

void TestFrmManOriginInfo::idCard_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("memo");

    // Each memo is the full result the page should show. 15 digits gain 19 and a check character.
    // An unknown county falls back to its prefecture and then its province. Finding nothing drops
    // the place line. 18 characters add a check line, which names the right character when the
    // given one is wrong.
    QTest::newRow("15 digits, county found")
        << "110105900307124"
        << "查身份证：110105900307124\n原户籍地 ：朝阳区\n出生年月 ：1990年03月07日\n新身份证 ：110105199003071247\n性    别 ：女";
    QTest::newRow("15 digits, a county of old")
        << " 110223650512001 "
        << "查身份证：110223650512001\n原户籍地 ：通县\n出生年月 ：1965年05月12日\n新身份证 ：110223196505120015\n性    别 ：男";
    QTest::newRow("18, unknown county: the prefecture")
        << "130199198502310010"
        << "查身份证：130199198502310010\n原户籍地 ：石家庄市\n出生年月 ：1985年02月31日\n新身份证 ：130199198502310010\n性    别 ：男\n校 验 码 ：正确";
    QTest::newRow("18, no prefecture: the province")
        << "110199200001310027"
        << "查身份证：110199200001310027\n原户籍地 ：北京市\n出生年月 ：2000年01月31日\n新身份证 ：110199200001310027\n性    别 ：女\n校 验 码 ：正确";
    QTest::newRow("18, nothing found: no place line")
        << "990000198001150031"
        << "查身份证：990000198001150031\n出生年月 ：1980年01月15日\n新身份证 ：990000198001150031\n性    别 ：男\n校 验 码 ：正确";
    QTest::newRow("18, a prefecture of old, x, wrong check")
        << "34210019700101001x"
        << "查身份证：34210019700101001x\n原户籍地 ：阜阳地区\n出生年月 ：1970年01月01日\n新身份证 ：34210019700101001x\n性    别 ：男\n校 验 码 ：错误，应为4";
    QTest::newRow("18, X right")
        << "11010519491231002X"
        << "查身份证：11010519491231002X\n原户籍地 ：朝阳区\n出生年月 ：1949年12月31日\n新身份证 ：11010519491231002X\n性    别 ：女\n校 验 码 ：正确";
}

void TestFrmManOriginInfo::idCard()
{
    QFETCH(QString, input);
    QFETCH(QString, memo);
    TMsgScript msgs;
    m_form->PageControl1->setCurrentIndex(1);
    // Old text is put in first, so the search must replace the memo and not add to it.
    m_form->Memo1->setPlainText(QStringLiteral("上一次的结果"));
    Search(input);
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(m_form->Memo1->toPlainText(), memo);
    // The same through the button.
    m_form->Memo1->clear();
    Search(input, true);
    QCOMPARE(m_form->Memo1->toPlainText(), memo);
    QCOMPARE(msgs.Count(), 0);
}

// selected says whether the form selects the input after the refusal: length and range errors
// leave it unselected, and wrong characters select it.
void TestFrmManOriginInfo::idCardRefused_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("selected");

    const QString length = QStringLiteral("你输入的身份证号码不对，应该是15或者18位！");
    const QString month = QStringLiteral("对不起，你输入的月份不对，请检查！");
    const QString day = QStringLiteral("对不起，你输入的日期不对，请检查！");
    const QString invalid = QStringLiteral("对不起，你输入或者粘贴进来的身份证号码无效，请检查！");
    QTest::newRow("empty") << "" << length << false;
    QTest::newRow("17 characters") << "11010519900307124" << length << false;
    QTest::newRow("15, month 13") << "110105901307124" << month << false;
    QTest::newRow("18, month 00") << "110105199000071239" << month << false;
    QTest::newRow("18, day 32") << "110105199003321239" << day << false;
    QTest::newRow("15, day 00") << "110105900300124" << day << false;
    QTest::newRow("letter in the area code") << "11O105199003071239" << invalid << true;
    QTest::newRow("15, final X") << "11010590030712X" << invalid << true;
    QTest::newRow("letters in the month") << "1101051990AB071239" << QStringLiteral("对不起，你输入的月份不是数字，请检查！") << true;
    QTest::newRow("letter in the day") << "1101059003O7124" << QStringLiteral("对不起，你输入的日期不是数字，请检查！") << true;
}

void TestFrmManOriginInfo::idCardRefused()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    QFETCH(bool, selected);
    TMsgScript msgs;
    m_form->PageControl1->setCurrentIndex(1);
    m_form->Memo1->setPlainText(QStringLiteral("上一次的结果"));
    Search(input, true);
    QCOMPARE(msgs.Texts(), QStringList{message});
    QCOMPARE(msgs.Last().kind, 3);
    // A refusal clears the earlier result instead of leaving it on show.
    QCOMPARE(m_form->Memo1->toPlainText(), QString());
    QVERIFY(m_form->edtCode->hasFocus());
    // Empty input has nothing to select, so the expected selection also needs text.
    QCOMPARE(m_form->edtCode->hasSelectedText(), selected && !input.isEmpty());
    if (selected)
        QCOMPARE(m_form->edtCode->selectedText(), input);
}

// Empty message rows expect a result in the memo. Rows with a message expect an empty memo: a
// wrong length leaves the input unselected, and a non-digit, including an apostrophe, selects it.
void TestFrmManOriginInfo::mobile_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("selected");

    QTest::newRow("known prefix") << "13800138000" << "手机地区:　北京市\n手机城市:　北京市\n手机区号:　010\n手机类型:　中国移动" << "" << false;
    QTest::newRow("blanks around") << " 13800139999\t" << "手机地区:　北京市\n手机城市:　北京市\n手机区号:　010\n手机类型:　中国移动" << "" << false;
    // A range found without a carrier still gets the type line, with nothing after it.
    QTest::newRow("a range without carrier") << "13490001234" << "手机地区:　北京市\n手机城市:　北京市\n手机区号:　010\n手机类型:　" << "" << false;
    QTest::newRow("unknown prefix") << "10000000000" << "手机地区:　未知地区" << "" << false;
    // A leading zero is looked up like any other prefix and is simply not found.
    QTest::newRow("leading zero") << "01380013800" << "手机地区:　未知地区" << "" << false;
    QTest::newRow("10 digits") << "1380013800" << "" << "输入的手机号码位数不对，应该是11位！" << false;
    QTest::newRow("a letter") << "1380013800a" << "" << "对不起，你输入的手机号码中含有非数字字符，请检查！" << true;
    QTest::newRow("an apostrophe") << "138'0013800" << "" << "对不起，你输入的手机号码中含有非数字字符，请检查！" << true;
}

void TestFrmManOriginInfo::mobile()
{
    QFETCH(QString, input);
    QFETCH(QString, memo);
    QFETCH(QString, message);
    QFETCH(bool, selected);
    TMsgScript msgs;
    m_form->PageControl1->setCurrentIndex(2);
    m_form->Memo2->setPlainText(QStringLiteral("上一次的结果"));
    Search(input);
    // The memo is compared on refusals too: it must have been cleared.
    QCOMPARE(m_form->Memo2->toPlainText(), memo);
    QCOMPARE(msgs.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        QCOMPARE(msgs.Last().kind, 3);
        QVERIFY(m_form->edtCode->hasFocus());
        QCOMPARE(m_form->edtCode->hasSelectedText(), selected);
    }
}

void TestFrmManOriginInfo::resultsStayWithTheirPage()
{
    TMsgScript msgs;
    m_form->PageControl1->setCurrentIndex(1);
    // One search on each page, then the check that none of them wrote to another page's result.
    Search(QStringLiteral("110105900307124"));
    const QString idResult = m_form->Memo1->toPlainText();
    QVERIFY(!idResult.isEmpty());
    m_form->PageControl1->setCurrentIndex(2);
    Search(QStringLiteral("13800138000"));
    QVERIFY(m_form->Memo2->toPlainText().startsWith(QStringLiteral("手机地区:　北京市")));
    m_form->PageControl1->setCurrentIndex(0);
    Search(QStringLiteral("0771"));
    QVERIFY(m_form->QryTable->RecordCount() > 0);
    // Each search wrote only its own page.
    QCOMPARE(m_form->Memo1->toPlainText(), idResult);
    QVERIFY(m_form->Memo2->toPlainText().startsWith(QStringLiteral("手机地区:　北京市")));
    // An empty search on the first page asks for a code and keeps the rows.
    const int rows = m_form->QryTable->RecordCount();
    // Two blanks count as no code once trimmed.
    Search(QStringLiteral("  "));
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("请输入要查询的邮政编码！!")});
    QCOMPARE(msgs.Last().kind, 0);
    QVERIFY(m_form->edtCode->hasFocus());
    // The rows from the 0771 search stay after the refused empty search.
    QCOMPARE(m_form->QryTable->RecordCount(), rows);
}

void TestFrmManOriginInfo::openedByTheMainWindow()
{
    TMsgScript msgs;
    // The main window reads the test database's configuration.
    TFrmMain main(m_db->ConfigPath());
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPoint where;
    QString title;
    QWidget *seen = nullptr;
    // The callback runs on the next modal window. It records what it saw and closes the window
    // with Escape, so trigger can return.
    OnNextModal([&](QWidget *modal) {
        seen = modal;
        title = modal->windowTitle();
        where = modal->pos();
        QVERIFY(qobject_cast<TFrmManOriginInfo *>(modal));
        QCOMPARE(modal->parentWidget(), &main);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // This action opens the lookup window modally.
    main.Action17->trigger();
    // The queued callback must have run.
    QVERIFY(ModalActionsDone());
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("身份查询"));
    // The window is placed where the main window puts its modal windows.
    QCOMPARE(where, main.ModalPosition());
    QCOMPARE(msgs.Count(), 0);
    // Freed when it closed.
    QVERIFY(main.findChildren<TFrmManOriginInfo *>().isEmpty());
}

QTEST_MAIN(TestFrmManOriginInfo)
#include "tst_frmmanorigininfo.moc"
