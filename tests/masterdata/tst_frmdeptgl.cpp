// The department window: proposals, duplicates, two levels at most, saving and deleting.
#include "MsgScript.h"
#include "TestDb.h"

#include "masterdata/FrmDeptGl.h"
#include "masterdata/TreeFram.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

// init gives every test function a fresh database, message script and shown form. cleanup deletes
// them again.
class TestFrmDeptGl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newDepartmentsAndProposals();
    void thirdLevelRefused();
    void modify();
    void refusedCodes_data();
    void refusedCodes();
    void deleting();
    void keys();

private:
    void select(const QString &code);
    bool addUnder(const QString &parent, const QString &code, const QString &name);
    QStringList childTexts(const QString &code) const;
    // All three pointers are created in init and deleted in cleanup.
    TTestDb *m_db = nullptr;
    TFrmDeptGl *m_form = nullptr;
    TMsgScript *m_msgs = nullptr;
};

void TestFrmDeptGl::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    m_msgs = new TMsgScript;
    m_form = new TFrmDeptGl;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestFrmDeptGl::cleanup()
{
    // Deleted in the reverse of the order init created them, form first.
    delete m_form;
    delete m_msgs;
    delete m_db;
}

// A QVERIFY inside a helper returns only from the helper. A failed selection marks the test
// failed, but the caller carries on.
void TestFrmDeptGl::select(const QString &code)
{
    QVERIFY(m_form->FramTree->SelectCode(code));
}

// An empty code keeps the code the form proposes. The return value is the result of tbSaveClick.
bool TestFrmDeptGl::addUnder(const QString &parent, const QString &code, const QString &name)
{
    select(parent);
    m_form->tbNew->trigger();
    if (!code.isEmpty())
        m_form->edtCode->setText(code);
    m_form->edtName->setText(name);
    return m_form->tbSaveClick();
}

