// Password change, operator and role administration, and the audit trail they leave.
#include "FaultSeam.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "rules/OperatorRules.h"
#include "security/FrmAuditLog.h"
#include "security/FrmLimitGl.h"
#include "security/FrmModPass.h"
#include "security/FrmOperGl.h"
#include "security/Password.h"
#include "storage/Clock.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/PreviewHandler.h"
#include "widgets/ReportEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSqlQuery>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

// init gives every test function a fresh database and resets the current operator to the system
// operator 000 with no role. cleanup releases the clock and the database. The helpers set up
// operators and roles through the same rule functions the windows use, so any audit entries those
// functions write are present too. Windows and editors are driven by calling their click handlers
// directly or by scripting their modal loop through OnNextModal.
class TestOperators : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changePassword_data();
    void changePassword();
    void operatorWindowLists();
    void systemOperatorCannotBeEdited();
    void newOperatorThenModify();
    void operatorChecks_data();
    void operatorChecks();
    void roleWithPermissions();
    void roleNameUnique_data();
    void roleNameUnique();
    void deleteRoleNamesHolders();
    void deleteButtonOnlyForSystemOperator();
    void failedSaveKeepsInput();
    void writesAllOrNothing_data();
    void writesAllOrNothing();
    void trailOfOperatorEdit();
    void auditWindowAccess_data();
    void auditWindowAccess();
    void auditWindowFilters();

private:
    // Created in init and destroyed in cleanup, so each test function starts with an empty
    // database.
    std::unique_ptr<TTestDb> m_db;
    QString storedPassword(const QString &code);
    void addOperator(const QString &code, const QString &name, const QString &password, const QString &role);
    void addRole(const QString &code, const QString &name, const QStringList &limits, bool disabled = false);
    static QTreeWidgetItem *row(QTreeWidget *list, const QString &code);
};

void TestOperators::init()
{
    m_db = std::make_unique<TTestDb>();
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Tests change these globals, for example changePassword switches to 007. Resetting them here
    // stops one test's operator from leaking into the next.
    CurrentOperatorCode = QStringLiteral("000");
    CurrentOperatorName = QStringLiteral("系统管理员");
    CurrentRoleCode.clear();
}

void TestOperators::cleanup()
{
    // A null date-time clears any time a test pinned. Without it, tests that run later would see
    // the pinned clock.
    PinClock(QDateTime());
    m_db.reset();
}

QString TestOperators::storedPassword(const QString &code)
{
    // The scrambled column is decoded, so tests compare plain passwords. The code is pasted into
    // the SQL with arg and is never quoted, so only codes without apostrophes are passed here.
    return DecodePassword(m_db->Scalar(QStringLiteral("select F_PassWord from OperList where F_Code = '%1'").arg(code)).toString());
}

void TestOperators::addOperator(const QString &code, const QString &name, const QString &password, const QString &role)
{
    TOperatorRow r;
    r.code = code;
    r.name = name;
    r.scrambledPassword = EncodePassword(password);
    r.partCode = role;
    // An id of 0 saves a new row. writesAllOrNothing passes an existing F_ID instead, to change
    // that row.
    SaveOperator(m_db->Dm().adoCnn, r, 0);
}

void TestOperators::addRole(const QString &code, const QString &name, const QStringList &limits, bool disabled)
{
    TRoleRow r;
    r.code = code;
    r.name = name;
    // The role's flag column takes the disabled argument.
    r.flag = disabled;
    r.limitCodes = limits;
    SaveRole(m_db->Dm().adoCnn, r, 0);
}

QTreeWidgetItem *TestOperators::row(QTreeWidget *list, const QString &code)
{
    // Matches on column 1, the operator or role code. Returns nullptr when no row has that code,
    // which deleteRoleNamesHolders uses to show that a row has gone.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == code)
            return list->topLevelItem(i);
    return nullptr;
}

