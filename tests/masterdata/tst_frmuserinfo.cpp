// Company information: the one SysInfo row, the backup directory, the e-mail rule.
#include "FakeDesktop.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "masterdata/FrmUserInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Each test builds its own database and form. SysInfo is expected to hold exactly one row.
class TestFrmUserInfo : public QObject
{
    Q_OBJECT
private slots:
    void isValidEmail_data();
    void isValidEmail();
    void loadAndSaveWithApostrophes();
    void backupDirectory_data();
    void backupDirectory();
    void refillAndReload();
    void homePageAndMail_data();
    void homePageAndMail();
    void defaultBackupDirectory();
    void layout();
};

// The rows expect a name before the first @ and a dot in the domain. They also expect more than
// two characters after the last dot, and only ASCII letters, digits, '-', '_' and single dots in
// the name. A second @ in the domain is accepted.
void TestFrmUserInfo::isValidEmail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("name@abc.com") << "name@abc.com" << true;
    QTest::newRow("three after the dot") << "a@x.com" << true;
    QTest::newRow("second @ in the domain") << "a@b@c.com" << true;
    QTest::newRow("allowed signs") << "a-b_c.d@mail-1.example" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no name") << "@abc.com" << false;
    QTest::newRow("two after the dot") << "a@abcd.ef" << false;
    QTest::newRow("two letters dot two letters") << "a@ab.cd" << false;
    QTest::newRow("domain without dot") << "a@abcdcom" << false;
    QTest::newRow("short domain") << "a@abc" << false;
    QTest::newRow("double dot") << "a..b@abc.com" << false;
    QTest::newRow("blank") << "a b@abc.com" << false;
    QTest::newRow("Chinese") << "张三@abc.com" << false;
    QTest::newRow("other sign") << "a#b@abc.com" << false;
    QTest::newRow("no @") << "abc.com" << false;
}

void TestFrmUserInfo::isValidEmail()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(IsValidEmail(address), valid);
}

void TestFrmUserInfo::loadAndSaveWithApostrophes()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    // Gives an existing backup directory, so saving asks no create question. The directory is
    // removed when the test ends.
    QTemporaryDir backup;
    TFrmUserInfo form;
    form.show();
    QCOMPARE(form.edtCode->text(), db.Scalar("select F_Code from SysInfo").toString());
    // The leading and trailing blanks are dropped when the code is stored, and the apostrophe is
    // kept.
    form.edtCode->setText(QStringLiteral("  O'Neil 人力资源有限公司 "));
    // Cut to ten characters: 北京市 (3), the apostrophe (1), 海淀区 (3) and 中关村 (3).
    form.edtName->setText(QStringLiteral("北京市'海淀区中关村大街"));   // cut to the column's ten characters
    form.edtManager->setText(QStringLiteral("李'四"));
    form.edtBakPath->setText(backup.path());
    form.edtEnroler->setText(QStringLiteral("王五"));
    form.Mem->setPlainText(QStringLiteral("简介'一\n第二行"));
    QVERIFY(form.BitBtn2Click());
    // None of these fields is too long, so the save shows no message.
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(db.Scalar("select F_Code from SysInfo").toString(), QStringLiteral("O'Neil 人力资源有限公司"));
    QCOMPARE(db.Scalar("select F_Name from SysInfo").toString(), QStringLiteral("北京市'海淀区中关村"));
    QCOMPARE(db.Scalar("select F_Manager from SysInfo").toString(), QStringLiteral("李'四"));
    QCOMPARE(db.Scalar("select F_BakPath from SysInfo").toString(), backup.path());
    QCOMPARE(db.Scalar("select F_Mem from SysInfo").toString(), QStringLiteral("简介'一\n第二行"));
    // Saving updates the one SysInfo row rather than inserting another.
    QCOMPARE(db.Scalar("select count(*) from SysInfo").toInt(), 1);
    // A profile longer than its column is cut, and the user is told.
    form.Mem->setPlainText(QString(300, QChar(0x5B57)));
    QVERIFY(form.BitBtn2Click());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(db.Scalar("select F_Mem from SysInfo").toString().size(), 255);
}

void TestFrmUserInfo::backupDirectory_data()
{
    QTest::addColumn<QString>("path");        // <tmp> stands for a scratch directory
    QTest::addColumn<int>("answer");          // to the question; 0: no question expected
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("existing directory, no question") << "<tmp>" << 0 << true << QStringList{};
    QTest::newRow("missing, created") << "<tmp>/a/b/c" << 1 << true << QStringList{"当前目录<tmp>/a/b/c 不存在，是否创建！"};
    QTest::newRow("missing, refused") << "<tmp>/x" << 2 << false << QStringList{"当前目录<tmp>/x 不存在，是否创建！"};
    // Nothing can be created under /proc on Linux, so the OK answer is followed by a failure
    // message and nothing is saved.
    QTest::newRow("cannot be created") << "/proc/hrm/x" << 1 << false
                                       << QStringList{"当前目录/proc/hrm/x 不存在，是否创建！", "目录/proc/hrm/x创建失败,请检测路径是否合法!"};
    // "*" stands for a message whose text is not compared. The loop below skips it.
    QTest::newRow("empty box") << "" << 1 << false << QStringList{"当前目录 不存在，是否创建！", "*"};
}