// Tree items show "code name", for example "01 研发 中心". An unknown code gives an empty list.
QStringList TestFrmDeptGl::childTexts(const QString &code) const
{
    QStringList texts;
    QTreeWidgetItem *node = m_form->FramTree->FindNode(code);
    for (int i = 0; node && i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

void TestFrmDeptGl::newDepartmentsAndProposals()
{
    // A successful save is expected to emit DepartmentsChanged exactly once.
    QSignalSpy changed(m_form, &TFrmDeptGl::DepartmentsChanged);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("部门资料管理"));
    select("000");
    m_form->tbNew->trigger();
    QVERIFY(m_form->Editing());
    // The first department under the root "000" is proposed code "01". The parent box shows the
    // root's caption, and focus goes to the name box.
    QCOMPARE(m_form->edtCode->text(), QStringLiteral("01"));
    QCOMPARE(m_form->edtParent->text(), QStringLiteral("部门分类"));
    QCOMPARE(m_form->focusWidget(), m_form->edtName);
    m_form->edtName->setText(QStringLiteral("研发 中心"));
    m_form->edtDutyer->setText(QStringLiteral("O'Neil"));
    // The leading and trailing blanks in the memo must be stored exactly as typed.
    m_form->Mem->setPlainText(QStringLiteral("  备注保持原样 "));
    QVERIFY(m_form->tbSaveClick());
    QVERIFY(!m_form->Editing());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(childTexts("000"), QStringList{"01 研发 中心"});
    QCOMPARE(m_form->StatusPanels[2]->text(), QStringLiteral("记录数：1"));
    // A top-level department is stored with the root code "000" as its F_Parent.
    QCOMPARE(m_db->Scalar("select F_Parent from DepartMent where F_Code = '01'").toString(), QStringLiteral("000"));
    QCOMPARE(m_db->Scalar("select F_Dutyer from DepartMent where F_Code = '01'").toString(), QStringLiteral("O'Neil"));
    QCOMPARE(m_db->Scalar("select F_Mem from DepartMent where F_Code = '01'").toString(), QStringLiteral("  备注保持原样 "));

    // Next top-level code; the first sub-department is proposed "01" too, a duplicate.
    QVERIFY(addUnder("000", QString(), QStringLiteral("财务部")));
    QCOMPARE(m_db->Scalar("select F_Name from DepartMent where F_Code = '02'").toString(), QStringLiteral("财务部"));
    select("01");
    // The first child of "01" is also proposed "01", which clashes with the top-level department
    // of that code.
    m_form->tbNew->trigger();
    QCOMPARE(m_form->edtCode->text(), QStringLiteral("01"));
    QCOMPARE(m_form->edtParent->text(), QStringLiteral("研发 中心"));
    m_form->edtName->setText(QStringLiteral("一组"));
    // The duplicate is refused. Editing continues and the typed name is kept, so only the code has
    // to change.
    QVERIFY(!m_form->tbSaveClick());
    QCOMPARE(m_msgs->Last().text, QStringLiteral("部门编号重复，请重新输入！"));
    QVERIFY(m_form->Editing());
    QCOMPARE(m_form->edtName->text(), QStringLiteral("一组"));
    m_form->edtCode->setText(QStringLiteral("0101"));
    QVERIFY(m_form->tbSaveClick());
    select("01");
    m_form->tbNew->trigger();
    // After "0101" exists, the next child of "01" is proposed "0102": the parent code plus a
    // two-digit sequence.
    QCOMPARE(m_form->edtCode->text(), QStringLiteral("0102"));
    m_form->tbCancel->trigger();
    QCOMPARE(childTexts("01"), QStringList{"0101 一组"});
}

void TestFrmDeptGl::thirdLevelRefused()
{
    QVERIFY(addUnder("000", "01", QStringLiteral("总部")));
    QVERIFY(addUnder("01", "0101", QStringLiteral("一部")));
    // At 新增: nothing is cleared.
    select("0101");
    const QString shown = m_form->edtName->text();
    m_msgs->Clear();
    m_form->tbNew->trigger();
    QCOMPARE(m_msgs->Texts(), QStringList{"对不起，本系统不支持三级部门！"});
    // Kind 3 is the error kind that ShowMsg shows with the Critical icon.
    QCOMPARE(m_msgs->Last().kind, 3);
    QVERIFY(!m_form->Editing());
    QCOMPARE(m_form->edtName->text(), shown);
    // At 保存: the tree moved to a sub-department while a new department was being entered.
    select("01");
    m_form->tbNew->trigger();
    select("0101");
    m_form->edtCode->setText(QStringLiteral("010101"));
    m_form->edtName->setText(QStringLiteral("三级"));
    QVERIFY(!m_form->tbSaveClick());
    QCOMPARE(m_msgs->Last().text, QStringLiteral("对不起，本系统不支持三级部门！"));
    // Only the two departments added at the start remain in the table.
    QCOMPARE(m_db->Scalar("select count(*) from DepartMent").toInt(), 2);
}

void TestFrmDeptGl::modify()
{
    QVERIFY(addUnder("000", "01", QStringLiteral("总部")));
    QVERIFY(addUnder("000", "02", QStringLiteral("分部")));
    // The root is no department.
    select("000");
    m_msgs->Clear();
    m_form->tbEdit->trigger();
    QVERIFY(!m_form->Editing());
    QCOMPARE(m_msgs->Count(), 1);
    // An unchanged code passes the duplicate check.
    select("02");
    m_form->tbEdit->trigger();
    QVERIFY(m_form->Editing());
    QCOMPARE(m_form->focusWidget(), m_form->edtCode);
    m_form->edtName->setText(QStringLiteral("华南分部"));
    QVERIFY(m_form->tbSaveClick());
    QCOMPARE(m_form->FramTree->FindNode("02")->text(0), QStringLiteral("02 华南分部"));
    QCOMPARE(m_db->Scalar("select F_Name from DepartMent where F_Code = '02'").toString(), QStringLiteral("华南分部"));
    // A code taken by another department is refused.
    select("02");
    m_form->tbEdit->trigger();
    // Changing "02" to "01" collides with the other department. After Cancel, the code box shows
    // "02" again.
    m_form->edtCode->setText(QStringLiteral("01"));
    QVERIFY(!m_form->tbSaveClick());
    QCOMPARE(m_msgs->Last().text, QStringLiteral("部门编号重复，请重新输入！"));
    m_form->tbCancel->trigger();
    QCOMPARE(m_form->edtCode->text(), QStringLiteral("02"));
}

// A code of blanks only counts as empty. "000" is reserved for the root, and a code with a blank
// inside it is refused.
void TestFrmDeptGl::refusedCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "  " << "部门编号不能为空！";
    QTest::newRow("the root's code") << "000" << "“000”是部门分类的编号，请重新输入！";
    QTest::newRow("a blank inside") << "0 1" << "部门编号中不能有空格，请重新输入！";
}

