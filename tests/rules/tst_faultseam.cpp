// Every multi-statement write of the personnel and master-data windows, failing at each of its
// statements in turn: the database must hold row for row what it held before, and the user
// must have been told. A new write is one more entry of kWrites.
#include "FaultSeam.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "masterdata/CodeGrid.h"
#include "masterdata/FrmCodeGl.h"
#include "masterdata/FrmDeptGl.h"
#include "masterdata/TreeFram.h"
#include "personnel/FrmDdEdit.h"
#include "personnel/FrmEmpEdit.h"
#include "personnel/FrmEmpList.h"
#include "storage/RecordSet.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

// What one write needs: a fresh window before every attempt, the attempt itself, and the
// message that tells the user it failed.
struct TWrite
{
    // Runs before every attempt and rebuilds the window from nothing, so no form state carries
    // over from the attempt before. A QVERIFY inside it records the failure and returns from this
    // lambda only.
    std::function<void()> prepare;
    // The one user action under test. The test wraps it so the message script is cleared first,
    // then hands it to RunUnderEveryFault as the body of each attempt.
    std::function<void()> write;
    // Must appear exactly among the texts the message script caught during an attempt. After the
    // whole run it must be absent from the last attempt's texts.
    QString failureText;
    // Runs once, on the test database, after RunUnderEveryFault returns and the windows are
    // closed. It asserts the effect the write has when nothing fails.
    std::function<void(TTestDb &)> checkDone;   // after the run without a fault
};

// The windows of one run; whatever a write opens lives here until the next attempt.
struct TWindows
{
    // Each window is owned here and destroyed by reset(), or when the TWindows goes.
    std::unique_ptr<TFrmEmpList> list;
    std::unique_ptr<TFrmEmpEdit> empEdit;
    std::unique_ptr<TFrmDdEdit> ddEdit;
    std::unique_ptr<TFrmDeptGl> dept;
    std::unique_ptr<TFrmCodeGl> codes;
    // The record set an employee edit form is given as its list rows; the form holds only the raw
    // pointer.
    std::unique_ptr<TRecordSet> rows;
    // Destroys the forms before the record set, so no form outlives the rows it points into.
    void reset()
    {
        list.reset();
        empEdit.reset();
        ddEdit.reset();
        dept.reset();
        codes.reset();
        rows.reset();
    }
};

// Reads one value through the test's own connection as text, for columns compared with
// QStringLiteral values.
QString scalarText(TTestDb &db, const char *sql)
{
    return db.Scalar(QString::fromUtf8(sql)).toString();
}

// An employee form in modify mode on the employee with the code.
void openEmployee(TWindows &w, const QString &code)
{
    // Anything the previous attempt opened is closed first, so only this form is alive during the
    // write.
    w.reset();
    // The record set runs on the program's connection dmData->adoCnn, the same one the forms write
    // through. It lists all employees ordered by F_Code.
    w.rows = std::make_unique<TRecordSet>(&dmData->adoCnn);
    w.rows->SetSQL(QStringLiteral("select * from Employee order by F_Code"));
    w.rows->Open();
    w.empEdit = std::make_unique<TFrmEmpEdit>();
    // The form is handed the list rows and its QryTable is cloned from them before the code is set
    // and modify mode is entered.
    w.empEdit->SetListRows(w.rows.get());
    w.empEdit->QryTable->Clone(*w.rows);
    w.empEdit->edtCode->setText(code);
    w.empEdit->PrepareEdit(TEditMode::Modify);
}

void openDepartments(TWindows &w, const QString &code)
{
    // A failing SelectCode records the failure and returns from openDepartments, not from the
    // test; prepare then goes on with the window as it is.
    w.reset();
    w.dept = std::make_unique<TFrmDeptGl>();
    w.dept->show();
    QVERIFY(w.dept->FramTree->SelectCode(code));
}

using TWriteMaker = TWrite (*)(TWindows &w);
// name becomes the data row's tag. make builds the write bound to the TWindows it is given.
struct TWriteEntry
{
    const char *name;
    TWriteMaker make;
};