// kind is the type of message box. A wrong old password is reported with kind 2 and the other
// outcomes with kind 0. storedAfter is the plain password read back from operator 007.
void TestOperators::changePassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("oldPass");
    QTest::addColumn<QString>("newPass");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("empty old password of a new database") << "" << "" << "新Pass" << "新Pass" << "更改口令成功！" << 0 << "新Pass";
    // The old password is compared with its letter case, so "ABC" does not match "abc".
    QTest::newRow("wrong old password") << "abc" << "ABC" << "x" << "x" << "旧口令输入错误，不能更改！" << 2 << "abc";
    QTest::newRow("confirmation differs") << "abc" << "abc" << "x1" << "x2" << "新口令错误，不能更改！" << 0 << "abc";
    // The new password " x " and its confirmation "x" are accepted as matching, yet " x " is
    // stored with its blanks. Blanks are thus ignored when the two are compared, but kept in the
    // stored password.
    QTest::newRow("blanks around are kept") << "abc" << "abc" << " x " << "x" << "更改口令成功！" << 0 << " x ";
    QTest::newRow("empty new password") << "abc" << "abc" << "" << "" << "更改口令成功！" << 0 << "";
    QTest::newRow("apostrophe") << "O'Neil" << "O'Neil" << "it's" << "it's" << "更改口令成功！" << 0 << "it's";
}

void TestOperators::changePassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, oldPass);
    QFETCH(QString, newPass);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(QString, storedAfter);
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), stored, QString());
    // A second operator with the same password shows that only the current operator's row, 007's,
    // is changed.
    addOperator(QStringLiteral("008"), QStringLiteral("李四"), stored, QString());
    CurrentOperatorCode = QStringLiteral("007");
    TMsgScript msgs;
    TfrmModPass dialog;
    bool closed = false;
    OnNextModal([&](QWidget *m) {
        auto *d = qobject_cast<TfrmModPass *>(m);
        QCOMPARE(d->edtOperName->text(), QStringLiteral("王小明"));
        QVERIFY(d->edtOperName->isReadOnly());
        QCOMPARE(d->focusWidget(), d->edtOldPass);
        d->edtOldPass->setText(oldPass);
        d->edtNewPass->setText(newPass);
        d->edtAdjustPass->setText(confirm);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        closed = !d->isVisible();
    });
    // The dialog closes after the one press in every row, even when the change is refused, and
    // exec still returns Accepted.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(closed);
    QCOMPARE(msgs.Texts(), QStringList{message});
    QCOMPARE(msgs.Last().kind, kind);
    QCOMPARE(storedPassword(QStringLiteral("007")), storedAfter);
    QCOMPARE(storedPassword(QStringLiteral("008")), stored);
}

void TestOperators::operatorWindowLists()
{
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), {QStringLiteral("301")});
    addRole(QStringLiteral("02"), QStringLiteral("停用角色"), {}, true);
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), QString(), QStringLiteral("01"));
    TFrmOperGl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("操作员管理"));
    // The page number starts at 1 for the first tab. It is 2 once the role tab is selected below.
    QCOMPARE(window.PageNumber(), 1);
    // The two rows are the system operator 000 and 007. Column 0 holds the running row number, so
    // 007 shows "2", column 2 the name and column 3 the role code.
    QCOMPARE(window.lvOperList->topLevelItemCount(), 2);
    QTreeWidgetItem *item = row(window.lvOperList, QStringLiteral("007"));
    QVERIFY(item);
    QCOMPARE(item->text(0), QStringLiteral("2"));
    QCOMPARE(item->text(2), QStringLiteral("王小明"));
    QCOMPARE(item->text(3), QStringLiteral("01"));
    // The disabled role 02 is listed alongside role 01, unlike the role choice in the operator
    // editor, which leaves it out.
    QCOMPARE(window.lvPartList->topLevelItemCount(), 2);
    QCOMPARE(row(window.lvPartList, QStringLiteral("02"))->text(2), QStringLiteral("停用角色"));
    window.PageControl1->setCurrentIndex(1);
    QCOMPARE(window.PageNumber(), 2);
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestOperators::systemOperatorCannotBeEdited()
{
    TMsgScript msgs;
    TFrmOperGl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With no row selected, modify only warns with kind 3. Every refusal for the system operator
    // that follows uses kind 2.
    window.BitBtn2Click();
    QCOMPARE(msgs.Last().text, QStringLiteral("请选择要修改的行！"));
    QCOMPARE(msgs.Last().kind, 3);
    QTreeWidgetItem *system = row(window.lvOperList, QStringLiteral("000"));
    window.lvOperList->setCurrentItem(system);
    window.BitBtn2Click();
    // Modify, double-click and delete are each refused for 000. Its row is still there afterwards.
    window.lvDblClick(system);
    window.BitBtn3Click();
    QCOMPARE(msgs.Texts().mid(1), (QStringList{QStringLiteral("此用户为系统专用用户，不能被编辑！"),
                                                QStringLiteral("此用户为系统专用用户，不能被编辑！"),
                                                QStringLiteral("此用户为系统专用用户，不能被删除！")}));
    QCOMPARE(msgs.Last().kind, 2);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from OperList where F_Code = '000'")).toInt(), 1);
}

