// Importing a staff list: reading .xlsx and .csv (UTF-8, GB18030), mapping columns by title,
// marking every kind of bad row, creating missing departments and code values on request,
// cancelling, a write failing at any statement, and a list exported by the program coming back.
#include "FaultSeam.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "rules/EmployeeImport.h"
#include "storage/ConfigIni.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/Money.h"
#include "storage/RecordSet.h"
#include "storage/TableFile.h"
#include "personnel/FrmEmpImport.h"
#include "widgets/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

namespace {

// A workbook with one sheet: text cells, numbers, and dates written as dates.
bool writeXlsx(const QString &path, const QList<QVariantList> &rows)
{
    // Tests reading staff lists from .xlsx and .csv files and importing them. Files are built on
    // disk with libxlsxwriter or as encoded text, read with ReadTableFile, and their titles mapped
    // with MapEmpImportColumns. CheckEmployeeImport checks each row into a plan, and
    // ImportEmployees writes that plan, taking the same create-missing flag and an optional
    // progress callback whose false return cancels. init gives each test a fresh database holding
    // department 01 and a temporary folder, and cleanup frees both. Results are read back from
    // Employee, DepartMent, the zw code table and AuditLog, and the last test drives the
    // TFrmEmpImport window.
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    // nullptr gives the sheet the library's default name.
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *date = workbook_add_format(wb);
    // Without a number format a date cell shows as its serial number; this format keeps it a date.
    format_set_num_format(date, "yyyy-mm-dd");
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant v = rows.at(r).at(c);
            // Null cells are left out entirely, so the reader sees them as empty.
            if (v.isNull())
                continue;
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                // The time part is zero, so this is a date only.
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, r, c, &dt, date);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) {
                worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
            } else {
                worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), nullptr);
            }
        }
    // Closing writes the file, and only a clean close counts as success.
    return workbook_close(wb) == LXW_NO_ERROR;
}

QString csvText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (QString c : row) {
            // Cells holding a comma, quote or line break are quoted with inner quotes doubled:
            // b,"c" becomes "b,""c""".
            if (c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n')))
                c = QLatin1Char('"') + c.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            cells << c;
        }
        // Every row ends in CRLF.
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Fails when the file cannot be opened or fewer bytes are written than given.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The titles are in the same order as goodRow's cells, so the column numbers in
// badRowsAreMarked_data index both.
const QStringList kHeader = {"员工编号", "姓名", "部门", "性别", "职务", "入职时间", "工龄", "基本工资", "身份证号", "离职"};

QList<QVariantList> asRows(const QList<QStringList> &rows)
{
    QList<QVariantList> out;
    for (const QStringList &r : rows) {
        QVariantList v;
        for (const QString &c : r)
            v << (c.isEmpty() ? QVariant() : QVariant(c));
        out << v;
    }
    return out;
}

// A row that passes every check (init adds its department).
QStringList goodRow(const QString &code, const QString &name)
{
    // Department 人事部 matches the row init inserts, and the hire date, years and amount are all
    // valid.
    return {code, name, "人事部", "男", "经理", "2019-03-01", "5", "4321.50", "11010519491231002X", "否"};
}

int count(TTestDb &db, const QString &sql)
{
    return db.Scalar(sql).toInt();
}

} // namespace

class TestEmpImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsWorkbookAndImports();
    void badRowsAreMarked_data();
    void badRowsAreMarked();
    void csvEncodings_data();
    void csvEncodings();
    void csvQuotes();
    void missingValuesCreatedOnRequest();
    void cancelWritesNothing();
    void codeTakenMeanwhileFailsWhole();
    void failingStatementLeavesDatabase();
    void renamedTitlesMapBack();
    void exportedListComesBack();
    void windowMarksAndImports();

private:
    TTestDb *m_db = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void TestEmpImport::init()
{
    // A fresh database for each test, with department 01 under 000 for goodRow to use.
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    QVERIFY(m_db->Exec("insert into DepartMent(F_Code, F_Name, F_Parent) values('01', '人事部', '000')"));
    m_dir = new QTemporaryDir;
}