// Each make is a captureless lambda, so it converts to TWriteMaker. The lambdas it returns capture
// w by reference, so that TWindows must outlive the TWrite.
const TWriteEntry kWrites[] = {
    {"employee delete with his records",
     [](TWindows &w) {
         // Selects the tree root "000" and double-clicks it to load the employee list, then puts
         // the cursor on E3 for the delete menu.
         return TWrite{[&w] {
                           w.reset();
                           w.list = std::make_unique<TFrmEmpList>();
                           w.list->show();
                           QVERIFY(w.list->ftTree->SelectCode(QStringLiteral("000")));
                           w.list->ftTreetvTreeDblClick();
                           QVERIFY(w.list->QryEmp->Locate(QStringLiteral("F_Code"), QStringLiteral("E3")));
                       },
                       [&w] { w.list->mDelClick(); }, QStringLiteral("操作失败，任务被取消！"),
                       [](TTestDb &db) {
                           // When nothing fails, no training list names 李四 any more, and the
                           // shared list keeps the other two: '张三，李四，王五' becomes '张三，王五'.
                           QCOMPARE(db.Scalar("select count(*) from PxRec where F_Dsr like '%李四%'").toInt(), 0);
                           QCOMPARE(scalarText(db, "select F_Dsr from PxRec where F_Code = '0001'"), QStringLiteral("张三，王五"));
                       }};
     }},
    {"employee delete of a shared name",
     [](TWindows &w) {
         // E1 is one of two employees named 张三, so this delete runs the shared-name path.
         return TWrite{[&w] {
                           w.reset();
                           w.list = std::make_unique<TFrmEmpList>();
                           w.list->show();
                           QVERIFY(w.list->ftTree->SelectCode(QStringLiteral("000")));
                           w.list->ftTreetvTreeDblClick();
                           QVERIFY(w.list->QryEmp->Locate(QStringLiteral("F_Code"), QStringLiteral("E1")));
                       },
                       [&w] { w.list->mDelClick(); }, QStringLiteral("操作失败，任务被取消！"),
                       [](TTestDb &db) {
                           // One 张三 is left, and the award naming 张三 stays for him.
                           QCOMPARE(db.Scalar("select count(*) from Employee where F_Name = '张三'").toInt(), 1);
                           QCOMPARE(db.Scalar("select count(*) from AWardRec where F_Dsr = '张三'").toInt(), 1);
                       }};
     }},
    {"employee rename with his records",
     [](TWindows &w) {
         // Renames E3 from 李四 to 李斯 in the edit form; the save button performs the write.
         return TWrite{[&w] {
                           openEmployee(w, QStringLiteral("E3"));
                           w.empEdit->edtName->setText(QStringLiteral("李斯"));
                       },
                       [&w] { w.empEdit->btnAddClick(); }, QStringLiteral("保存失败，请检测数据库连接！"),
                       [](TTestDb &db) {
                           // The award and the shared training list follow the new name in place.
                           QCOMPARE(db.Scalar("select count(*) from AWardRec where F_Dsr = '李斯'").toInt(), 1);
                           QCOMPARE(scalarText(db, "select F_Dsr from PxRec where F_Code = '0001'"),
                                    QStringLiteral("张三，李斯，王五"));
                       }};
     }},
    {"transfer moving the employee",
     [](TWindows &w) {
         // A transfer in add mode for 李四 of 技术部, into the sub-department 测试组 with position 组长.
         return TWrite{[&w] {
                           w.reset();
                           w.ddEdit = std::make_unique<TFrmDdEdit>();
                           w.ddEdit->PrepareEdit(TEditMode::Add, QStringLiteral("技术部"), QStringLiteral("李四"));
                           w.ddEdit->cbbDept->setEditText(QStringLiteral("测试组"));
                           w.ddEdit->cbbZw->setEditText(QStringLiteral("组长"));
                       },
                       [&w] { w.ddEdit->btnAddClick(); }, QStringLiteral("保存失败，请检测数据库连接！"),
                       [](TTestDb &db) { QCOMPARE(scalarText(db, "select F_Bm from Employee where F_Code = 'E3'"), QStringLiteral("测试组")); }};
     }},
    {"department code and name change",
     [](TWindows &w) {
         // Puts department 05 into edit mode, then changes its code to 09 and its name to 研发部.
         return TWrite{[&w] {
                           openDepartments(w, QStringLiteral("05"));
                           w.dept->tbEdit->trigger();
                           w.dept->edtCode->setText(QStringLiteral("09"));
                           w.dept->edtName->setText(QStringLiteral("研发部"));
                       },
                       [&w] { w.dept->tbSaveClick(); }, QStringLiteral("保存失败，请检测数据库连接！"),
                       [](TTestDb &db) {
                           // The sub-department 0501 now hangs under 09, and both employees of 技术部
                           // (E1, E3) now carry 研发部.
                           QCOMPARE(db.Scalar("select count(*) from DepartMent where F_Parent = '09'").toInt(), 1);
                           QCOMPARE(db.Scalar("select count(*) from Employee where F_Bm = '研发部'").toInt(), 2);
                       }};
     }},
    {"department delete",
     [](TWindows &w) {
         // Department 06 has no employees and no sub-departments in this data, so the delete
         // proceeds.
         return TWrite{[&w] { openDepartments(w, QStringLiteral("06")); }, [&w] { w.dept->tbDel->trigger(); },
                       QStringLiteral("删除失败，请检测数据库连接！"),
                       [](TTestDb &db) { QCOMPARE(db.Scalar("select count(*) from DepartMent where F_Code = '06'").toInt(), 0); }};
     }},
    {"code table rename and save",
     [](TWindows &w) {
         return TWrite{[&w] {
                           w.reset();
                           w.codes = std::make_unique<TFrmCodeGl>();
                           // Only the rename entry calls ShowGroupOf before opening code table 3.
                           w.codes->ShowGroupOf(3);
                           w.codes->OpenCodeTable(3);
                           QVERIFY(w.codes->QryTable->Locate(QStringLiteral("F_Name"), QStringLiteral("组长")));
                       },
                       [&w] {
                           // Edit mode, then the new name written through the grid's model at the
                           // row QryTable->RecNo() and column 0, then save.
                           w.codes->tbEditClick();
                           QAbstractItemModel *model = w.codes->DBGrid1->model();
                           model->setData(model->index(w.codes->QryTable->RecNo(), 0), QStringLiteral("主管"));
                           w.codes->tbSaveClick();
                       },
                       QStringLiteral("数据连接出错，请检查。。。"),
                       [](TTestDb &db) { QCOMPARE(scalarText(db, "select F_Zw from Employee where F_Code = 'E3'"), QStringLiteral("主管")); }};
     }},
    {"code table delete",
     [](TWindows &w) {
         // No employee in this data holds 经理, so the delete is allowed.
         return TWrite{[&w] {
                           w.reset();
                           w.codes = std::make_unique<TFrmCodeGl>();
                           w.codes->OpenCodeTable(3);
                           QVERIFY(w.codes->QryTable->Locate(QStringLiteral("F_Name"), QStringLiteral("经理")));
                       },
                       [&w] { w.codes->tbDelClick(); }, QStringLiteral("删除失败，请检测数据库连接！"),
                       [](TTestDb &db) { QCOMPARE(db.Scalar("select count(*) from zw where F_Name = '经理'").toInt(), 0); }};
     }},
};

} // namespace

