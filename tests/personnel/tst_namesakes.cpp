// Employees who share a name, renames that take the records along, transfers of namesakes,
// the operator's permissions on the list's editing commands, and database errors inside the
// list's commands.
#include "MsgScript.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "masterdata/TreeFram.h"
#include "personnel/FrmDdEdit.h"
#include "personnel/FrmEmpEdit.h"
#include "personnel/FrmEmpList.h"
#include "storage/RecordSet.h"
#include "storage/Session.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Each test starts from a fresh TTestDb seeded by init: E1 and E2 are both named 张三 (in 技术部 and
// 销售部), E3 is 李四. The daily records name people only by F_Dsr, so 张三's records cannot be tied to
// E1 or E2. Tests check the texts collected in m_msgs against the messages they expect.
class TestNamesakes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void deletingANamesakeKeepsTheRecords();
    void deletingTheOnlyOneTakesThem();
    void takenNameWarns();
    void renamingANamesakeAsks_data();
    void renamingANamesakeAsks();
    void transferOfANamesakeRefused();
    void commandsFollowPermissions_data();
    void commandsFollowPermissions();
    void databaseErrorInACommand();

private:
    void openList();
    // Runs a one-value SQL statement on the test database and reads the result as an int, for row
    // counts.
    int count(const char *sql) { return m_db->Scalar(QString::fromUtf8(sql)).toInt(); }
    TTestDb *m_db = nullptr;
    TMsgScript *m_msgs = nullptr;
    TFrmEmpList *m_list = nullptr;
};

void TestNamesakes::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Two rows share the name 张三 so that every namesake rule has a case to act on, and 李四 is the
    // unique control case. F_Flag false marks all three as current.
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Flag) values ('E1', '张三', '技术部', false), "
                       "('E2', '张三', '销售部', false), ('E3', '李四', '技术部', false)"));
    // Awards 0001 and 0002 both name 张三; deleting or renaming E1 must decide what happens to both
    // of them.
    QVERIFY(m_db->Exec("insert into AWardRec (F_Code, F_Dsr) values ('0001', '张三'), ('0002', '张三'), ('0003', '李四')"));
    // F_Dsr on a training record is a comma-separated list, so name changes must edit one item
    // inside the text rather than match the whole column.
    QVERIFY(m_db->Exec("insert into PxRec (F_Code, F_Dsr) values ('0001', '张三,李四')"));
    m_msgs = new TMsgScript;
}

// Puts the operator globals back to operator "000" with no role, because commandsFollowPermissions
// changes them and the next test would otherwise inherit them. The list is deleted before the
// database that its queries use.
void TestNamesakes::cleanup()
{
    delete m_list;
    m_list = nullptr;
    delete m_msgs;
    CurrentOperatorCode = QStringLiteral("000");
    CurrentRoleCode.clear();
    delete m_db;
}

// Selecting tree node "000" and running the double-click handler fills QryEmp.
// databaseErrorInACommand shows this lists all three employees.
void TestNamesakes::openList()
{
    m_list = new TFrmEmpList;
    m_list->show();
    QVERIFY(m_list->ftTree->SelectCode(QStringLiteral("000")));
    m_list->ftTreetvTreeDblClick();
}

void TestNamesakes::deletingANamesakeKeepsTheRecords()
{
    openList();
    QVERIFY(m_list->QryEmp->Locate(QStringLiteral("F_Code"), QStringLiteral("E1")));
    // No Answer is set, so the confirmation lets the deletion go ahead, as the following counts
    // show. Two messages result: the warning-plus-question, then the report with the kept record
    // counts (2 awards, 1 training).
    m_list->mDelClick();
    QCOMPARE(m_msgs->Texts(),
             (QStringList{QStringLiteral("另有1名员工也叫“张三”，日常记录按姓名无法分辨属于谁，将全部保留。\n真的要删除当前员工张三吗？"),
                          QStringLiteral("员工张三的档案已删除。因为还有其他员工叫“张三”，姓名为“张三”的日常记录"
                                         "（奖惩记录2条、培训记录1条）无法分辨归属，已全部保留。")}));
    QCOMPARE(count("select count(*) from Employee where F_Name = '张三'"), 1);
    QCOMPARE(count("select count(*) from AWardRec"), 3);
    QCOMPARE(m_db->Scalar("select F_Dsr from PxRec").toString(), QStringLiteral("张三,李四"));
    // QryEmp is reopened after the delete and drops from 3 rows to 2.
    QCOMPARE(m_list->QryEmp->RecordCount(), 2);
}

