// The login dialog and the permissions it applies to the main window.
#include "MsgScript.h"
#include "ModalHelper.h"
#include "TestDb.h"

#include "app/FrmMain.h"
#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "security/FrmOperLogin.h"
#include "security/Password.h"
#include "widgets/NavBar.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Each slot scripts the login dialog through OnNextModal, whose callback runs inside the dialog's
// own event loop once RunLogin opens it. TMsgScript collects every message box so its text and
// kind can be compared afterwards. CurrentOperatorCode, CurrentOperatorName and CurrentRoleCode
// are globals that RunLogin sets, so their values after the call show who ended up logged in.
class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void systemOperatorOnNewDatabase();
    void passwordAttempts_data();
    void passwordAttempts();
    void refusedWithoutCountingAnAttempt_data();
    void refusedWithoutCountingAnAttempt();
    void cancel_data();
    void cancel();
    void restrictedRoleAndBackToSystem();
    void failedChangeKeepsPreviousOperator();
    void dialogLayout();

private:
    // Writes the operator straight into OperList rather than through the dialog. An empty role
    // string leaves the operator without a role code.
    void addOperator(TTestDb &db, const QString &code, const QString &name, const QString &password, const QString &role);
};

void TestLogin::addOperator(TTestDb &db, const QString &code, const QString &name, const QString &password,
                            const QString &role)
{
    // The password is scrambled with EncodePassword before it is stored, because the dialog
    // compares what is typed against the scrambled column. Every value goes through QuotedStr, so
    // codes and names with apostrophes are safe to pass.
    QVERIFY(db.Dm().ExecSql(QStringLiteral("insert into OperList (F_Code, F_Name, F_PassWord, F_PartCode, F_Flag) values (")
                            + QuotedStr(code) + QStringLiteral(", ") + QuotedStr(name) + QStringLiteral(", ")
                            + QuotedStr(EncodePassword(password)) + QStringLiteral(", ") + QuotedStr(role)
                            + QStringLiteral(", true)")));
}

// Fills the dialog and presses 确定 once per password, from inside its event loop.
static void typeAndPress(QWidget *modal, const QString &code, const QStringList &passwords)
{
    // QVERIFY here returns only from this helper, not from the test. A wrong dialog type therefore
    // records a failure and leaves the dialog open.
    auto *dialog = qobject_cast<TfrmOperLogin *>(modal);
    QVERIFY(dialog);
    dialog->edtOperCode->setText(code);
    // setText does not fire the focus-leave handling, so the handler is called by hand. It looks
    // up the operator's name for the code just typed, as leaving the box would.
    dialog->edtOperCodeExit();
    for (const QString &p : passwords) {
        dialog->edtPassWord->setText(p);
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // The dialog hides once a login succeeds or the fourth failure ends it. Stopping here
        // keeps the remaining passwords from being typed into a closed dialog. For example, with
        // {"a", "b", "c", "Secret 密"} the fourth press closes it and the loop ends.
        if (!dialog->isVisible())
            break;
    }
}

// Every limited action is hidden first, so the later check proves that logging in as 000 made all
// 24 visible again. The check does not rely on their starting state.
void TestLogin::systemOperatorOnNewDatabase()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFrmMain main(db.ConfigPath());
    for (const TLimitAction &a : main.LimitActions())
        a.action->setVisible(false);
    OnNextModal([](QWidget *m) {
        auto *dialog = qobject_cast<TfrmOperLogin *>(m);
        QVERIFY(dialog);
        // Opened with the focus on 确定; Enter on it logs in with the empty password.
        QCOMPARE(dialog->focusWidget(), dialog->btnOk);
        dialog->edtOperCode->setText(QStringLiteral("000"));
        dialog->edtOperCodeExit();
        dialog->btnOk->setFocus();
        QTest::keyClick(dialog->btnOk, Qt::Key_Return);
    });
    // false selects start-up mode. RunLogin returns true only when someone is logged in.
    QVERIFY(RunLogin(false, &main, main.LimitActions()));
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(CurrentOperatorCode, QStringLiteral("000"));
    QCOMPARE(CurrentOperatorName, QStringLiteral("系统管理员"));
    QCOMPARE(main.LimitActions().size(), 24);
    for (const TLimitAction &a : main.LimitActions())
        QVERIFY2(a.action->isVisible(), qPrintable(a.code));
    // The code of the operator who logged in is kept in the configuration file. dialogLayout shows
    // that this value is what fills the number box the next time the dialog opens.
    QCOMPARE(TIniFile(db.ConfigPath()).ReadString(QStringLiteral("config"), QStringLiteral("CurOperCode")), QStringLiteral("000"));
}

