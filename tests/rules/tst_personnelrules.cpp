// The personnel writes that keep names consistent: employee delete and rename with their
// records, department code and name changes, code renames and deletes, transfers.
#include "TestDb.h"

#include "rules/CodeRules.h"
#include "rules/DeptRules.h"
#include "rules/EmployeeRules.h"
#include "rules/RecordRules.h"
#include "data/DataDm.h"
#include "storage/DbError.h"

#include <QTest>

class TestPersonnelRules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void participantLists_data();
    void participantLists();
    void deleteEmployee_data();
    void deleteEmployee();
    void renameEmployee_data();
    void renameEmployee();
    void employeeCodeTrimmedAndChecked();
    void wildcardsInNamesMatchLiterally();
    void departmentChanges();
    void departmentDelete_data();
    void departmentDelete();
    void codeRenameAndDelete();
    void transferMovesOnlyFromTheLatest();
    void recordNumberTakenMeanwhile();

private:
    // The rule functions run on the program's connection, while the test reads and seeds through
    // m_db.
    TConnection &cnn() { return dmData->adoCnn; }
    // Also used to fetch F_ID values. A query with no row gives an invalid QVariant, whose toInt()
    // is 0.
    int count(const QString &sql) { return m_db->Scalar(sql).toInt(); }
    QString text(const QString &sql) { return m_db->Scalar(sql).toString(); }
    // Created in init and deleted in cleanup, so each test function and each data row starts from
    // its own database.
    TTestDb *m_db = nullptr;
};

void TestPersonnelRules::init()
{
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    // Two employees named 张三 (E1, E2), one 李四 (E3); records of both names.
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Zw, F_JbGz, F_Flag) values "
                       "('E1', '张三', '技术部', '工程师', 3000, false), ('E2', '张三', '销售部', '销售员', 2800, false), "
                       "('E3', '李四', '技术部', '组长', 4000, false)"));
    QVERIFY(m_db->Exec("insert into AWardRec (F_Code, F_Dsr, F_department) values ('0001', '张三', '技术部'), ('0002', '李四', '技术部')"));
    QVERIFY(m_db->Exec("insert into Holiday (F_Code, F_Dsr, F_department) values ('0001', '李四', '技术部')"));
    // Row 0001 mixes an ASCII comma with a blank and a full-width comma. Row 0003 holds 李四五, which
    // contains 李四 as a substring.
    QVERIFY(m_db->Exec("insert into PxRec (F_Code, F_Dsr, F_department) values "
                       "('0001', '张三, 李四，王五', '技术部'), ('0002', '李四', '技术部'), ('0003', '李四五', '销售部')"));
    QVERIFY(m_db->Exec("insert into KhRec (F_Code, F_Dsr, F_department) values ('0001', '李四', '技术部')"));
    QVERIFY(m_db->Exec("insert into DdRec (F_Code, F_Dsr, F_OldDept, F_Dept, F_DdDate) values "
                       "('0001', '李四', '销售部', '技术部', '2020-01-01')"));
}

void TestPersonnelRules::cleanup()
{
    delete m_db;
    m_db = nullptr;
}

void TestPersonnelRules::participantLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("found");
    // A list of just the name becomes empty.
    QTest::newRow("only name") << "李四" << "李四" << "" << "" << true;
    // A middle name takes the separator before it: '张三,' + '李四' + '，王五' gives '张三，王五'.
    QTest::newRow("removed, separators kept") << "张三,李四，王五" << "李四" << "" << "张三，王五" << true;
    // A first name takes the separator after it.
    QTest::newRow("first removed") << "李四，王五,赵六" << "李四" << "" << "王五,赵六" << true;
    // A rename keeps the blanks around the name.
    QTest::newRow("renamed with its blanks") << "张三, 李四 ，王五" << "李四" << "李斯" << "张三, 李斯 ，王五" << true;
    // A substring is no match: the list is returned unchanged and matched stays false.
    QTest::newRow("part of another name") << "李四五,张三" << "李四" << "李斯" << "李四五,张三" << false;
    // Every occurrence is replaced.
    QTest::newRow("twice") << "李四,李四" << "李四" << "李斯" << "李斯,李斯" << true;
}

