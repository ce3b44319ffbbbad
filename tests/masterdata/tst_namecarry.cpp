// Departments and codes are stored by name elsewhere: renaming one in its window takes those
// rows along, and deleting one that is still used is refused with the count.
#include "MsgScript.h"
#include "TestDb.h"

#include "masterdata/CodeGrid.h"
#include "masterdata/FrmCodeGl.h"
#include "masterdata/FrmDeptGl.h"
#include "masterdata/TreeFram.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

// Each test function gets its own test database and message script: QtTest calls init before every
// test function, including every data row, and cleanup after it. Rows written by one test are
// therefore never seen by the next.
class TestNameCarry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void departmentDeleteRefused_data();
    void departmentDeleteRefused();
    void departmentRenameCarried();
    void codeRename_data();
    void codeRename();

private:
    // Reads the first column of the first row of a query as text, for checks that expect exactly
    // one value.
    QString text(const char *sql) { return m_db->Scalar(QString::fromUtf8(sql)).toString(); }
    TTestDb *m_db = nullptr;
    TMsgScript *m_msgs = nullptr;
};

void TestNameCarry::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // The tree is 01 with children 0101 and 0102, plus 02 with nothing under it. Other tables
    // point at departments by name, not code, so the later rows use 测试组 and 技术部.
    QVERIFY(m_db->Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('01', '技术部', '000'), "
                       "('0101', '测试组', '01'), ('0102', '开发组', '01'), ('02', '空部门', '000')"));
    // 测试组 gets two employees (E1, E2) and its parent 技术部 one (E3). The positions 组长 and 工程师 are
    // used again by codeRename.
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Zw, F_Flag) values "
                       "('E1', '张三', '测试组', '组长', false), ('E2', '李四', '测试组', '工程师', false), "
                       "('E3', '王五', '技术部', '工程师', false)"));
    // A second table that refers to 测试组 by name, so the rename has more than Employee to carry.
    QVERIFY(m_db->Exec("insert into AWardRec (F_Code, F_Dsr, F_department) values ('0001', '张三', '测试组')"));
    // Created after the database and deleted before it in cleanup, the reverse order.
    m_msgs = new TMsgScript;
}

void TestNameCarry::cleanup()
{
    delete m_msgs;
    delete m_db;
}

void TestNameCarry::departmentDeleteRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    // 0101 is 测试组, whose two employees (E1, E2) give the count in the refusal. The confirmation is
    // asked first and the refusal follows it.
    QTest::newRow("employees") << "0101"
                               << QStringList{"真的要删除部门测试组吗？", "部门“测试组”还有2名员工，不能删除！"} << false;
    // 01 has children 0101 and 0102, so the refusal comes without any confirmation question.
    QTest::newRow("sub-departments") << "01" << QStringList{"此区域有下级区域不能被删除！"} << false;
    // 02 (空部门) has no employees and no children: one question, then the row is gone.
    QTest::newRow("unused") << "02" << QStringList{"真的要删除部门空部门吗？"} << true;
}

void TestNameCarry::departmentDeleteRefused()
{
    QFETCH(QString, code);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    TFrmDeptGl form;
    form.show();
    QVERIFY(form.FramTree->SelectCode(code));
    form.tbDel->trigger();
    // The whole list is compared, so an extra or missing message fails the row, not just a wrong
    // text.
    QCOMPARE(m_msgs->Texts(), messages);
    // Expects 0 rows when the department was deleted and 1 when it was kept.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from DepartMent where F_Code = '%1'").arg(code)).toInt(), deleted ? 0 : 1);
    // The tree must agree with the table: the node goes away only when the row does.
    QCOMPARE(form.FramTree->FindNode(code) == nullptr, deleted);
}

void TestNameCarry::departmentRenameCarried()
{
    TFrmDeptGl form;
    form.show();
    QVERIFY(form.FramTree->SelectCode(QStringLiteral("0101")));
    form.tbEdit->trigger();
    form.edtName->setText(QStringLiteral("质量组"));
    QVERIFY(form.tbSaveClick());
    // E1 and E2 both move from 测试组 to 质量组.
    QCOMPARE(m_db->Scalar("select count(*) from Employee where F_Bm = '质量组'").toInt(), 2);
    QCOMPARE(text("select F_department from AWardRec"), QStringLiteral("质量组"));
    // E3 belongs to the parent 技术部, so only rows holding the exact old name follow the rename.
    QCOMPARE(text("select F_Bm from Employee where F_Code = 'E3'"), QStringLiteral("技术部"));
    // A new code of a department with sub-departments goes to their F_Parent.
    QVERIFY(form.FramTree->SelectCode(QStringLiteral("01")));
    form.tbEdit->trigger();
    // The blanks around the new code are dropped before saving, which is why the checks below look
    // for '09' and not ' 09 '.
    form.edtCode->setText(QStringLiteral(" 09 "));
    QVERIFY(form.tbSaveClick());
    // Both children, 0101 and 0102, now name 09 as their parent.
    QCOMPARE(m_db->Scalar("select count(*) from DepartMent where F_Parent = '09'").toInt(), 2);
    QCOMPARE(m_db->Scalar("select count(*) from DepartMent where F_Code = '09'").toInt(), 1);
}

void TestNameCarry::codeRename_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

// The rename and the rows that follow it are kept or dropped together with the window's edits.
void TestNameCarry::codeRename()
{
    QFETCH(bool, save);
    QVERIFY(m_db->Exec("delete from zw"));
    // zw is reset to the two positions in use: 组长 by E1, and 工程师 by E2 and E3.
    QVERIFY(m_db->Exec("insert into zw (F_Name) values ('组长'), ('工程师')"));
    TFrmCodeGl form;
    form.ShowGroupOf(3);
    form.OpenCodeTable(3);
    QVERIFY(form.QryTable->Locate(QStringLiteral("F_Name"), QStringLiteral("工程师")));
    form.tbEditClick();
    QAbstractItemModel *model = form.DBGrid1->model();
    // Column 0 of the row at the table's current record, the one just located. The blanks in the
    // new text are trimmed on save.
    QVERIFY(model->setData(model->index(form.QryTable->RecNo(), 0), QStringLiteral(" 高级工程师 ")));
    if (save)
        QVERIFY(form.tbSaveClick());
    else
        form.tbCancelClick();
    const QString now = save ? QStringLiteral("高级工程师") : QStringLiteral("工程师");
    // When saved, E2 and E3 follow the new name; when cancelled, both still read 工程师. Either way
    // the count is 2.
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from Employee where F_Zw = '%1'").arg(now)).toInt(), 2);
    QCOMPARE(m_db->Scalar(QStringLiteral("select count(*) from zw where F_Name = '%1'").arg(now)).toInt(), 1);
    // E1's 组长 is a different code and is never touched.
    QCOMPARE(text("select F_Zw from Employee where F_Code = 'E1'"), QStringLiteral("组长"));
    // A code in use cannot be deleted; the message says so and nothing is asked.
    m_msgs->Clear();
    QVERIFY(form.QryTable->Locate(QStringLiteral("F_Name"), QStringLiteral("组长")));
    form.tbDelClick();
    // 组长 is used by E1, so the only message is the refusal, with no confirmation question before
    // it.
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("此类型已经被使用，不能删除当前类型！")});
    // Both zw rows remain.
    QCOMPARE(m_db->Scalar("select count(*) from zw").toInt(), 2);
}

QTEST_MAIN(TestNameCarry)
#include "tst_namecarry.moc"