// Each password in a row is typed and confirmed once. attempts is the dialog's own count of failed
// tries, and messages lists every box shown, in order.
void TestLogin::passwordAttempts_data()
{
    QTest::addColumn<bool>("changeMode");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("attempts");
    const QString retry = QStringLiteral("用户名或密码不正确，请重新输入！");
    QTest::newRow("right at once") << false << QStringList{"Secret 密"} << true << QStringList{} << 0;
    // Passwords are compared exactly. A different letter case fails, and so does the trailing
    // blank in the next row. Each such try costs one attempt and shows one retry message.
    QTest::newRow("letter case counts") << false << QStringList{"secret 密", "Secret 密"} << true << QStringList{retry} << 1;
    QTest::newRow("trailing blank counts") << false << QStringList{"Secret 密 ", "Secret 密"} << true << QStringList{retry} << 1;
    QTest::newRow("right on the fourth") << false << QStringList{"a", "b", "c", "Secret 密"} << true
                                         << QStringList{retry, retry, retry} << 3;
    // The fourth failure shows a different message instead of the retry one and ends the dialog.
    // In start-up mode it also asks the program to end; in change mode, the next row, it only
    // reports the failed change.
    QTest::newRow("fourth wrong ends the start-up") << false << QStringList{"a", "b", "c", "d"} << false
                                                    << QStringList{retry, retry, retry, "非法操作员!"} << 4;
    QTest::newRow("fourth wrong ends the change") << true << QStringList{"a", "b", "c", "d"} << false
                                                  << QStringList{retry, retry, retry, "更换操作员失败!"} << 4;
}

void TestLogin::passwordAttempts()
{
    QFETCH(bool, changeMode);
    QFETCH(QStringList, passwords);
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, messages);
    QFETCH(int, attempts);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    addOperator(db, QStringLiteral("007"), QStringLiteral("王小明"), QStringLiteral("Secret 密"), QString());
    TMsgScript msgs;
    bool terminate = false;
    int counted = -1;
    OnNextModal([&](QWidget *m) {
        typeAndPress(m, QStringLiteral("007"), passwords);
        auto *dialog = qobject_cast<TfrmOperLogin *>(m);
        // Read before the dialog is cancelled, while it still holds the outcome of the presses.
        terminate = dialog->TerminateRequested();
        counted = dialog->FailedAttempts();
        // Cancel only if the scripted passwords left the dialog open, so that RunLogin can return.
        if (dialog->isVisible())
            dialog->btnCancelClick();
    });
    QCOMPARE(RunLogin(changeMode, nullptr, {}), loggedIn);
    QCOMPARE(msgs.Texts(), messages);
    QCOMPARE(counted, attempts);
    // A failed login leaves the operator code at 000, the value it holds before this test logs
    // anyone in.
    QCOMPARE(CurrentOperatorCode, loggedIn ? QStringLiteral("007") : QStringLiteral("000"));
    // Only a failed start-up asks the program to end; a failed change does not.
    QCOMPARE(terminate, !loggedIn && !changeMode);
    // Kind 3 marks the message for the final, fourth failure. The refusals in
    // refusedWithoutCountingAnAttempt use kind 0.
    if (!loggedIn)
        QCOMPARE(msgs.Last().kind, 3);
}

// Each row is a code that is refused before any password is checked. The code is not trimmed: "
// 007" is unknown, while a code made only of blanks counts as empty. An apostrophe is just looked
// up as an unknown code.
void TestLogin::refusedWithoutCountingAnAttempt_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty number") << "  " << "请选择用户！";
    QTest::newRow("unknown number") << "999" << "此操作员并不存在，请重新选择操作员！";
    QTest::newRow("leading blank") << " 007" << "此操作员并不存在，请重新选择操作员！";
    QTest::newRow("apostrophe") << "0'7" << "此操作员并不存在，请重新选择操作员！";
}