// The disabled role 02 is not offered in the role box. The role is chosen by its name, and the
// editor stays open and empty after a save so another operator can be entered.
void TestOperators::newOperatorThenModify()
{
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), {QStringLiteral("301")});
    addRole(QStringLiteral("02"), QStringLiteral("停用角色"), {}, true);
    TMsgScript msgs;
    TFrmOperGl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList offered;
    int listedAfterSave = -1;
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QStringLiteral("用户权限"));
        QVERIFY(!e->PageControl1->isTabVisible(1) && !e->PageControl1->isTabVisible(2));
        QCOMPARE(e->CheckBox1->text(), QStringLiteral("用户禁用"));
        for (int i = 0; i < e->cbbPart->count(); ++i)
            offered << e->cbbPart->itemText(i);
        // Typed with surrounding blanks: code and name are stored trimmed, as "009" and "O'Neil",
        // while the password keeps them and is stored as " pw ".
        e->edtCode->setText(QStringLiteral(" 009 "));
        e->edtName->setText(QStringLiteral(" O'Neil "));
        e->edtPassWord->setText(QStringLiteral(" pw "));
        e->cbbPart->setEditText(QStringLiteral("人事专员"));
        e->Mem1->setPlainText(QStringLiteral("备注"));
        QVERIFY(e->BitBtn1Click());
        // Stays open and empty for the next operator.
        QVERIFY(e->isVisible());
        QCOMPARE(e->edtCode->text(), QString());
        // Read while the editor is still open: the window's list already holds the new operator,
        // 000 plus 009.
        listedAfterSave = window.lvOperList->topLevelItemCount();
        e->reject();
    });
    window.BitBtn1Click();
    QCOMPARE(offered, QStringList{QStringLiteral("人事专员")});
    QCOMPARE(listedAfterSave, 2);
    QCOMPARE(m_db->Scalar(QStringLiteral("select F_Name from OperList where F_Code = '009'")).toString(), QStringLiteral("O'Neil"));
    QCOMPARE(m_db->Scalar(QStringLiteral("select F_PartCode from OperList where F_Code = '009'")).toString(), QStringLiteral("01"));
    QCOMPARE(storedPassword(QStringLiteral("009")), QStringLiteral(" pw "));

    // Modify without touching the password: it still logs in; the code box is locked.
    window.lvOperList->setCurrentItem(row(window.lvOperList, QStringLiteral("009")));
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        QCOMPARE(e->edtCode->text(), QStringLiteral("009"));
        // When modifying, the code box is disabled, so an operator's code cannot be changed.
        QVERIFY(!e->edtCode->isEnabled());
        QCOMPARE(e->cbbPart->currentText(), QStringLiteral("人事专员"));
        e->edtName->setText(QStringLiteral("王五"));
        e->CheckBox1->setChecked(true);
        QVERIFY(e->BitBtn1Click());
    });
    window.BitBtn2Click();
    // The password box was left alone during the modify, and the stored password is unchanged.
    QCOMPARE(storedPassword(QStringLiteral("009")), QStringLiteral(" pw "));
    QCOMPARE(row(window.lvOperList, QStringLiteral("009"))->text(2), QStringLiteral("王五"));
    // Ticking CheckBox1 (用户禁用) sets F_Flag in the operator's row.
    QVERIFY(m_db->Scalar(QStringLiteral("select F_Flag from OperList where F_Code = '009'")).toBool());
    QCOMPARE(msgs.Count(), 0);
}