void TestEmpImport::cleanup()
{
    // The folder goes before the database, and both pointers are reset so that nothing freed is
    // kept.
    delete m_dir;
    delete m_db;
    m_dir = nullptr;
    m_db = nullptr;
}

// Main path: dates and numbers as the workbook holds them, titles in any order, a column the
// program does not know ignored, values stored as the edit form stores them, one audit row each.
void TestEmpImport::readsWorkbookAndImports()
{
    const QString path = m_dir->filePath("名单.xlsx");
    // Row two gives the code as the number 1002.0 and leaves birthday, base pay and department
    // empty.
    QVERIFY(writeXlsx(path, {{"姓名", "员工编号", "出生日期", "工龄", "基本工资", "性别", "备用列", "部门", "婚否"},
                             {"张三", "A001", QDate(1980, 5, 17), 12.0, 5000.5, "男", "x", "人事部", "是"},
                             {"李四", 1002.0, QVariant(), 3.0, QVariant(), "女", QVariant(), QVariant(), "否"}}));
    const TTableFile file = ReadTableFile(path);
    QCOMPARE(file.rows.size(), 3);
    TConnection &cnn = m_db->Dm().adoCnn;
    const QList<int> mapping = MapEmpImportColumns(file.rows.at(0));
    // Column 6, 备用列, maps to no field and is ignored.
    QCOMPARE(mapping.at(6), -1);
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, file.rows, mapping, false);
    // The header row is not a plan row: 3 rows are read and 2 are planned.
    QCOMPARE(plan.rows.size(), 2);
    QVERIFY2(plan.rows.at(0).Good(), qPrintable(plan.rows.at(0).problems.join(';')));
    QVERIFY2(plan.rows.at(1).Good(), qPrintable(plan.rows.at(1).problems.join(';')));
    QList<int> seen;
    // Progress is packed as done × 10 + total, so (1, 2) gives 12 and (2, 2) gives 22, one call
    // per employee in order.
    const TEmpImportResult result = ImportEmployees(cnn, plan, false, [&](int done, int total) {
        seen << done * 10 + total;
        return true;
    });
    QCOMPARE(result.employees, 2);
    QCOMPARE(seen, (QList<int>{12, 22}));

    QSqlQuery q(m_db->Raw());
    QVERIFY(q.exec("select F_Code, F_Name, F_Bm, F_Sex, F_GL, F_JbGz, F_Birthday, F_BegDate, F_MarryIF "
                   "from Employee order by F_Code"));
    // Sorting by F_Code puts "1002" before "A001", so the numeric code comes first.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("1002"));   // a number cell as its text
    QCOMPARE(q.value(3).toBool(), false);
    QCOMPARE(q.value(6).toDate(), QDate(1900, 8, 14));         // empty date as the edit form stores it
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("A001"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("张三"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("人事部"));
    QCOMPARE(q.value(3).toBool(), true);
    QCOMPARE(q.value(4).toInt(), 12);
    // 500050 cents is the 5000.5 cell, kept to the cent.
    QCOMPARE(TMoney::FromVariant(q.value(5)).Cents(), 500050);
    QCOMPARE(q.value(6).toDate(), QDate(1980, 5, 17));
    QCOMPARE(q.value(8).toBool(), true);
    // One trail row per imported employee.
    QCOMPARE(count(*m_db, "select count(*) from AuditLog where F_Table = 'Employee'"), 2);
}

void TestEmpImport::badRowsAreMarked_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no name") << 1 << "" << "缺少姓名";
    QTest::newRow("no code") << 0 << "" << "缺少员工编号";
    QTest::newRow("code in the file twice") << 0 << "E001" << "与文件第 2 行重复";
    // OLD1 is inserted by the test itself before the check.
    QTest::newRow("code in the database") << 0 << "OLD1" << "在数据库中已存在";
    QTest::newRow("unknown department") << 2 << "外星部" << "部门“外星部”不存在";
    QTest::newRow("bad date") << 5 << "2019-02-30" << "入职时间“2019-02-30”不是日期";
    QTest::newRow("bad number") << 6 << "五年" << "工龄“五年”不是数字";
    QTest::newRow("bad amount") << 7 << "12.345" << "基本工资“12.345”不是金额";
    QTest::newRow("bad yes/no") << 9 << "也许" << "离职“也许”无法识别";
    QTest::newRow("bad sex") << 3 << "M?" << "性别“M?”无法识别";
    QTest::newRow("identity check character") << 8 << "110105194912310021" << "校验位错误（应为 X）";
    QTest::newRow("identity length") << 8 << "1101051949" << "身份证号：";
}