class TestFaultSeam : public QObject
{
    Q_OBJECT
private slots:
    void everyStatementFails_data();
    void everyStatementFails();
};

// One data row per kWrites entry, tagged with its name and carrying its index.
void TestFaultSeam::everyStatementFails_data()
{
    QTest::addColumn<int>("entry");
    for (int i = 0; i < int(std::size(kWrites)); ++i)
        QTest::newRow(kWrites[i].name) << i;
}

// The database and windows are local to each row; the windows are declared before the write so
// they outlive the lambdas that reference them.
void TestFaultSeam::everyStatementFails()
{
    QFETCH(int, entry);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // The lookup tables are large and no write here touches them: every attempt compares the
    // whole database, so they are left out.
    for (const char *table : {"PostCode", "EmpCard", "HandCard"})
        QVERIFY(db.Exec(QStringLiteral("delete from ") + QLatin1String(table)));
    // Two employees named 张三, one 李四, with records; two departments and a sub-department.
    QVERIFY(db.Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('05', '技术部', '000'), "
                    "('0501', '测试组', '05'), ('06', '空部门', '000')"));
    // E1 and E3 share 技术部, and E1 and E2 share a name; the entries above depend on both.
    QVERIFY(db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Zw, F_JbGz, F_Flag) values "
                    "('E1', '张三', '技术部', '工程师', 3000, false), ('E2', '张三', '销售部', '销售员', 2800, false), "
                    "('E3', '李四', '技术部', '组长', 4000, false)"));
    QVERIFY(db.Exec("insert into AWardRec (F_Code, F_Dsr, F_department) values ('0001', '张三', '技术部'), ('0002', '李四', '技术部')"));
    // The training list of three names is written with full-width commas.
    QVERIFY(db.Exec("insert into PxRec (F_Code, F_Dsr, F_department) values ('0001', '张三，李四，王五', '技术部'), ('0002', '李四', '技术部')"));
    QVERIFY(db.Exec("insert into KhRec (F_Code, F_Dsr, F_department) values ('0001', '李四', '技术部')"));
    QVERIFY(db.Exec("insert into DdRec (F_Code, F_Dsr, F_OldDept, F_Dept, F_DdDate) values ('0001', '李四', '销售部', '技术部', '2020-01-01')"));
    // The position table is emptied and refilled so it holds exactly these three names.
    QVERIFY(db.Exec("delete from zw"));
    QVERIFY(db.Exec("insert into zw (F_Name) values ('工程师'), ('组长'), ('经理')"));

    TMsgScript msgs;
    TWindows windows;
    const TWrite w = kWrites[entry].make(windows);
    // RunUnderEveryFault receives the program's connection, the test's raw handle, the attempt, a
    // check that the user was told, and prepare. It returns the list of failures and the number of
    // statements seen.
    const TFaultRun run = RunUnderEveryFault(
        dmData->adoCnn, db.Raw(),
        [&] {
            // Clearing before each write keeps one attempt's messages from satisfying the next
            // attempt's check.
            msgs.Clear();
            w.write();
        },
        [&] { return msgs.Texts().contains(w.failureText); },
        w.prepare);
    // Closing every form before checkDone, and before the database is destroyed at the end of the
    // row.
    windows.reset();
    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join(QLatin1Char('\n'))));
    // A write of fewer than two statements has no step between its statements to fail at, so every
    // entry must have at least two.
    QVERIFY(run.statements >= 2);
    // The last attempt showed no failure message.
    QVERIFY(!msgs.Texts().contains(w.failureText));
    w.checkDone(db);
}

QTEST_MAIN(TestFaultSeam)
#include "tst_faultseam.moc"