void TestPersonnelRules::participantLists()
{
    QFETCH(QString, list);
    QFETCH(QString, name);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(bool, found);
    bool matched = false;
    // found is reported through the out-pointer, separately from the returned list.
    QCOMPARE(ReplaceParticipant(list, name, replacement, &matched), result);
    QCOMPARE(matched, found);
}

void TestPersonnelRules::deleteEmployee_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("shared");
    QTest::newRow("a namesake keeps the records") << "E1" << true;
    QTest::newRow("his alone go with him") << "E3" << false;
}

void TestPersonnelRules::deleteEmployee()
{
    QFETCH(QString, code);
    QFETCH(bool, shared);
    // count is used here to read the F_ID of the employee with this code.
    const int id = count(QStringLiteral("select F_ID from Employee where F_Code = '%1'").arg(code));
    const int audits = count("select count(*) from AuditLog");
    const TEmployeeDelete done = DeleteEmployee(cnn(), id);
    QCOMPARE(done.employees, 1);
    QCOMPARE(done.nameShared, shared);
    QCOMPARE(count(QStringLiteral("select count(*) from Employee where F_Code = '%1'").arg(code)), 0);
    // Only the one employee is gone; the other two remain.
    QCOMPARE(count("select count(*) from Employee"), 2);
    if (shared) {
        // 张三's award and his place in the training list stay for the other 张三.
        QCOMPARE(count("select count(*) from AWardRec where F_Dsr = '张三'"), 1);
        QCOMPARE(text("select F_Dsr from PxRec where F_Code = '0001'"), QStringLiteral("张三, 李四，王五"));
        // records still counts the award and the training list naming 张三, though neither is
        // changed; only the employee row is audited.
        QCOMPARE(DescribeCounts(done.records), QStringLiteral("奖惩记录1条、培训记录1条"));
        QCOMPARE(count("select count(*) from AuditLog") - audits, 1);
        return;
    }
    for (const char *table : {"AWardRec", "Holiday", "KhRec", "DdRec"})
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where F_Dsr = '李四'").arg(QLatin1String(table))), 0);
    // The training of three keeps the other two; his own training goes; 李四五 is someone else.
    QCOMPARE(text("select F_Dsr from PxRec where F_Code = '0001'"), QStringLiteral("张三，王五"));
    QCOMPARE(count("select count(*) from PxRec where F_Code = '0002'"), 0);
    QCOMPARE(count("select count(*) from PxRec where F_Code = '0003'"), 1);
    QCOMPARE(count("select count(*) from AWardRec where F_Dsr = '张三'"), 1);
    // For E3: award 1, holiday 1, training 2 (0001 edited, 0002 removed, 0003 not his), appraisal
    // 1, transfer 1. That makes 6 records, plus the employee row, which gives the 7 audit rows
    // below.
    QCOMPARE(DescribeCounts(done.records), QStringLiteral("奖惩记录1条、请假记录1条、培训记录2条、考核记录1条、调动记录1条"));
    // The employee and every record changed are in the trail.
    QCOMPARE(count("select count(*) from AuditLog") - audits, 7);
    // Only row 0001 is audited as a modification.
    QCOMPARE(count("select count(*) from AuditLog where F_Table = 'PxRec' and F_Action = '修改'"), 1);
}

void TestPersonnelRules::renameEmployee_data()
{
    QTest::addColumn<bool>("carry");
    QTest::newRow("records follow") << true;
    QTest::newRow("records keep the old name") << false;
}

void TestPersonnelRules::renameEmployee()
{
    QFETCH(bool, carry);
    TEmployeeSave save;
    // The statement's :ID is not among params; the employee is identified by save.id.
    save.id = count("select F_ID from Employee where F_Code = 'E3'");
    save.sql = QStringLiteral("update Employee set F_Name = :Name, F_Code = :code where F_ID = :ID");
    save.params = {{QStringLiteral("Name"), QStringLiteral("李斯")}, {QStringLiteral("code"), QStringLiteral("E3")}};
    save.carryRecords = carry;
    const TEmployeeSaveResult result = SaveEmployee(cnn(), save);
    QVERIFY(!result.duplicateCode);
    QCOMPARE(text("select F_Name from Employee where F_Code = 'E3'"), QStringLiteral("李斯"));
    const QString now = carry ? QStringLiteral("李斯") : QStringLiteral("李四");
    // With carry, six rows change: the award, the holiday, the training rows 0001 and 0002, the
    // appraisal and the transfer.
    QCOMPARE(result.carried, carry ? 6 : 0);
    for (const char *table : {"AWardRec", "Holiday", "KhRec", "DdRec"})
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where F_Dsr = '%2'").arg(QLatin1String(table), now)), 1);
    QCOMPARE(text("select F_Dsr from PxRec where F_Code = '0001'"), QStringLiteral("张三, %1，王五").arg(now));
    QCOMPARE(text("select F_Dsr from PxRec where F_Code = '0003'"), QStringLiteral("李四五"));
    QCOMPARE(count("select count(*) from AuditLog where F_Table = 'Employee' and F_Action = '修改' and F_Changes like '%李斯%'"), 1);
}