// One bad row among good ones: only it is marked, the others still import.
void TestEmpImport::badRowsAreMarked()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    // Makes OLD1 taken for the database-duplicate case; the other cases ignore it.
    QVERIFY(m_db->Exec("insert into Employee(F_Code, F_Name) values('OLD1', '老员工')"));
    QStringList bad = goodRow("E002", "王五");
    bad[column] = value;
    const QList<QVariantList> rows = asRows({kHeader, goodRow("E001", "赵一"), bad, goodRow("E003", "钱三")});
    TConnection &cnn = m_db->Dm().adoCnn;
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, rows, MapEmpImportColumns(rows.at(0)), false);
    QCOMPARE(plan.rows.size(), 3);
    QVERIFY2(plan.rows.at(0).Good(), qPrintable(plan.rows.at(0).problems.join(';')));
    QVERIFY2(plan.rows.at(2).Good(), qPrintable(plan.rows.at(2).problems.join(';')));
    QCOMPARE(plan.rows.at(1).line, 3);
    // Exactly one problem, because the changed cell is the row's only fault.
    QCOMPARE(plan.rows.at(1).problems.size(), 1);
    QVERIFY2(plan.rows.at(1).problems.at(0).contains(problem), qPrintable(plan.rows.at(1).problems.at(0)));
    // Only the two good rows are written, which makes three employees together with OLD1.
    QCOMPARE(ImportEmployees(cnn, plan, false).employees, 2);
    QCOMPARE(count(*m_db, "select count(*) from Employee"), 3);
}

void TestEmpImport::csvEncodings_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::newRow("UTF-8") << "UTF-8" << false;
    QTest::newRow("UTF-8 with byte-order mark") << "UTF-8" << true;
    QTest::newRow("GB18030") << "GB18030" << false;
}

void TestEmpImport::csvEncodings()
{
    QFETCH(QString, encoding);
    QFETCH(bool, bom);
    // The second name starts with a character outside the Basic Multilingual Plane, and it must
    // come back unchanged in every encoding.
    const QString text = csvText({kHeader, goodRow("E001", "欧阳靖"), goodRow("E002", "𠀾岚")});
    // Named by the data row, the encoder is checked to exist before use.
    QStringEncoder encoder(encoding.toLatin1().constData());
    QVERIFY(encoder.isValid());
    QByteArray bytes = encoder.encode(text);
    if (bom)
        bytes.prepend("\xEF\xBB\xBF");
    const QString path = m_dir->filePath("名单.csv");
    QVERIFY(writeBytes(path, bytes));
    const TTableFile file = ReadTableFile(path);
    // The reader reports the encoding it detected, with or without the mark.
    QCOMPARE(file.encoding, encoding);
    QCOMPARE(file.rows.size(), 3);
    QCOMPARE(file.rows.at(0).at(0).toString(), QStringLiteral("员工编号"));
    TConnection &cnn = m_db->Dm().adoCnn;
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, file.rows, MapEmpImportColumns(file.rows.at(0)), false);
    QCOMPARE(ImportEmployees(cnn, plan, false).employees, 2);
    QCOMPARE(m_db->Scalar("select F_Name from Employee where F_Code = 'E002'").toString(), QStringLiteral("𠀾岚"));
    QCOMPARE(m_db->Scalar("select F_Name from Employee where F_Code = 'E001'").toString(), QStringLiteral("欧阳靖"));
}