void TestOperators::operatorChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedRole");
    // The code is trimmed before the empty check, so three blanks count as empty. A code is
    // rejected as a duplicate even when it belongs to the system operator.
    QTest::newRow("empty code") << "   " << "" << "操作员编号不能为空！" << "";
    QTest::newRow("code taken") << "007" << "" << "操作员编号重复!" << "";
    QTest::newRow("code taken by the system operator") << "000" << "" << "操作员编号重复!" << "";
    // A role text that names no role is no error: the operator is saved with an empty role code.
    // The next row shows that a role name with an apostrophe is found and resolves to 03.
    QTest::newRow("role text names no role") << "010" << "没有这个角色" << "" << "";
    QTest::newRow("role name with apostrophe") << "010" << "Bob's" << "" << "03";
}

void TestOperators::operatorChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, role);
    QFETCH(QString, message);
    QFETCH(QString, storedRole);
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), QString(), QString());
    addRole(QStringLiteral("03"), QStringLiteral("Bob's"), {});
    TMsgScript msgs;
    TFrmLimitGl editor;
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        e->edtCode->setText(code);
        e->cbbPart->setEditText(role);
        QCOMPARE(e->BitBtn1Click(), message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(e->focusWidget(), e->edtCode);
        e->reject();
    });
    // Each scripted editor ends with reject, so EditOperator returns an empty string even after a
    // successful save.
    QCOMPARE(editor.EditOperator(QString(), false), QString());
    QCOMPARE(msgs.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty())
        QCOMPARE(m_db->Scalar(QStringLiteral("select F_PartCode from OperList where F_Code = '%1'").arg(code.trimmed())).toString(),
                 storedRole);
    else
        QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from OperList")).toInt(), 2);
}

// The role page of the same editor uses another title, hides the operator tab and labels its check
// box for roles. Its permission list holds 24 entries in a fixed order.
void TestOperators::roleWithPermissions()
{
    TMsgScript msgs;
    TFrmOperGl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PageControl1->setCurrentIndex(1);
    QStringList items;
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        QCOMPARE(e->windowTitle(), QStringLiteral("角色权限"));
        QVERIFY(!e->PageControl1->isTabVisible(0));
        QCOMPARE(e->CheckBox1->text(), QStringLiteral("角色禁用"));
        for (int i = 0; i < e->clbPartLimit->count(); ++i)
            items << e->clbPartLimit->item(i)->text();
        e->edtPartCode->setText(QStringLiteral("05"));
        e->edtPartName->setText(QStringLiteral("薪资专员"));
        // Button1 then Button2 leaves every permission unticked, since Button2 alone clears them
        // in the modify step below. Only the two items ticked next are saved.
        QTest::mouseClick(e->Button1, Qt::LeftButton);
        QTest::mouseClick(e->Button2, Qt::LeftButton);
        // List positions map to permission codes: index 1 is 102 and index 23 is 502, as the query
        // below confirms.
        e->clbPartLimit->item(1)->setCheckState(Qt::Checked);    // 102
        e->clbPartLimit->item(23)->setCheckState(Qt::Checked);   // 502
        QVERIFY(e->BitBtn1Click());
        QVERIFY(e->isVisible());
        QCOMPARE(e->edtPartCode->text(), QString());
        QCOMPARE(e->clbPartLimit->item(1)->checkState(), Qt::Unchecked);
        e->reject();
    });
    window.BitBtn1Click();
    QCOMPARE(items.size(), 24);
    QCOMPARE(items.first(), QStringLiteral("公司信息"));
    QCOMPARE(items.last(), QStringLiteral("合同分析报表"));
    // Exactly the two ticked codes were stored for role 05, and no other.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartLimit where F_PartCode = '05' and F_LmtCode in ('102', '502')")).toInt(), 2);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartLimit where F_PartCode = '05'")).toInt(), 2);
    QVERIFY(row(window.lvPartList, QStringLiteral("05")));

    // Modified with nothing ticked: no permissions left.
    window.lvPartList->setCurrentItem(row(window.lvPartList, QStringLiteral("05")));
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        QVERIFY(!e->edtPartCode->isEnabled());
        QCOMPARE(e->clbPartLimit->item(1)->checkState(), Qt::Checked);
        QCOMPARE(e->clbPartLimit->item(0)->checkState(), Qt::Unchecked);
        // The stored permissions come back ticked. Clearing them all and saving deletes every
        // PartLimit row of the role.
        QTest::mouseClick(e->Button2, Qt::LeftButton);
        QVERIFY(e->BitBtn1Click());
    });
    window.BitBtn2Click();
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartLimit where F_PartCode = '05'")).toInt(), 0);
    QCOMPARE(msgs.Count(), 0);
}