void TestFrmUserInfo::backupDirectory()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QStringList, messages);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QTemporaryDir tmp;
    // The placeholder is replaced in both the path and the expected messages, because the scratch
    // directory differs on each run.
    path.replace(QStringLiteral("<tmp>"), tmp.path());
    for (QString &m : messages)
        m.replace(QStringLiteral("<tmp>"), tmp.path());
    TMsgScript msgs;
    // Only rows with answer 2 queue a Cancel. Rows with answer 1 queue nothing and expect the
    // create question to be accepted.
    if (answer == 2)
        msgs.AnswerCancel();
    TFrmUserInfo form;
    form.show();
    form.edtCode->setText(QStringLiteral("新公司"));
    form.edtBakPath->setText(path);
    QCOMPARE(form.BitBtn2Click(), saved);
    QCOMPARE(msgs.Count(), int(messages.size()));
    for (int i = 0; i < messages.size(); ++i)
        if (messages.at(i) != QLatin1String("*"))
            QCOMPARE(msgs.Shown().at(i).text, messages.at(i));
    // F_Code takes the new name only when the save went through.
    QCOMPARE(db.Scalar("select F_Code from SysInfo").toString() == QStringLiteral("新公司"), saved);
    if (saved)
        QVERIFY(QDir(path).exists());
    if (answer == 2)
        QCOMPARE(form.focusWidget(), form.edtBakPath);
}

void TestFrmUserInfo::refillAndReload()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmUserInfo form;
    form.show();
    const QString name = form.edtCode->text();
    QVERIFY(!name.isEmpty());
    // BitBtn1 empties the boxes. BitBtn3 reloads the stored values and discards the unsaved
    // manager name.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);   // 重填
    QVERIFY(form.edtCode->text().isEmpty());
    QVERIFY(form.Mem->toPlainText().isEmpty());
    form.edtManager->setText(QStringLiteral("未保存"));
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);   // 修改: back to what is stored
    QCOMPARE(form.edtCode->text(), name);
    QVERIFY(form.edtManager->text() != QStringLiteral("未保存"));
}

void TestFrmUserInfo::homePageAndMail_data()
{
    QTest::addColumn<QString>("homepage");
    QTest::addColumn<QString>("opened");     // empty: nothing opened
    QTest::newRow("without scheme") << " www.example.com " << "http://www.example.com";
    QTest::newRow("with http:") << "http://www.example.com/a" << "http://www.example.com/a";
    QTest::newRow("secure") << "https://www.example.com" << "https://www.example.com";
    QTest::newRow("empty") << "  " << "";
}

void TestFrmUserInfo::homePageAndMail()
{
    QFETCH(QString, homepage);
    QFETCH(QString, opened);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // TFakeDesktop collects the requested URLs in openedUrls, and the checks below read them from
    // there.
    TFakeDesktop desktop;
    TFrmUserInfo form;
    form.show();
    form.edtHomepage->setText(homepage);
    QTest::mouseDClick(form.edtHomepage, Qt::LeftButton);
    if (opened.isEmpty()) {
        QVERIFY(desktop.openedUrls.isEmpty());
    } else {
        QCOMPARE(desktop.openedUrls.size(), 1);
        QCOMPARE(desktop.openedUrls.at(0).toString(), opened);
    }
    desktop.openedUrls.clear();
    form.edtEmail->setText(QStringLiteral("hr@example.com"));
    QTest::mouseDClick(form.edtEmail, Qt::LeftButton);
    QCOMPARE(desktop.openedUrls.size(), 1);
    QCOMPARE(desktop.openedUrls.at(0).scheme(), QStringLiteral("mailto"));
    // Only the start is compared, so anything after the address in the mailto URL is allowed.
    QVERIFY(desktop.openedUrls.at(0).toString().startsWith(QStringLiteral("mailto:hr@example.com")));
    form.edtEmail->setText(QStringLiteral("hr@example"));
    // "hr@example" has no dot in its domain, so double-clicking opens nothing and the count stays
    // at 1.
    QTest::mouseDClick(form.edtEmail, Qt::LeftButton);
    QCOMPARE(desktop.openedUrls.size(), 1);
}

void TestFrmUserInfo::defaultBackupDirectory()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmUserInfo form;
    form.show();
    form.edtBakPath->setText(QStringLiteral("  "));
    // A blank path is replaced by the data folder beside the executable. A path that is already
    // filled in is left as it is.
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    QCOMPARE(form.edtBakPath->text(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    form.edtBakPath->setText(QStringLiteral("/srv/backup"));
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    QCOMPARE(form.edtBakPath->text(), QStringLiteral("/srv/backup"));
}

void TestFrmUserInfo::layout()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmUserInfo form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("公司信息"));
    QCOMPARE(form.PageControl1->tabText(0), QStringLiteral("主要资料"));
    QCOMPARE(form.PageControl1->tabText(1), QStringLiteral("其他资料"));
    QCOMPARE(form.edtCode->accessibleName(), QStringLiteral("公司名称"));
    QCOMPARE(form.edtBakPath->accessibleName(), QStringLiteral("数据备份路径"));
    QCOMPARE(form.Mem->accessibleName(), QStringLiteral("公司简介"));
    // The form shows no close button in its title bar.
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    // Enter moves from box to box.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.edtCode->setFocus();
    QTest::keyClick(form.edtCode, Qt::Key_Return);
    QCOMPARE(form.focusWidget(), form.edtName);
    // Screenshots of both tabs are saved only when HRM_SHOTS names a directory to write them to.
    if (!qEnvironmentVariableIsEmpty("HRM_SHOTS")) {
        form.grab().save(qEnvironmentVariable("HRM_SHOTS") + QStringLiteral("/userinfo1.png"));
        form.PageControl1->setCurrentIndex(1);
        form.grab().save(qEnvironmentVariable("HRM_SHOTS") + QStringLiteral("/userinfo2.png"));
    }
}

QTEST_MAIN(TestFrmUserInfo)
#include "tst_frmuserinfo.moc"