void TestEmpImport::csvQuotes()
{
    // Unquoted empty cells read as null and quoted empty ones as an empty string, and a quoted
    // cell may hold commas, doubled quotes and a line break. LF and CRLF both end a row, and a
    // row's trailing empty cells are dropped, as "last,," shows.
    const QList<QVariantList> rows = ParseCsvText("a,\"b,\"\"c\"\"\",,\"\",z\n\"多\n行\",x\r\n\r\nlast,,\r\n\r\n");
    QCOMPARE(rows.size(), 4);   // blank lines at the end dropped, the one between kept
    QCOMPARE(rows.at(0), (QVariantList{"a", "b,\"c\"", QVariant(), QString(""), "z"}));
    QCOMPARE(rows.at(1), (QVariantList{"多\n行", "x"}));
    QVERIFY(rows.at(2).isEmpty());
    QCOMPARE(rows.at(3), QVariantList{"last"});
}

// Unknown departments and code values: refused by default, created (once, with audit rows) on request.
void TestEmpImport::missingValuesCreatedOnRequest()
{
    QStringList a = goodRow("E001", "甲"), b = goodRow("E002", "乙"), bad = goodRow("E003", "");
    a[2] = b[2] = "新设部";
    a[4] = b[4] = "首席观察员";
    bad[2] = "坏行的部门";   // a row that is not written brings nothing along
    bad[4] = "坏行的职务";
    const QList<QVariantList> rows = asRows({kHeader, a, b, bad});
    TConnection &cnn = m_db->Dm().adoCnn;
    const QList<int> mapping = MapEmpImportColumns(rows.at(0));
    // Without creation every row fails: a and b name unknown values, and the third row has no
    // name.
    QCOMPARE(CheckEmployeeImport(cnn, rows, mapping, false).GoodRows(), 0);
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, rows, mapping, true);
    QCOMPARE(plan.GoodRows(), 2);
    // The department is listed once though two rows use it, and the bad row's values are not
    // listed.
    QCOMPARE(plan.newDepartments, QStringList{"新设部"});
    // New code values are grouped by table, and zw is the table checked below.
    QCOMPARE(plan.newCodeValues.value("zw"), QStringList{"首席观察员"});
    const TEmpImportResult result = ImportEmployees(cnn, plan, true);
    QCOMPARE(result.employees, 2);
    QCOMPARE(result.departments, 1);
    QCOMPARE(result.codeValues, 1);
    // The new department goes under 000, beside 01.
    QCOMPARE(m_db->Scalar("select F_Parent from DepartMent where F_Name = '新设部'").toString(), QStringLiteral("000"));
    QCOMPARE(count(*m_db, "select count(*) from DepartMent where F_Code = '01'"), 1);   // the new one did not take 01
    QCOMPARE(count(*m_db, "select count(*) from zw where F_Name = '首席观察员'"), 1);
    // Two employees, one department and one code value leave one trail row each.
    QCOMPARE(count(*m_db, "select count(*) from AuditLog"), 4);
}

void TestEmpImport::cancelWritesNothing()
{
    QStringList a = goodRow("E001", "甲");
    a[2] = "新设部";
    const QList<QVariantList> rows = asRows({kHeader, a, goodRow("E002", "乙"), goodRow("E003", "丙")});
    TConnection &cnn = m_db->Dm().adoCnn;
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, rows, MapEmpImportColumns(rows.at(0)), true);
    const TDbSnapshot before = SnapshotDatabase(m_db->Raw());
    // The callback sees done = 1 and goes on, then done = 2 and stops, after two employees, so
    // everything written so far, including the new department, must be undone.
    const TEmpImportResult result = ImportEmployees(cnn, plan, true, [](int done, int) { return done < 2; });
    QVERIFY(result.cancelled);
    QCOMPARE(result.employees, 0);
    // No transaction is left open on the connection.
    QVERIFY(!cnn.InTransaction());
    // An empty difference means every table matches the snapshot taken before the import.
    QCOMPARE(SnapshotDifference(before, SnapshotDatabase(m_db->Raw())), QString());
}

void TestEmpImport::codeTakenMeanwhileFailsWhole()
{
    const QList<QVariantList> rows = asRows({kHeader, goodRow("E001", "甲"), goodRow("E002", "乙")});
    TConnection &cnn = m_db->Dm().adoCnn;
    // The plan is checked while E002 is still free.
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, rows, MapEmpImportColumns(rows.at(0)), false);
    // Another entry takes E002 between checking and writing.
    QVERIFY(m_db->Exec("insert into Employee(F_Code, F_Name) values('E002', '别人录的')"));
    QVERIFY_THROWS_EXCEPTION(TDbError, ImportEmployees(cnn, plan, false));
    // E001 is not left behind either; only the other entry's row remains.
    QCOMPARE(count(*m_db, "select count(*) from Employee"), 1);
}