// Names are trimmed before the duplicate check, so " 人事专员 " clashes with 人事专员. The comparison
// keeps letter case: "Hr" is allowed beside "HR". A role may keep its own name when modified, but
// not take another role's.
void TestOperators::roleNameUnique_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString taken = QStringLiteral("角色名称“人事专员”已被其他角色使用，请换一个名称！");
    QTest::newRow("new role, name taken") << false << "09" << "人事专员" << taken;
    QTest::newRow("new role, name taken, blanks") << false << "09" << " 人事专员 " << taken;
    QTest::newRow("new role, empty name") << false << "09" << "  " << "角色名称不能为空！";
    QTest::newRow("new role, code taken") << false << "01" << "别的" << "角色编号重复!";
    QTest::newRow("new role, empty code") << false << "" << "别的" << "角色编号不能为空！";
    QTest::newRow("modify, another role's name") << true << "02" << "人事专员" << taken;
    QTest::newRow("modify, its own name") << true << "02" << "培训专员" << "";
    QTest::newRow("new role, name of other letter case") << false << "09" << "Hr" << "";
}

void TestOperators::roleNameUnique()
{
    QFETCH(bool, modify);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), {});
    addRole(QStringLiteral("02"), QStringLiteral("培训专员"), {});
    addRole(QStringLiteral("03"), QStringLiteral("HR"), {});
    TMsgScript msgs;
    TFrmLimitGl editor;
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        // In modify mode the editor is loaded from the given code, so only a new role has its code
        // typed.
        if (!modify)
            e->edtPartCode->setText(code);
        e->edtPartName->setText(name);
        QCOMPARE(e->BitBtn1Click(), message.isEmpty());
        // A successful save of a modified role may already have closed the editor.
        if (e->isVisible())
            e->reject();
    });
    editor.EditRole(modify ? code : QString(), modify);
    QCOMPARE(msgs.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Whatever the row, only one role ever carries the name 人事专员.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartList where F_Name = '人事专员'")).toInt(), 1);
}

void TestOperators::deleteRoleNamesHolders()
{
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), {QStringLiteral("301"), QStringLiteral("302")});
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), QString(), QStringLiteral("01"));
    addOperator(QStringLiteral("008"), QStringLiteral("李四"), QString(), QStringLiteral("01"));
    TMsgScript msgs;
    TFrmOperGl window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PageControl1->setCurrentIndex(1);
    window.lvPartList->setCurrentItem(row(window.lvPartList, QStringLiteral("01")));
    // The next question is answered with Cancel, so the first delete leaves the role in place.
    msgs.AnswerCancel();
    window.BitBtn3Click();
    QCOMPARE(msgs.Last().kind, 1);
    // The question is kind 1 and counts how many operators still hold the role.
    QCOMPARE(msgs.Last().text, QStringLiteral("真的要删除当前角色人事专员吗？\n仍有 2 个操作员使用此角色，删除后他们仍保留角色编号“01”，但没有任何权限。"));
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartList")).toInt(), 1);
    // Asked again without a scripted Cancel, the role is now deleted. Its PartLimit rows go with
    // it, but the two operators keep role code 01.
    window.BitBtn3Click();
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartList")).toInt(), 0);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartLimit where F_PartCode = '01'")).toInt(), 0);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from OperList where F_PartCode = '01'")).toInt(), 2);
    QCOMPARE(window.lvPartList->topLevelItemCount(), 0);

    // An operator: asked by name, then gone.
    window.PageControl1->setCurrentIndex(0);
    window.lvOperList->setCurrentItem(row(window.lvOperList, QStringLiteral("008")));
    window.BitBtn3Click();
    // Deleting an operator asks by the operator's name and removes both the list row and the table
    // row.
    QCOMPARE(msgs.Last().text, QStringLiteral("真的要删除当前用户李四吗？"));
    QVERIFY(!row(window.lvOperList, QStringLiteral("008")));
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from OperList where F_Code = '008'")).toInt(), 0);
}