void TestNamesakes::deletingTheOnlyOneTakesThem()
{
    openList();
    QVERIFY(m_list->QryEmp->Locate(QStringLiteral("F_Code"), QStringLiteral("E3")));
    // A unique name gets the plain confirmation. Its award is removed, and the training list loses
    // only its "李四" item, which leaves "张三".
    m_list->mDelClick();
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("真的要删除当前员工李四及其日常记录吗？")});
    QCOMPARE(count("select count(*) from AWardRec where F_Dsr = '李四'"), 0);
    QCOMPARE(m_db->Scalar("select F_Dsr from PxRec").toString(), QStringLiteral("张三"));
}

// A second employee of a name is allowed, with a warning; the save goes on.
void TestNamesakes::takenNameWarns()
{
    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    // The name has surrounding spaces, yet it still counts as taken. The final count against '李四'
    // shows it is stored trimmed.
    form.edtName->setText(QStringLiteral(" 李四 "));
    form.edtCode->setText(QStringLiteral("E4"));
    QVERIFY(form.btnAddClick());
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("已有员工叫“李四”。日常记录按姓名归属，同名员工的记录将无法分辨。")});
    QCOMPARE(m_msgs->Last().kind, 2);
    QCOMPARE(count("select count(*) from Employee where F_Name = '李四'"), 2);
}

void TestNamesakes::renamingANamesakeAsks_data()
{
    QTest::addColumn<bool>("carry");
    QTest::newRow("records follow") << true;
    QTest::newRow("records keep the old name") << false;
}

// The form is given the list's rows and a clone of them, and E1's code is set before
// PrepareEdit(Modify) so the edit targets E1. Ok carries the records to the new name and Cancel
// leaves them. Either way E1 itself is renamed.
void TestNamesakes::renamingANamesakeAsks()
{
    QFETCH(bool, carry);
    TRecordSet rows(&dmData->adoCnn);
    rows.SetSQL(QStringLiteral("select * from Employee order by F_Code"));
    rows.Open();
    TFrmEmpEdit form;
    form.SetListRows(&rows);
    form.QryTable->Clone(rows);
    form.edtCode->setText(QStringLiteral("E1"));
    form.PrepareEdit(TEditMode::Modify);
    form.edtName->setText(QStringLiteral("张珊"));
    m_msgs->Answer(carry ? QMessageBox::Ok : QMessageBox::Cancel);
    QVERIFY(form.btnAddClick());
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("还有其他员工也叫“张三”，姓名为“张三”的日常记录无法分辨属于谁。\n"
                                                         "确定：这些记录一并改为“张珊”；取消：记录保留原姓名。")});
    QCOMPARE(m_db->Scalar("select F_Name from Employee where F_Code = 'E1'").toString(), QStringLiteral("张珊"));
    // With Ok both 张三 awards (0001, 0002) become 张珊. The training list rewrites only the matching
    // item: "张三,李四" becomes "张珊,李四".
    QCOMPARE(count("select count(*) from AWardRec where F_Dsr = '张珊'"), carry ? 2 : 0);
    QCOMPARE(m_db->Scalar("select F_Dsr from PxRec").toString(), carry ? QStringLiteral("张珊,李四") : QStringLiteral("张三,李四"));
}

void TestNamesakes::transferOfANamesakeRefused()
{
    TFrmDdEdit form;
    // The transfer is prepared for 张三 from 技术部. Because two employees share that name, btnAddClick
    // returns false and neither DdRec nor any employee's F_Bm changes.
    form.PrepareEdit(TEditMode::Add, QStringLiteral("技术部"), QStringLiteral("张三"));
    form.cbbDept->setEditText(QStringLiteral("财务部"));
    QVERIFY(!form.btnAddClick());
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("有2名员工都叫“张三”，无法确定调动的是哪一位，调动记录未保存！\n"
                                                         "请先在员工档案中区分他们的姓名。")});
    QCOMPARE(count("select count(*) from DdRec"), 0);
    QCOMPARE(count("select count(*) from Employee where F_Bm = '财务部'"), 0);
    // The only 李四 moves.
    m_msgs->Clear();
    // The same form, switched to the unique 李四, saves silently and moves E3 to the new department.
    form.cbbDsr->setEditText(QStringLiteral("李四"));
    QVERIFY(form.btnAddClick());
    QCOMPARE(m_msgs->Count(), 0);
    QCOMPARE(m_db->Scalar("select F_Bm from Employee where F_Code = 'E3'").toString(), QStringLiteral("财务部"));
}