void TestLogin::refusedWithoutCountingAnAttempt()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    addOperator(db, QStringLiteral("007"), QStringLiteral("王小明"), QString(), QString());
    TMsgScript msgs;
    int attempts = -1;
    OnNextModal([&](QWidget *m) {
        auto *dialog = qobject_cast<TfrmOperLogin *>(m);
        dialog->edtOperCode->setText(code);
        // Five presses give five messages, yet FailedAttempts stays 0. A refused code therefore
        // never moves the operator toward the fourth-failure limit.
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        attempts = dialog->FailedAttempts();
        // After each refusal the focus goes back to the number box, ready for a new code.
        QCOMPARE(dialog->focusWidget(), dialog->edtOperCode);
        // Then a valid code with the stored empty password logs in. Because RunLogin returns true,
        // this press adds no sixth message.
        dialog->edtOperCode->setText(QStringLiteral("007"));
        dialog->edtOperCodeExit();
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    QVERIFY(RunLogin(false, nullptr, {}));
    QCOMPARE(attempts, 0);
    QCOMPARE(msgs.Count(), 5);
    QCOMPARE(msgs.Last().text, message);
    QCOMPARE(msgs.Last().kind, 0);
}

// Esc is tried only at start-up. Both ways of cancelling must behave alike.
void TestLogin::cancel_data()
{
    QTest::addColumn<bool>("changeMode");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("start-up, 取消") << false << false;
    QTest::newRow("start-up, Esc") << false << true;
    QTest::newRow("change, 取消") << true << false;
}

void TestLogin::cancel()
{
    QFETCH(bool, changeMode);
    QFETCH(bool, byEscape);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    bool terminate = false;
    OnNextModal([&](QWidget *m) {
        auto *dialog = qobject_cast<TfrmOperLogin *>(m);
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        terminate = dialog->TerminateRequested();
    });
    // Cancelling never logs anyone in and shows no message. Only at start-up does it ask the
    // program to end.
    QVERIFY(!RunLogin(changeMode, nullptr, {}));
    QCOMPARE(terminate, !changeMode);
    QCOMPARE(msgs.Count(), 0);
}

// Role 05 is granted limit 301 alone. After changing to operator 005, only the action with code
// 301 should stay visible. Changing back to 000 must then show everything again, including the
// items hidden in between.
void TestLogin::restrictedRoleAndBackToSystem()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QVERIFY(db.Exec(QStringLiteral("insert into PartList (F_Code, F_Name, F_Flag) values ('05', '只读', true)")));
    QVERIFY(db.Exec(QStringLiteral("insert into PartLimit (F_PartCode, F_LmtCode) values ('05', '301')")));
    addOperator(db, QStringLiteral("005"), QStringLiteral("李四"), QString(), QStringLiteral("05"));
    TMsgScript msgs;
    TFrmMain main(db.ConfigPath());
    main.show();

    OnNextModal([](QWidget *m) { typeAndPress(m, QStringLiteral("005"), {QString()}); });
    QVERIFY(RunLogin(true, &main, main.LimitActions()));
    QCOMPARE(CurrentRoleCode, QStringLiteral("05"));
    for (const TLimitAction &a : main.LimitActions())
        QCOMPARE(a.action->isVisible(), a.code == QLatin1String("301"));
    // Hidden together in the navigation bar and on the tool bar; unrestricted commands stay.
    const QList<QToolButton *> hrItems = main.RzGroupBar1->Items(0);
    QVERIFY(!hrItems.at(0)->isHidden());   // 员工档案资料
    QVERIFY(hrItems.at(1)->isHidden());    // 员工列表
    // The tool bar updates its buttons' visibility only after it lays itself out again. Without
    // pending events being processed, the visibility checks below would see the old state.
    QCoreApplication::processEvents();   // the tool bar lays itself out again
    QVERIFY(!main.ToolButton3->isVisible());
    QVERIFY(main.ToolButton1->isVisible() && main.ToolButton6->isVisible() && main.ToolButton4->isVisible());
    QVERIFY(main.Action17->isVisible());
    QVERIFY(main.actCalculator->isVisible());

    OnNextModal([](QWidget *m) { typeAndPress(m, QStringLiteral("000"), {QString()}); });
    QVERIFY(RunLogin(true, &main, main.LimitActions()));
    for (const TLimitAction &a : main.LimitActions())
        QVERIFY2(a.action->isVisible(), qPrintable(a.code));
    QVERIFY(main.Action52->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(main.ToolButton3->isVisible());
    // hrItems still points at the same buttons, now shown again, so a change of operator reuses
    // the navigation items rather than rebuilding them.
    QVERIFY(!hrItems.at(1)->isHidden());
}

// Operator 005 logs in at start-up with role 05, whose only limit is 401. A later change to 000
// then fails four times. The operator, the role, the action visibility and the stored CurOperCode
// must all still be those of 005.
void TestLogin::failedChangeKeepsPreviousOperator()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QVERIFY(db.Exec(QStringLiteral("insert into PartLimit (F_PartCode, F_LmtCode) values ('05', '401')")));
    addOperator(db, QStringLiteral("005"), QStringLiteral("李四"), QStringLiteral("pw"), QStringLiteral("05"));
    TMsgScript msgs;
    TFrmMain main(db.ConfigPath());
    OnNextModal([](QWidget *m) { typeAndPress(m, QStringLiteral("005"), {QStringLiteral("pw")}); });
    QVERIFY(RunLogin(false, &main, main.LimitActions()));
    OnNextModal([](QWidget *m) {
        typeAndPress(m, QStringLiteral("000"), {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")});
    });
    QVERIFY(!RunLogin(true, &main, main.LimitActions()));
    QCOMPARE(msgs.Last().text, QStringLiteral("更换操作员失败!"));
    QCOMPARE(CurrentOperatorCode, QStringLiteral("005"));
    QCOMPARE(CurrentRoleCode, QStringLiteral("05"));
    QVERIFY(main.Action41->isVisible());
    QVERIFY(!main.Action31->isVisible());
    QCOMPARE(TIniFile(db.ConfigPath()).ReadString(QStringLiteral("Config"), QStringLiteral("CurOperCode")), QStringLiteral("005"));
}

void TestLogin::dialogLayout()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // Set before the dialog is built, so it opens with 000 already in the number box and that
    // operator's name looked up.
    ConfigIni->WriteString(QStringLiteral("Config"), QStringLiteral("CurOperCode"), QStringLiteral("000"));
    TfrmOperLogin dialog;
    dialog.show();
    // Focus and key clicks only reach the widgets of an active window. The tab-order checks below
    // depend on both waits.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("登录窗口"));
    QCOMPARE(dialog.edtOperCode->text(), QStringLiteral("000"));
    QCOMPARE(dialog.edtOperName->text(), QStringLiteral("系统管理员"));
    QVERIFY(dialog.edtOperName->isReadOnly());
    QCOMPARE(dialog.edtPassWord->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.edtOperCode->accessibleName(), QStringLiteral("编号"));
    QCOMPARE(dialog.edtPassWord->accessibleName(), QStringLiteral("密码"));
    // Tab order: 确定, 取消, 密码, 编号, 姓名.
    QCOMPARE(dialog.focusWidget(), dialog.btnOk);
    // The list ends with btnOk, so the last Tab shows that focus wraps around to where it started.
    const QList<QWidget *> expected = {dialog.btnCancel, dialog.edtPassWord, dialog.edtOperCode, dialog.edtOperName,
                                       dialog.btnOk};
    for (QWidget *w : expected) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), w);
    }
    // Enter in an edit moves on like Tab and does not log in.
    dialog.edtPassWord->setFocus();
    // Return in the password box moves on to the number box, the next widget in the tab order, and
    // the dialog stays open.
    QTest::keyClick(dialog.edtPassWord, Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), dialog.edtOperCode);
    QVERIFY(dialog.isVisible());
    // Leaving the number box looks the name up again.
    dialog.edtOperCode->setText(QStringLiteral("nobody"));
    // Tab leaves the box and triggers the name lookup. An unknown code clears the name.
    QTest::keyClick(dialog.edtOperCode, Qt::Key_Tab);
    QCOMPARE(dialog.edtOperName->text(), QString());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