void TestEmpImport::failingStatementLeavesDatabase()
{
    QStringList a = goodRow("E001", "甲");
    a[2] = "新设部";
    a[4] = "新职务";
    const QList<QVariantList> rows = asRows({kHeader, a});
    TConnection &cnn = m_db->Dm().adoCnn;
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, rows, MapEmpImportColumns(rows.at(0)), true);
    bool told = false;
    // The action records in told whether ImportEmployees threw TDbError, and the check lambda
    // reports that and clears it for the next run.
    const TFaultRun run = RunUnderEveryFault(
        cnn, m_db->Raw(),
        [&] {
            try {
                ImportEmployees(cnn, plan, true);
            } catch (const TDbError &) {
                told = true;
            }
        },
        [&] { return std::exchange(told, false); });
    QVERIFY2(run.failures.isEmpty(), qPrintable(run.failures.join('\n')));
    QVERIFY(run.statements >= 6);   // department, code value, employee, each with its audit row
    QCOMPARE(count(*m_db, "select count(*) from Employee"), 1);
}

// A list exported under titles the user renamed maps back through the stored layouts.
void TestEmpImport::renamedTitlesMapBack()
{
    // Renames the F_Code caption stored for the empglyi grid layout.
    QVERIFY(m_db->Exec("update cfg_grid set F_Caption = '工作证号' where F_Name = 'empglyi' and F_FieldName = 'F_Code'"));
    TConnection &cnn = m_db->Dm().adoCnn;
    // Four titles: the renamed caption, the name with spaces and a colon, a field name in
    // capitals, and the plain name a second time.
    const QList<int> mapping = MapEmpImportColumns({"工作证号", "姓  名：", "F_BM", "姓名"}, StoredEmployeeTitles(cnn));
    QCOMPARE(mapping, (QList<int>{0, 1, 2, -1}));   // a field is taken once
}

// The employee list exported with every column shown imports back to the same employees.
void TestEmpImport::exportedListComesBack()
{
    TTestDb demo(true);
    QVERIFY2(demo.Ok(), qPrintable(demo.Error()));
    // Exports go to the test's temporary folder, where the file is looked for below.
    ConfigIni->WriteString("config", "ExportDir", m_dir->path());
    TConnection &cnn = demo.Dm().adoCnn;
    // Every field the import knows, by column name; the snapshot reads exactly these fields.
    const QStringList fields = [] {
        QStringList f;
        for (const TEmpImportField &x : EmpImportFields())
            f << x.column;
        return f;
    }();
    auto snapshot = [&] {
        QStringList rows;
        QSqlQuery q(demo.Raw());
        q.exec("select " + fields.join(',') + " from Employee order by F_Code");
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < fields.size(); ++i) {
                // Each value is turned into one text form so before and after compare whatever
                // type the engine returns: money through TMoney, dates as yyyy-MM-dd, yes/no
                // fields as 0 or 1, and years as a number.
                QVariant v = q.value(i);
                if (fields.at(i) == "F_JbGz")
                    cells << TMoney::FromVariant(v).ToString();
                else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                    cells << v.toDate().toString("yyyy-MM-dd");
                else if (v.typeId() == QMetaType::Bool || fields.at(i) == "F_Sex" || fields.at(i) == "F_Flag"
                         || fields.at(i) == "F_MarryIF" || fields.at(i) == "F_IfChild")
                    cells << QString::number(v.toBool());
                else if (fields.at(i) == "F_GL")
                    cells << QString::number(v.toDouble());
                else if (QDate::fromString(v.toString().left(10), "yyyy-MM-dd").isValid())
                    cells << v.toString().left(10);   // a date read back as text on one engine
                else
                    cells << v.toString();
            }
            rows << cells.join('|');
        }
        return rows;
    };
    const QStringList before = snapshot();
    // More than five employees, so the round trip covers real rows.
    QVERIFY(before.size() > 5);

    TRecordSet rs(&cnn);
    rs.SetSQL("select * from Employee order by F_Code");
    rs.Open();
    TDBGridEh grid;
    grid.SetDataSet(&rs);
    demo.Dm().LoadGridLayout(&grid, "empglyi");
    QList<TGridColumn> columns = grid.Columns();
    // With every column shown, every field reaches the file.
    for (TGridColumn &c : columns)
        c.Visible = true;
    grid.SetColumns(columns);
    {
        TMsgScript msgs;
        // Answers Yes to any question box the export shows, while the script lives until the end
        // of this block.
        msgs.Answer(QMessageBox::Yes);
        demo.Dm().ExportToExcel(&grid, QStringLiteral("员工档案"), false);
    }
    rs.Close();
    const QString path = QDir(m_dir->path()).filePath("员工档案.xlsx");
    QVERIFY(QFile::exists(path));

    // Deleting frees the same codes again for the import.
    QVERIFY(demo.Exec("delete from Employee"));
    const TTableFile file = ReadTableFile(path);
    const QList<int> mapping = MapEmpImportColumns(file.rows.at(0), StoredEmployeeTitles(cnn));
    // Every exported title maps to a field through the stored layout titles.
    QCOMPARE(mapping.count(-1), 0);
    const TEmpImportPlan plan = CheckEmployeeImport(cnn, file.rows, mapping, false);
    for (const TEmpImportRow &r : plan.rows)
        QVERIFY2(r.Good(), qPrintable(QString::number(r.line) + ": " + r.problems.join(';')));
    // Exactly as many employees are imported as there were before.
    QCOMPARE(ImportEmployees(cnn, plan, false).employees, before.size());
    const QStringList after = snapshot();
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(after.at(i), before.at(i));
}