void TestPersonnelRules::employeeCodeTrimmedAndChecked()
{
    TEmployeeSave save;
    save.sql = QStringLiteral("insert into Employee (F_Code, F_Name, F_Flag) values (:code, :Name, false)");
    save.params = {{QStringLiteral("code"), QStringLiteral("  E3 ")}, {QStringLiteral("Name"), QStringLiteral("王五")}};
    // '  E3 ' is trimmed to E3, which already exists, so nothing is inserted and there are still 3
    // employees.
    QVERIFY(SaveEmployee(cnn(), save).duplicateCode);
    QCOMPARE(count("select count(*) from Employee"), 3);
    // insert replaces only the code; the name stays 王五.
    save.params.insert(QStringLiteral("code"), QStringLiteral(" E4 "));
    const TEmployeeSaveResult saved = SaveEmployee(cnn(), save);
    QVERIFY(!saved.duplicateCode);
    // The returned id is the new row's F_ID.
    QCOMPARE(count("select F_ID from Employee where F_Code = 'E4'"), saved.id);
    QCOMPARE(count("select count(*) from AuditLog where F_Table = 'Employee' and F_Key = 'E4' and F_Action = '新增'"), 1);
}

// A name holding the characters of LIKE patterns and a backslash finds only its own place in a
// participant list, on both engines.
void TestPersonnelRules::wildcardsInNamesMatchLiterally()
{
    const QString odd = QStringLiteral("王_五%\\");
    QVERIFY(m_db->Exec(QStringLiteral("insert into Employee (F_Code, F_Name, F_Flag) values ('E5', '%1', false)").arg(odd)));
    // Row 0009 holds a name an unescaped pattern would match, with _ standing for A and % for X,
    // next to the same 赵六.
    QVERIFY(m_db->Exec(QStringLiteral("insert into PxRec (F_Code, F_Dsr) values ('0008', '%1,赵六'), ('0009', '王A五X\\,赵六')").arg(odd)));
    if (TTestDb::IsPostgres()) {
        // A server that still reads backslashes as escapes: the program's session reads them
        // as plain characters all the same.
        QVERIFY(m_db->Exec(QStringLiteral("alter database %1 set standard_conforming_strings = off").arg(m_db->Target().database)));
        cnn().Close();
        QCOMPARE(ScalarBound(cnn(), QStringLiteral("select current_setting('standard_conforming_strings')")).toString(),
                 QStringLiteral("on"));
    }
    // Only row 0008 names the odd name.
    const TRecordCounts counts = RecordsNaming(cnn(), odd);
    QCOMPARE(DescribeCounts(counts), QStringLiteral("培训记录1条"));
    DeleteEmployee(cnn(), count("select F_ID from Employee where F_Code = 'E5'"));
    QCOMPARE(text("select F_Dsr from PxRec where F_Code = '0008'"), QStringLiteral("赵六"));
    // Row 0009 is left byte for byte as it was.
    QCOMPARE(text("select F_Dsr from PxRec where F_Code = '0009'"), QStringLiteral("王A五X\\,赵六"));
}