void TestOperators::deleteButtonOnlyForSystemOperator()
{
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), QString(), QString());
    for (const QString &code : {QStringLiteral("000"), QStringLiteral("007")}) {
        CurrentOperatorCode = code;
        // A new window is built on each pass, so each reads the current operator set just before
        // it. Only 000 sees the delete button.
        TFrmOperGl window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.BitBtn3->isVisible(), code == QLatin1String("000"));
    }
}

// The editor holds on to the role code, name and ticked permission after a failed save, so the
// same click saves them once the fault is gone. The single failure message and the single stored
// permission show that the failed attempt kept nothing.
void TestOperators::failedSaveKeepsInput()
{
    TMsgScript msgs;
    TFrmLimitGl editor;
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        e->edtPartCode->setText(QStringLiteral("07"));
        e->edtPartName->setText(QStringLiteral("考勤员"));
        // Item 3 stands for permission 104, as the final query shows.
        e->clbPartLimit->item(3)->setCheckState(Qt::Checked);
        // The permission insert fails: nothing of the role is kept, the input stays.
        m_db->Dm().adoCnn.FailStatement(3);
        QVERIFY(!e->BitBtn1Click());
        QCOMPARE(e->edtPartName->text(), QStringLiteral("考勤员"));
        QCOMPARE(e->clbPartLimit->item(3)->checkState(), Qt::Checked);
        QVERIFY(e->BitBtn1Click());
        e->reject();
    });
    editor.EditRole(QString(), false);
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("保存失败，请检测数据库连接！")});
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from PartList where F_Code = '07'")).toInt(), 1);
    QCOMPARE(m_db->Scalar(QStringLiteral("select F_LmtCode from PartLimit where F_PartCode = '07'")).toString(), QStringLiteral("104"));
}

// Each row selects one write from the switch below: 0 a new role, 1 a changed role, 2 a deleted
// role, 3 a changed operator, 4 a deleted operator, 5 a changed password.
void TestOperators::writesAllOrNothing_data()
{
    QTest::addColumn<int>("write");
    QTest::newRow("new role with permissions") << 0;
    QTest::newRow("modified role") << 1;
    QTest::newRow("role deleted") << 2;
    QTest::newRow("operator modified") << 3;
    QTest::newRow("operator deleted") << 4;
    QTest::newRow("password changed") << 5;
}

void TestOperators::writesAllOrNothing()
{
    QFETCH(int, write);
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), {QStringLiteral("301"), QStringLiteral("302")});
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), QStringLiteral("pw"), QStringLiteral("01"));
    TConnection &cnn = m_db->Dm().adoCnn;
    const int roleId = m_db->Scalar(QStringLiteral("select F_ID from PartList where F_Code = '01'")).toInt();
    const int operId = m_db->Scalar(QStringLiteral("select F_ID from OperList where F_Code = '007'")).toInt();
    bool failed = false;
    // RunUnderEveryFault runs the write repeatedly on cnn and is also given the raw database
    // connection. Any failures it reports end up in run.failures, and the number of statements it
    // saw in run.statements. The first lambda does the write and records whether a TDbError came
    // out of it; the second reports that result.
    const TFaultRun run = RunUnderEveryFault(
        cnn, m_db->Raw(),
        [&] {
            // Reset on every run, so a failure from an earlier run cannot be reported again.
            failed = false;
            try {
                switch (write) {
                case 0: SaveRole(cnn, {QStringLiteral("02"), QStringLiteral("新角色"), QString(), false, {"101", "102", "103"}}, 0); break;
                case 1: SaveRole(cnn, {QStringLiteral("01"), QStringLiteral("改名"), QStringLiteral("x"), true, {"401"}}, roleId); break;
                case 2: DeleteRole(cnn, QStringLiteral("01")); break;
                case 3: {
                    TOperatorRow r{QStringLiteral("007"), QStringLiteral("王五"), EncodePassword(QStringLiteral("pw")), QString(), QString(), true, false};
                    SaveOperator(cnn, r, operId);
                    break;
                }
                case 4: DeleteOperator(cnn, QStringLiteral("007")); break;
                case 5: ChangeOperatorPassword(cnn, operId, EncodePassword(QStringLiteral("new"))); break;
                }
            } catch (const TDbError &) {
                failed = true;
            }
        },
        [&] { return failed; });
    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));
    // Each of these writes takes at least two statements.
    QVERIFY(run.statements >= 2);
    // The write that ran through left its trail.
    QVERIFY(m_db->Scalar(QStringLiteral("select count(*) from AuditLog")).toInt() >= 3);
}