// Operator "009" acts under role R9 with only the listed PartLimit codes. 301 or 302 enable the
// employee commands, 303 enables the award commands, and 304 enables neither. Operator "000" gets
// all commands with no limits at all.
void TestNamesakes::commandsFollowPermissions_data()
{
    QTest::addColumn<QString>("operatorCode");
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<bool>("employees");
    QTest::addColumn<bool>("awards");
    QTest::newRow("none") << "009" << QStringList() << false << false;
    QTest::newRow("301") << "009" << QStringList{"301"} << true << false;
    QTest::newRow("302") << "009" << QStringList{"302"} << true << false;
    QTest::newRow("303") << "009" << QStringList{"303"} << false << true;
    QTest::newRow("304 is another page") << "009" << QStringList{"304"} << false << false;
    QTest::newRow("system operator") << "000" << QStringList() << true << true;
}

void TestNamesakes::commandsFollowPermissions()
{
    QFETCH(QString, operatorCode);
    QFETCH(QStringList, limits);
    QFETCH(bool, employees);
    QFETCH(bool, awards);
    CurrentOperatorCode = operatorCode;
    CurrentRoleCode = QStringLiteral("R9");
    for (const QString &code : limits)
        QVERIFY(m_db->Exec(QStringLiteral("insert into PartLimit (F_PartCode, F_LmtCode) values ('R9', '%1')").arg(code)));
    openList();
    QVERIFY(m_list->QryEmp->Locate(QStringLiteral("F_Code"), QStringLiteral("E3")));
    // The commands are recomputed after E3 is current, so the enabled state reflects the role rows
    // inserted above.
    m_list->UpdateCommands();
    for (QAction *a : {m_list->mAdd, m_list->mMod, m_list->mDel})
        QCOMPARE(a->isEnabled(), employees);
    // Without the permission the command does nothing, whichever way it is reached.
    m_list->mDelClick();
    // When allowed, the delete shows its one confirmation and removes E3 (3 becomes 2 rows). When
    // refused, it shows nothing and deletes nothing, even though it is called directly.
    QCOMPARE(m_msgs->Count(), employees ? 1 : 0);
    m_msgs->Clear();
    QCOMPARE(count("select count(*) from Employee"), employees ? 2 : 3);

    // View mode 3 points the same three actions at the award rows in QryRec, as the AWardRec
    // deletion below confirms.
    m_list->SetViewMode(3);
    QVERIFY(m_list->QryRec->Locate(QStringLiteral("F_Code"), QStringLiteral("0001")));
    for (QAction *a : {m_list->mAdd, m_list->mMod, m_list->mDel})
        QCOMPARE(a->isEnabled(), awards);
    m_list->mDelClick();
    QCOMPARE(m_msgs->Count(), awards ? 1 : 0);
    QCOMPARE(count("select count(*) from AWardRec where F_Code = '0001'"), awards ? 0 : 1);
}

// The tree's table is gone when the departments are reloaded, and a query dialog cannot read
// its lists: each command reports it and the list stays usable.
void TestNamesakes::databaseErrorInACommand()
{
    // Renaming a table makes the next command that reads it fail. Each failure must raise one
    // error message and leave the list working. Every table is renamed back before the test ends.
    openList();
    QVERIFY(m_db->Exec("alter table DepartMent rename to DeptGone"));
    m_list->LoadTree();
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("数据连接出错，请检查。。。")});
    QCOMPARE(m_msgs->Last().kind, 3);
    QVERIFY(m_db->Exec("alter table DeptGone rename to DepartMent"));
    QVERIFY(m_db->Exec("alter table education rename to EduGone"));
    m_msgs->Clear();
    m_list->QueryRecords();
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("数据连接出错，请检查。。。")});
    QVERIFY(m_db->Exec("alter table EduGone rename to education"));
    m_list->LoadTree();
    QVERIFY(m_list->ftTree->SelectCode(QStringLiteral("000")));
    m_list->ftTreetvTreeDblClick();
    // After the tables are restored, reloading the tree and reopening the root again lists all
    // three employees, so the earlier failures left nothing broken.
    QCOMPARE(m_list->QryEmp->RecordCount(), 3);
    // The record rows follow the employee rows: their failure to open is reported, not thrown.
    QVERIFY(m_list->QryRec->Active());
    QVERIFY(m_db->Exec("alter table AWardRec rename to AwardGone"));
    m_msgs->Clear();
    // Moving to another employee reopens QryRec for that row. With AWardRec missing, QryRec stays
    // closed and an error message is shown instead.
    m_list->QryEmp->Next();
    QCOMPARE(m_msgs->Texts(), QStringList{QStringLiteral("数据连接出错，请检查。。。")});
    QVERIFY(!m_list->QryRec->Active());
    QVERIFY(m_db->Exec("alter table AwardGone rename to AWardRec"));
}

QTEST_MAIN(TestNamesakes)
#include "tst_namesakes.moc"