void TestPersonnelRules::departmentChanges()
{
    QVERIFY(m_db->Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('07', '研发中心', '000'), "
                       "('0701', '测试部', '07'), ('0702', '开发部', '07')"));
    QVERIFY(m_db->Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Flag) values ('E7', '王五', '研发中心', false)"));
    QVERIFY(m_db->Exec("insert into KhRec (F_Code, F_Dsr, F_department) values ('0009', '王五', '研发中心')"));
    // Both department columns of this transfer name 研发中心.
    QVERIFY(m_db->Exec("insert into DdRec (F_Code, F_Dsr, F_OldDept, F_Dept, F_DdDate) values ('0009', '王五', '研发中心', '研发中心', '2021-01-01')"));
    TDepartment dept;
    dept.id = count("select F_ID from DepartMent where F_Code = '07'");
    dept.code = QStringLiteral("0701");   // a sub-department's code: refused
    dept.name = QStringLiteral("研发中心");
    // 0701 belongs to an existing sub-department, so the code is refused as a duplicate.
    QVERIFY(SaveDepartment(cnn(), dept).duplicateCode);
    dept.code = QStringLiteral("08");
    dept.name = QStringLiteral("研究院");
    const TDeptSaveResult saved = SaveDepartment(cnn(), dept);
    QVERIFY(!saved.duplicateCode);
    // Both sub-departments, 0701 and 0702, are moved to the new code.
    QCOMPARE(saved.children, 2);
    QCOMPARE(saved.employees, 1);
    // 3 here matches the one appraisal row plus the two department columns of the transfer row
    // that named 研发中心.
    QCOMPARE(saved.records, 3);
    QCOMPARE(count("select count(*) from DepartMent where F_Parent = '08'"), 2);
    QCOMPARE(count("select count(*) from DepartMent where F_Parent = '07'"), 0);
    QCOMPARE(text("select F_Bm from Employee where F_Code = 'E7'"), QStringLiteral("研究院"));
    QCOMPARE(text("select F_department from KhRec where F_Code = '0009'"), QStringLiteral("研究院"));
    // The `||` concatenation reads both columns in one scalar.
    QCOMPARE(text("select F_OldDept || '/' || F_Dept from DdRec where F_Code = '0009'"), QStringLiteral("研究院/研究院"));
    // Another department's employees are not touched.
    QCOMPARE(count("select count(*) from Employee where F_Bm = '技术部'"), 2);
}

void TestPersonnelRules::departmentDelete_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("employees");
    QTest::addColumn<int>("children");
    // After the cleanup below, 05 keeps only E1. 06 has the child 0601, and 0601 has neither
    // employees nor children, so only it is deleted.
    QTest::newRow("employees") << "05" << 1 << 0;
    QTest::newRow("sub-departments") << "06" << 0 << 1;
    QTest::newRow("unused") << "0601" << 0 << 0;
}

void TestPersonnelRules::departmentDelete()
{
    QFETCH(QString, code);
    QFETCH(int, employees);
    QFETCH(int, children);
    QVERIFY(m_db->Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('05', '技术部', '000'), "
                       "('06', '空部门', '000'), ('0601', '空小组', '06')"));
    // Leaves E1 of 技术部 as the only employee.
    QVERIFY(m_db->Exec("delete from Employee where F_Code <> 'E1'"));
    const int before = count("select count(*) from DepartMent");
    const TDeptDeleteResult done = DeleteDepartment(cnn(), count(QStringLiteral("select F_ID from DepartMent where F_Code = '%1'").arg(code)));
    QCOMPARE(done.employees, employees);
    QCOMPARE(done.children, children);
    QCOMPARE(done.deleted, employees == 0 && children == 0);
    // The department count drops by one only when the delete went through.
    QCOMPARE(count("select count(*) from DepartMent"), before - (done.deleted ? 1 : 0));
}

void TestPersonnelRules::codeRenameAndDelete()
{
    // Positions live in table zw and are used by column f_zw of employee.
    const TCodeUse use{QStringLiteral("zw"), QStringLiteral("employee"), QStringLiteral("f_zw")};
    QVERIFY(m_db->Exec("delete from zw"));
    QVERIFY(m_db->Exec("insert into zw (F_Name) values ('工程师'), ('组长'), ('经理')"));
    const int id = count("select F_ID from zw where F_Name = '工程师'");
    // The new name is stored trimmed. Only E1 held 工程师, so one employee row is carried.
    const TCodeRenameResult renamed = RenameCode(cnn(), use, id, QStringLiteral(" 高级工程师 "));
    QVERIFY(renamed.changed);
    QCOMPARE(renamed.carried, 1);
    QCOMPARE(text(QStringLiteral("select F_Name from zw where F_ID = %1").arg(id)), QStringLiteral("高级工程师"));
    QCOMPARE(text("select F_Zw from Employee where F_Code = 'E1'"), QStringLiteral("高级工程师"));
    QCOMPARE(text("select F_Zw from Employee where F_Code = 'E2'"), QStringLiteral("销售员"));
    // In use: refused; unused: deleted.
    const TCodeDeleteResult used = DeleteCode(cnn(), use, count("select F_ID from zw where F_Name = '组长'"));
    QVERIFY(!used.deleted);
    // 组长 is held by E3, so the delete is refused and reports one use.
    QCOMPARE(used.used, 1);
    QVERIFY(DeleteCode(cnn(), use, count("select F_ID from zw where F_Name = '经理'")).deleted);
    // 经理 went and 组长 stayed, leaving two of three.
    QCOMPARE(count("select count(*) from zw"), 2);
}