// The clock is pinned, so the entry's time can be compared exactly. Only the name and the role
// change, so the entry must not mention the password. The second half checks every entry in the
// trail for the plain or scrambled password.
void TestOperators::trailOfOperatorEdit()
{
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), {});
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), QStringLiteral("secret"), QString());
    PinClock(QDateTime(QDate(2024, 5, 6), QTime(9, 30, 0)));
    CurrentOperatorName = QStringLiteral("系统管理员");
    TFrmLimitGl editor;
    OnNextModal([&](QWidget *m) {
        auto *e = qobject_cast<TFrmLimitGl *>(m);
        e->edtName->setText(QStringLiteral("王大明"));
        e->cbbPart->setEditText(QStringLiteral("人事专员"));
        QVERIFY(e->BitBtn1Click());
    });
    // In modify mode a successful save closes the editor, and the operator's code is returned.
    QCOMPARE(editor.EditOperator(QStringLiteral("007"), true), QStringLiteral("007"));
    QSqlQuery q(m_db->Raw());
    // Sorting by F_ID descending puts the entry for this edit first.
    QVERIFY(q.exec(QStringLiteral("select F_OperCode, F_OperName, F_Table, F_Key, F_Action, F_Changes, F_Time from AuditLog "
                                  "order by F_ID desc")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("000"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("系统管理员"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("OperList"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("007"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("修改"));
    // F_Changes holds one line per changed column, as "column：old → new".
    const QStringList changes = q.value(5).toString().split(QLatin1Char('\n'));
    QVERIFY2(changes.contains(QStringLiteral("f_name：王小明 → 王大明")), qPrintable(changes.join(QLatin1Char('|'))));
    // An empty old value may be shown either as "(空)" or as nothing, so both forms are accepted.
    QVERIFY2(changes.contains(QStringLiteral("f_partcode：(空) → 01")) || changes.contains(QStringLiteral("f_partcode： → 01")),
             qPrintable(changes.join(QLatin1Char('|'))));
    QVERIFY(changes.filter(QStringLiteral("f_password")).isEmpty());
    QCOMPARE(q.value(6).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(9, 30, 0)));
    // No password, scrambled or plain, reaches the trail.
    QVERIFY(q.exec(QStringLiteral("select F_Changes from AuditLog")));
    const QString scrambled = m_db->Scalar(QStringLiteral("select F_PassWord from OperList where F_Code = '007'")).toString();
    while (q.next()) {
        const QString text = q.value(0).toString();
        QVERIFY(!text.contains(QStringLiteral("secret")) && !text.contains(scrambled));
        // If a password line appears at all, it must end in the masked form, never in the value.
        for (const QString &line : text.split(QLatin1Char('\n')).filter(QStringLiteral("f_password")))
            QVERIFY2(line.endsWith(QStringLiteral("→ ****** (已更改)")), qPrintable(line));
    }
}

// Permission 103 opens the audit window. The system operator opens it without any role.
void TestOperators::auditWindowAccess_data()
{
    QTest::addColumn<QString>("operatorCode");
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<bool>("mayOpen");
    QTest::newRow("system operator") << "000" << QStringList{} << true;
    QTest::newRow("role with 103") << "007" << QStringList{"103"} << true;
    QTest::newRow("role without 103") << "007" << QStringList{"101", "104"} << false;
}

void TestOperators::auditWindowAccess()
{
    QFETCH(QString, operatorCode);
    QFETCH(QStringList, limits);
    QFETCH(bool, mayOpen);
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), limits);
    addOperator(QStringLiteral("007"), QStringLiteral("王小明"), QString(), QStringLiteral("01"));
    CurrentOperatorCode = operatorCode;
    // The system operator has no role code, matching init.
    CurrentRoleCode = operatorCode == QLatin1String("000") ? QString() : QStringLiteral("01");
    TMsgScript msgs;
    bool opened = false;
    // A modal is expected only when the window may open. When it may not, Execute shows a single
    // refusal of kind 2 and no dialog.
    if (mayOpen)
        OnNextModal([&](QWidget *m) {
            opened = qobject_cast<TFrmAuditLog *>(m) != nullptr;
            qobject_cast<QDialog *>(m)->accept();
        });
    TFrmAuditLog::Execute(nullptr);
    QCOMPARE(opened, mayOpen);
    QCOMPARE(msgs.Count(), mayOpen ? 0 : 1);
    if (!mayOpen)
        QCOMPARE(msgs.Last().kind, 2);
}

// Three entries are written at pinned times: the role by 000 at 23:59:59 on 1 May, the new
// operator 008 by 007 at 08:00 on 3 May, and its deletion by 007 at midnight on 4 May. The filters
// are then checked against those times and operators.
void TestOperators::auditWindowFilters()
{
    PinClock(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)));
    addRole(QStringLiteral("01"), QStringLiteral("人事专员"), {});
    PinClock(QDateTime(QDate(2024, 5, 3), QTime(8, 0, 0)));
    CurrentOperatorCode = QStringLiteral("007");
    CurrentOperatorName = QStringLiteral("王小明");
    addOperator(QStringLiteral("008"), QStringLiteral("O'Neil"), QString(), QString());
    PinClock(QDateTime(QDate(2024, 5, 4), QTime(0, 0, 0)));
    DeleteOperator(m_db->Dm().adoCnn, QStringLiteral("008"));
    CurrentOperatorCode = QStringLiteral("000");

    TFrmAuditLog window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.QryTable->RecordCount(), 3);
    QCOMPARE(window.lblCount->text(), QStringLiteral("记录数：3"));
    // Entry 0 means all operators. It is followed by each operator that appears in the trail.
    QCOMPARE(window.cbbOper->count(), 3);   // all, 000, 007
    struct TCase { int oper; QString table; QDate from, to; int rows; };
    const int i007 = window.cbbOper->findData(QStringLiteral("007"));
    // The date rows show that a date range covers whole days. 2–3 May catches the 08:00 entry, 1
    // May alone catches 23:59:59, and from 4 May catches midnight. Index 0 of each box means no
    // filter on it.
    const QList<TCase> cases = {
        {i007, QString(), {}, {}, 2},
        {0, QStringLiteral("PartList"), {}, {}, 1},
        {0, QString(), QDate(2024, 5, 2), QDate(2024, 5, 3), 1},
        {0, QString(), QDate(2024, 5, 1), QDate(2024, 5, 1), 1},
        {0, QString(), QDate(2024, 5, 4), {}, 1},
        {i007, QStringLiteral("PartList"), {}, {}, 0},
    };
    for (const TCase &c : cases) {
        window.cbbOper->setCurrentIndex(c.oper);
        window.cbbTable->setCurrentIndex(c.table.isEmpty() ? 0 : window.cbbTable->findData(c.table));
        window.dtpBegDate->SetChecked(c.from.isValid());
        window.dtpBegDate->SetDate(c.from);
        window.dtpEndDate->SetChecked(c.to.isValid());
        window.dtpEndDate->SetDate(c.to);
        window.btnQueryClick();
        QCOMPARE(window.QryTable->RecordCount(), c.rows);
    }
    // Printed like every list: the rows in the list report under the window's heading.
    window.cbbOper->setCurrentIndex(i007);
    window.cbbTable->setCurrentIndex(0);
    window.dtpBegDate->SetChecked(false);
    window.dtpEndDate->SetChecked(false);
    window.btnQueryClick();
    int printed = -1;
    // The preview is replaced so printing only records the row count of the report's data set. The
    // previous handler is put back right after.
    auto previous = SetPreviewHandler([&](TReport &report, QPrinter &) {
        printed = report.DataSet() ? report.DataSet()->RecordCount() : -1;
    });
    window.btnPrintClick();
    SetPreviewHandler(previous);
    QCOMPARE(printed, 2);
    // The first grid row is the deletion at midnight on 4 May, ahead of the earlier insert. Column
    // 4 holds the key and column 5 the action.
    QCOMPARE(window.DBGridEh1->CellText(0, 4), QStringLiteral("008"));
    QCOMPARE(window.DBGridEh1->CellText(0, 5), QStringLiteral("删除"));
}

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