// The window: the file's columns matched, the bad row marked in the preview, a changed column
// choice checked again, the good rows imported and the user told.
void TestEmpImport::windowMarksAndImports()
{
    QStringList bad = goodRow("E002", "乙");
    // An unreadable hire date makes E002 the one bad row.
    bad[5] = "昨天";
    const QString path = m_dir->filePath("名单.csv");
    QVERIFY(writeBytes(path, csvText({kHeader, goodRow("E001", "甲"), bad, goodRow("E003", "丙")}).toUtf8()));
    TFrmEmpImport form;
    QVERIFY(form.LoadFile(path));
    QCOMPARE(form.grdColumns->rowCount(), kHeader.size());
    // Row 1 of the column grid is the file's second column, 姓名, and its field choice sits in cell
    // column 1.
    auto *nameChoice = qobject_cast<QComboBox *>(form.grdColumns->cellWidget(1, 1));
    QVERIFY(nameChoice);
    QCOMPARE(nameChoice->currentText(), QStringLiteral("姓名"));
    QCOMPARE(form.grdPreview->rowCount(), 3);
    QCOMPARE(form.grdPreview->item(1, 0)->text(), QStringLiteral("3"));
    QVERIFY(form.grdPreview->item(1, 1)->text().contains("入职时间“昨天”不是日期"));
    // The bad row is coloured differently from a good one.
    QVERIFY(form.grdPreview->item(1, 2)->background().color() != form.grdPreview->item(0, 2)->background().color());
    QCOMPARE(form.lblSummary->text(), QStringLiteral("共 3 行，可以导入 2 行，有问题 1 行。"));

    nameChoice->setCurrentIndex(0);   // not imported: every row lacks a name
    QCOMPARE(form.Plan().GoodRows(), 0);
    // With no good row, the import button is off.
    QVERIFY(!form.btnImport->isEnabled());
    nameChoice->setCurrentIndex(nameChoice->findText("姓名"));
    QVERIFY(form.btnImport->isEnabled());

    TMsgScript msgs;
    form.btnImport->click();
    // The import reports its count in a message box, which the script captures.
    QCOMPARE(msgs.Texts(), QStringList{"已导入 2 名员工。"});
    QCOMPARE(count(*m_db, "select count(*) from Employee"), 2);
    // Checked again: the imported codes are now taken.
    QCOMPARE(form.Plan().GoodRows(), 0);
}

QTEST_MAIN(TestEmpImport)
#include "tst_empimport.moc"