void TestPersonnelRules::transferMovesOnlyFromTheLatest()
{
    const int employee = count("select F_ID from Employee where F_Code = 'E3'");
    QVERIFY(m_db->Exec("insert into DdRec (F_Code, F_Dsr, F_DdDate) values ('0002', '李四', '2022-06-01'), "
                       "('0003', '李四', '2022-06-01')"));
    const QString update = QStringLiteral("update DdRec set F_Dept = :Dept where F_ID = :ID");
    auto transfer = [&](const QString &code, const QString &dept) {
        TTransferSave t;
        // The record is the transfer row with this code, updated with the new department.
        t.record = {QStringLiteral("DdRec"), count(QStringLiteral("select F_ID from DdRec where F_Code = '%1'").arg(code)), code,
                    update, {{QStringLiteral("Dept"), dept}}, {}, {}};
        t.employeeId = employee;
        t.dept = dept;
        t.zw = QStringLiteral("主管");
        // The pay is passed as text; F_JbGz then reads back as 5000.5.
        t.pay = QStringLiteral("5000.50");
        return SaveTransfer(cnn(), t);
    };
    // An older transfer, and one of the same day with a lower number: the employee stays.
    QVERIFY(!transfer("0001", "财务部").employeeMoved);
    QVERIFY(!transfer("0002", "财务部").employeeMoved);
    QCOMPARE(text("select F_Bm from Employee where F_Code = 'E3'"), QStringLiteral("技术部"));
    QCOMPARE(text("select F_Dept from DdRec where F_Code = '0001'"), QStringLiteral("财务部"));
    // 0003 has the latest date and the highest number, so the employee moves.
    const TTransferResult latest = transfer("0003", "人事部");
    QVERIFY(latest.employeeMoved);
    QCOMPARE(text("select F_Bm || '/' || F_Zw from Employee where F_Code = 'E3'"), QStringLiteral("人事部/主管"));
    QCOMPARE(m_db->Scalar("select F_JbGz from Employee where F_Code = 'E3'").toDouble(), 5000.5);
    // The namesakes 张三 are not touched by anything.
    QCOMPARE(count("select count(*) from Employee where F_Bm = '人事部'"), 1);
}

// A new record's number taken by someone else since the form proposed it: the record gets the
// next one, found where it is written.
void TestPersonnelRules::recordNumberTakenMeanwhile()
{
    // ' 0002 ' trims to 0002, which an existing award already holds, so the code supplier's 0003
    // is used.
    TRecordSave save{QStringLiteral("AWardRec"), 0, QStringLiteral(" 0002 "),
                     QStringLiteral("insert into AWardRec (F_Code, F_Dsr) values (:code, :Dsr)"),
                     {{QStringLiteral("Dsr"), QStringLiteral("王五")}}, [] { return QStringLiteral("0003"); }, {}};
    const TRecordSaveResult taken = SaveRecordRow(cnn(), save);
    QCOMPARE(taken.code, QStringLiteral("0003"));
    QCOMPARE(text("select F_Dsr from AWardRec where F_Code = '0003'"), QStringLiteral("王五"));
    // The award that already held 0002 is untouched.
    QCOMPARE(count("select count(*) from AWardRec where F_Code = '0002'"), 1);
    // The trailing blank is trimmed; 0004 is free, so it is kept.
    save.code = QStringLiteral("0004 ");
    QCOMPARE(SaveRecordRow(cnn(), save).code, QStringLiteral("0004"));
    // Both inserts are audited.
    QCOMPARE(count("select count(*) from AuditLog where F_Table = 'AWardRec' and F_Action = '新增'"), 2);
}

QTEST_MAIN(TestPersonnelRules)
#include "tst_personnelrules.moc"