void TestFrmDeptGl::refusedCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    select("000");
    m_form->tbNew->trigger();
    m_form->edtCode->setText(code);
    m_form->edtName->setText(QStringLiteral("某部"));
    QVERIFY(!m_form->tbSaveClick());
    QCOMPARE(m_msgs->Last().text, message);
    // After a refusal, focus returns to the code box so the code can be retyped.
    QCOMPARE(m_form->focusWidget(), m_form->edtCode);
    QCOMPARE(m_db->Scalar("select count(*) from DepartMent").toInt(), 0);
    // The tree still loads afterwards (no row loops on the root).
    m_form->FramTree->LoadTree("DepartMent", "部门分类");
    QCOMPARE(m_form->FramTree->RootNode()->childCount(), 0);
}

void TestFrmDeptGl::deleting()
{
    QVERIFY(addUnder("000", "01", QStringLiteral("总部")));
    QVERIFY(addUnder("01", "0101", QStringLiteral("一部")));
    m_msgs->Clear();
    select("000");
    m_form->tbDel->trigger();
    select("01");
    m_form->tbDel->trigger();
    // The root cannot be deleted, and neither can a department that has a child. The root's
    // refusal is shown as kind 2.
    QCOMPARE(m_msgs->Texts(), (QStringList{"部门分类不能被删除！", "此区域有下级区域不能被删除！"}));
    QCOMPARE(m_msgs->Shown().at(0).kind, 2);
    select("0101");
    // The confirmation is answered with Cancel, so both rows stay. Its title and text name the
    // department.
    m_msgs->AnswerCancel();
    m_form->tbDel->trigger();
    QCOMPARE(m_msgs->Last().title, QStringLiteral("系统提示"));
    QCOMPARE(m_msgs->Last().text, QStringLiteral("真的要删除部门一部吗？"));
    QCOMPARE(m_db->Scalar("select count(*) from DepartMent").toInt(), 2);
    select("0101");
    m_msgs->AnswerOk();
    m_form->tbDel->trigger();
    // The OK answer deletes "0101", leaving "01" with no children.
    QCOMPARE(m_db->Scalar("select count(*) from DepartMent").toInt(), 1);
    QCOMPARE(childTexts("01"), QStringList{});
}

void TestFrmDeptGl::keys()
{
    // The window must be active, or the key clicks would not reach the focused widgets.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    select("000");
    m_form->FramTree->tvTree->setFocus();
    // Ctrl+A on the tree starts a new department.
    QTest::keyClick(m_form->FramTree->tvTree, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(m_form->Editing());
    QTest::keyClick(m_form->edtName, Qt::Key_Return);   // Enter moves on
    QCOMPARE(m_form->focusWidget(), m_form->edtDutyer);
    QTest::keyClick(m_form->edtDutyer, Qt::Key_Escape);   // Esc cancels while editing
    QVERIFY(!m_form->Editing());
    QVERIFY(m_form->isVisible());
    QTest::keyClick(m_form->FramTree->tvTree, Qt::Key_Escape);   // and leaves while browsing
    QVERIFY(!m_form->isVisible());
}

QTEST_MAIN(TestFrmDeptGl)
#include "tst_frmdeptgl.moc"
