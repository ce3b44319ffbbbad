// The spreadsheet export: the workbook read back, the save question, the export folder, file
// names that are taken, opening the workbook, and cancelling a long export.
#include "FakeDesktop.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "TestDb.h"

#include "storage/ConfigIni.h"
#include "data/DataDm.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the eight columns of the export grid in field order. F_Bm (index 2) and F_Mem (index 7)
// are hidden, and the workbook tests depend on where those two sit.
QList<TGridColumn> employeeColumns()
{
    // Visible defaults to true, so only the two hidden columns pass the fourth argument.
    auto col = [](const char *field, const char *title, int width, bool visible = true) {
        TGridColumn c;
        c.FieldName = QString::fromUtf8(field);
        c.Title = QString::fromUtf8(title);
        c.Width = width;
        c.Visible = visible;
        return c;
    };
    return {col("F_Code", "编号", 60), col("F_Name", "姓名", 80), col("F_Bm", "部门", 100, false),
            col("F_GL", "工龄", 50), col("F_JbGz", "基本工资", 90), col("F_BegDate", "参加工作日期", 100),
            col("F_Sex", "性别", 40), col("F_Mem", "备注", 120, false)};
}

// Inserts n employees in one statement, using a recursive CTE that counts from 1 to n. Row n gets
// code '0'||n, name '员工'||n, F_GL = n and F_JbGz = 1000.5*n. For example, n = 2 gives code '02',
// F_GL 2 and wage 2001.0, and n = 4997 gives code '04997'. Exec's result is returned so callers
// can QVERIFY it.
bool addEmployees(TTestDb &db, int n)
{
    return db.Exec(QStringLiteral(
                       "insert into Employee (F_Code, F_Name, F_Bm, F_GL, F_JbGz, F_BegDate, F_Sex, F_Mem) "
                       "with recursive t(n) as (select 1 union all select n + 1 from t where n < %1) "
                       "select '0' || n, '员工' || n, '办公室', n, 1000.5 * n, '2020-03-15', true, '备注' from t")
                       .arg(n));
}

// The cells of the workbook's first sheet, row by row, each as [type, value].
QJsonArray readWorkbook(const QString &file)
{
    // The script loads the active sheet with openpyxl and prints each row as a list of [type name,
    // value] pairs. Dates are turned into ISO text so JSON can carry them, and ensure_ascii=False
    // keeps Chinese text unescaped.
    const char *script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in ws.iter_rows(values_only=True):
    rows.append([[type(v).__name__, v.isoformat() if hasattr(v, 'isoformat') else v] for v in row])
print(json.dumps(rows, ensure_ascii=False))
)";
    QProcess p;
    // The script is passed with -c, and the workbook path reaches it as sys.argv[1].
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // A run that is still going after 60 s, or one that exits nonzero, prints the script's stderr
    // and yields an empty array. The callers' size checks then fail.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    // Output that is not a JSON array also yields an empty array.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Builds one expected cell in the same [type, value] shape the script prints, so whole rows can be
// compared with QCOMPARE.
QJsonArray cell(const char *type, const QJsonValue &value)
{
    return QJsonArray{QString::fromLatin1(type), value};
}

// An empty cell reads back this way: openpyxl gives None, and json.dumps writes it as null.
const QJsonArray kEmpty = cell("NoneType", QJsonValue::Null);

} // namespace

// Each test works on a fresh database, temporary folder, record set and grid, all made in init and
// deleted in cleanup.
class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void workbookReadsBack();
    void answerNoLeavesNoFile();
    void rowsAsTheGridShowsThem();
    void displayRulesInTheWorkbook();
    void takenNameGetsANumber();
    void openingTheWorkbook_data();
    void openingTheWorkbook();
    void fileNameFromTheList();
    void defaultFolderIsRemembered();
    void folderThatCannotBeMade();
    void longExport_data();
    void longExport();

private:
    // Hidden files are listed as well, so a leftover partial or temporary file would make the
    // emptiness checks fail.
    QStringList filesInFolder() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

    // The four objects are owned here through raw pointers. cleanup deletes them and sets each
    // back to null.
    TTestDb *m_db = nullptr;
    QTemporaryDir *m_dir = nullptr;
    TRecordSet *m_rs = nullptr;
    TDBGridEh *m_grid = nullptr;
};

void TestExport::init()
{
    // Each test adds three employees to a fresh database. In the other tests' checks they are 01,
    // 02 and 03.
    m_db = new TTestDb;
    QVERIFY2(m_db->Ok(), qPrintable(m_db->Error()));
    QVERIFY(addEmployees(*m_db, 3));
    m_dir = new QTemporaryDir;
    // Points the export at this test's temporary folder. Every check on filesInFolder relies on
    // this.
    ConfigIni->WriteString("config", "ExportDir", m_dir->path());
    m_rs = new TRecordSet(&m_db->Dm().adoCnn);
    m_rs->SetSQL("select * from Employee order by F_ID");
    m_rs->Open();
    m_grid = new TDBGridEh;
    m_grid->SetDataSet(m_rs);
    m_grid->SetColumns(employeeColumns());
    // A row other than the first is made current, so that RecNo() == 0 after an export shows the
    // export moved back to the first row.
    m_rs->SetRecNo(2);
}

void TestExport::cleanup()
{
    // The grid is deleted first because it uses the record set, and the record set goes before the
    // database whose connection it was given.
    delete m_grid;
    delete m_rs;
    delete m_dir;
    delete m_db;
    m_grid = nullptr;
    m_rs = nullptr;
    m_dir = nullptr;
    m_db = nullptr;
}

// Title row, data rows, hidden columns left empty at their places, numbers as numbers, dates as
// dates, Chinese text as text; the question; the workbook opened; the query on its first row.
void TestExport::workbookReadsBack()
{
    TMsgScript msgs;
    // The scripted answer to the save question.
    msgs.Answer(QMessageBox::Yes);
    // The fake desktop records the URLs the export asks to open, so tests can check them without
    // opening anything.
    TFakeDesktop desktop;
    // The second argument is the workbook's base name. The third asks for the saved workbook to be
    // opened.
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), true);

    // Exactly one message, the save question, is shown after the rows have gone into the workbook.
    QCOMPARE(msgs.Count(), 1);
    const TMsgRequest q = msgs.Last();
    QCOMPARE(q.title, QStringLiteral("问题"));
    QCOMPARE(q.text, QStringLiteral("数据导出完成.确认保存吗？"));
    QCOMPARE(q.icon, QMessageBox::Question);
    QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No);

    // The file is the base name plus .xlsx, inside the ExportDir set in init.
    const QString file = QDir(m_dir->path()).filePath("员工档案.xlsx");
    QCOMPARE(filesInFolder(), QStringList{"员工档案.xlsx"});
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(file)});
    QCOMPARE(m_rs->RecNo(), 0);

    const QJsonArray rows = readWorkbook(file);
    // One title row plus the three employees.
    QCOMPARE(rows.size(), 4);
    // Titles are placed by column position. The hidden F_Bm keeps its place as an empty cell,
    // while the trailing hidden F_Mem leaves no cell, so the row has seven cells.
    const QJsonArray title{cell("str", "编号"), cell("str", "姓名"), kEmpty, cell("str", "工龄"),
                           cell("str", "基本工资"), cell("str", "参加工作日期"), cell("str", "性别")};
    QCOMPARE(rows.at(0).toArray(), title);
    for (int r = 1; r <= 3; ++r) {
        // Row r holds employee r. The wage's expected type follows whether the number is whole:
        // 1000.5 and 3001.5 read back as float, 2001.0 as int. The date comes back as a datetime
        // at midnight, and the true F_Sex as the text 是.
        const QJsonArray expected{cell("str", QStringLiteral("0%1").arg(r)), cell("str", QStringLiteral("员工%1").arg(r)),
                                  kEmpty, cell("int", r), cell(r % 2 ? "float" : "int", 1000.5 * r),
                                  cell("datetime", "2020-03-15T00:00:00"), cell("str", "是")};
        QCOMPARE(rows.at(r).toArray(), expected);
    }
}

// The grid's words for booleans; dates stay typed dates, the empty date an empty cell; money a
// number shown with two decimals.
void TestExport::displayRulesInTheWorkbook()
{
    // Employee 02 gets false for F_Sex and the date 1900-08-14. Later, in row 2, that date is
    // expected to read back as an empty cell under the DateByValue rule.
    QVERIFY(m_db->Exec("update Employee set F_Sex = false, F_BegDate = '1900-08-14' where F_Code = '02'"));
    // Requery lets the record set see the update that was made directly in the database.
    m_rs->Requery();
    // With this rule, true shows as 男 and false as 女. The workbook takes the grid's words instead
    // of the 是 seen in the first test.
    m_grid->SetDisplayRule(QStringLiteral("F_Sex"), DisplayRules::BoolWords(QStringLiteral("男"), QStringLiteral("女")));
    m_grid->SetDisplayRule(QStringLiteral("F_BegDate"), DisplayRules::DateByValue);
    TMsgScript msgs;
    msgs.Answer(QMessageBox::Yes);
    TFakeDesktop desktop;
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), false);
    const QString file = QDir(m_dir->path()).filePath("员工档案.xlsx");
    const QJsonArray rows = readWorkbook(file);
    QCOMPARE(rows.size(), 4);
    // Cell index 6 is F_Sex, 5 is F_BegDate and 4 is F_JbGz, counted in the grid's column order.
    QCOMPARE(rows.at(1).toArray().at(6).toArray(), cell("str", "男"));
    QCOMPARE(rows.at(2).toArray().at(6).toArray(), cell("str", "女"));
    QCOMPARE(rows.at(1).toArray().at(5).toArray(), cell("datetime", "2020-03-15T00:00:00"));
    QCOMPARE(rows.at(2).toArray().at(5).toArray(), kEmpty);
    // Employee 02's wage, 2 * 1000.5, is still stored as a number.
    QCOMPARE(rows.at(2).toArray().at(4).toArray(), cell("int", 2001));

    // A second script reads the number format of cell E2: column E is the fifth column, F_JbGz, in
    // the first employee's row.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl; print(openpyxl.load_workbook(sys.argv[1]).active['E2'].number_format)"), file});
    QVERIFY(p.waitForFinished(60000));
    // Money cells stay numbers but carry the two-decimal format 0.00.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("0.00"));
}

void TestExport::answerNoLeavesNoFile()
{
    TMsgScript msgs;
    // Answering No to the save question means no file is written and nothing is opened, yet the
    // first row is still made current.
    msgs.Answer(QMessageBox::No);
    TFakeDesktop desktop;
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), true);
    QCOMPARE(msgs.Count(), 1);
    QVERIFY(filesInFolder().isEmpty());
    QVERIFY(desktop.openedUrls.isEmpty());
    QCOMPARE(m_rs->RecNo(), 0);
}

// The visible rows of a sorted and filtered query, in their order; afterwards the first of them
// is current.
void TestExport::rowsAsTheGridShowsThem()
{
    // Sorting by F_GL descending puts 03 first. The filter keeps department 办公室, which all three
    // employees have until employee 02 is moved to another department.
    m_rs->SetSort(QStringLiteral("F_GL DESC"));
    m_rs->SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Bm"), QStringLiteral("办公室")));
    m_rs->SetFiltered(true);
    QVERIFY(m_db->Exec(QStringLiteral("update Employee set F_Bm = '财务部' where F_Code = '02'")));
    // After Requery, the filter leaves 03 and then 01.
    m_rs->Requery();
    m_rs->SetRecNo(1);
    TMsgScript msgs;
    msgs.Answer(QMessageBox::Yes);
    TFakeDesktop desktop;
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), false);
    const QJsonArray rows = readWorkbook(QDir(m_dir->path()).filePath("员工档案.xlsx"));
    // The title plus two rows: the filtered-out employee is not exported.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).toArray().at(0).toArray(), cell("str", "03"));
    QCOMPARE(rows.at(2).toArray().at(0).toArray(), cell("str", "01"));
    QCOMPARE(m_rs->RecNo(), 0);
    // The current row is the first one shown, 03, not the first by F_ID.
    QCOMPARE(m_rs->FieldValue("F_Code").toString(), QStringLiteral("03"));
}

// Someone's earlier workbook of the same name stays as it is.
void TestExport::takenNameGetsANumber()
{
    // An existing file under the name the export wants, holding bytes that are not a workbook.
    QFile old(QDir(m_dir->path()).filePath("员工档案.xlsx"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    TMsgScript msgs;
    msgs.Answer(QMessageBox::Yes);
    // Two answers are queued, one for each export's save question.
    msgs.Answer(QMessageBox::Yes);
    TFakeDesktop desktop;
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), true);
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), true);
    // The numbers start at 2: the first export takes (2) and the second takes (3). QDir sorts by
    // name, and '(' sorts before '.', so the plain name is listed last.
    QCOMPARE(filesInFolder(), (QStringList{"员工档案(2).xlsx", "员工档案(3).xlsx", "员工档案.xlsx"}));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier"));
    QCOMPARE(desktop.openedUrls.last(), QUrl::fromLocalFile(QDir(m_dir->path()).filePath("员工档案(3).xlsx")));
    // The (2) file is a complete workbook: a title row plus three rows.
    QCOMPARE(readWorkbook(QDir(m_dir->path()).filePath("员工档案(2).xlsx")).size(), 4);
}

void TestExport::openingTheWorkbook_data()
{
    // Columns are: whether to open the workbook, whether the desktop can open it, the expected
    // number of open requests, and whether a second message gives the path.
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("programThere");
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("told");
    QTest::newRow("opened") << true << true << 1 << false;
    // When opening fails, the open is still requested exactly once.
    QTest::newRow("no program") << true << false << 1 << true;
    QTest::newRow("not asked to") << false << true << 0 << false;
}

// With no program for it, the user is told where the workbook is.
void TestExport::openingTheWorkbook()
{
    QFETCH(bool, show);
    QFETCH(bool, programThere);
    QFETCH(int, opened);
    QFETCH(bool, told);
    TMsgScript msgs;
    msgs.Answer(QMessageBox::Yes);
    TFakeDesktop desktop;
    // With urlsOpen false, the fake desktop's open fails.
    desktop.urlsOpen = programThere;
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("合同到期统计"), show);
    QCOMPARE(desktop.openedUrls.size(), opened);
    // The save question, plus one more message when the user is told the path.
    QCOMPARE(msgs.Count(), told ? 2 : 1);
    if (told) {
        // The path message is of kind 0, unlike the kind 3 of the folder error further down.
        QCOMPARE(msgs.Last().kind, 0);
        // The path is expected with the platform's native separators.
        const QString path = QDir::toNativeSeparators(QDir(m_dir->path()).filePath("合同到期统计.xlsx"));
        QVERIFY2(msgs.Last().text.contains(path), qPrintable(msgs.Last().text));
    }
}

// Characters no file name may hold become "_".
void TestExport::fileNameFromTheList()
{
    TMsgScript msgs;
    msgs.Answer(QMessageBox::Yes);
    TFakeDesktop desktop;
    // '/', ':' and '?' each become '_'. The slash does not create a subfolder.
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工/档案:2024?"), false);
    QCOMPARE(filesInFolder(), QStringList{"员工_档案_2024_.xlsx"});
}

// Without a folder in the configuration: the documents folder, made when missing and written
// to the configuration.
void TestExport::defaultFolderIsRemembered()
{
    // HOME and XDG_CONFIG_HOME point into a fresh temporary folder, so the documents location lies
    // inside it and does not exist yet.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    // An empty ExportDir counts as having no folder configured.
    ConfigIni->WriteString("config", "ExportDir", "");
    // Read after the environment change, so it names the same folder the export will pick.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    TMsgScript msgs;
    msgs.Answer(QMessageBox::Yes);
    TFakeDesktop desktop;
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), false);
    // The environment is restored before the checks, so a failing QVERIFY cannot leave it changed.
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);

    // Checks that the documents location really moved into the temporary home. Otherwise the
    // export would have written into the real user's folder.
    QVERIFY2(documents.startsWith(home.path()), qPrintable(documents));
    QVERIFY(QFile::exists(QDir(documents).filePath("员工档案.xlsx")));
    // The folder that was used is written back to the configuration as ExportDir.
    QCOMPARE(ConfigIni->ReadString("config", "ExportDir"), documents);
}

void TestExport::folderThatCannotBeMade()
{
    // A plain file named blocker makes it impossible to create blocker/导出 as a folder.
    QFile blocker(m_dir->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConfigIni->WriteString("config", "ExportDir", m_dir->filePath("blocker/导出"));
    // No answers are queued: the export must fail before it asks the save question.
    TMsgScript msgs;
    TFakeDesktop desktop;
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), true);
    QCOMPARE(msgs.Count(), 1);
    // The single message is the error, of kind 3.
    QCOMPARE(msgs.Last().kind, 3);
    // Nothing besides the blocker appeared in the temporary folder.
    QCOMPARE(filesInFolder(), QStringList{"blocker"});
    QVERIFY(desktop.openedUrls.isEmpty());
    QCOMPARE(m_rs->RecNo(), 0);
}

void TestExport::longExport_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("to the end") << false;
    QTest::newRow("cancelled") << true;
}

// A long export shows its progress; cancelling it asks nothing and leaves no file.
void TestExport::longExport()
{
    QFETCH(bool, cancel);
    // 4997 more rows make 5000 in all. Codes and names repeat between the two batches, and the
    // last row by F_ID is the second batch's employee 4997.
    QVERIFY(addEmployees(*m_db, 4997));
    // Reopening makes the record set hold the new rows, and row 100 is then made current.
    m_rs->Open();
    m_rs->SetRecNo(100);
    TMsgScript msgs;
    msgs.Answer(QMessageBox::Yes);
    TFakeDesktop desktop;
    QString label;
    // The handler runs on the next modal window, which must be the progress dialog. When cancel is
    // set, it cancels right away.
    OnNextModal([&](QWidget *modal) {
        auto *progress = qobject_cast<QProgressDialog *>(modal);
        QVERIFY(progress);
        label = progress->labelText();
        if (cancel)
            progress->cancel();
    });
    m_db->Dm().ExportToExcel(m_grid, QStringLiteral("员工档案"), false);
    // Fails if the handler never ran, that is, if no modal window appeared.
    QVERIFY(ModalActionsDone());
    QVERIFY(!label.isEmpty());
    // Both a finished and a cancelled export leave the first row current.
    QCOMPARE(m_rs->RecNo(), 0);
    if (cancel) {
        // A cancelled export asks nothing and leaves no partial file behind.
        QCOMPARE(msgs.Count(), 0);
        QVERIFY(filesInFolder().isEmpty());
    } else {
        QCOMPARE(msgs.Count(), 1);
        const QJsonArray rows = readWorkbook(QDir(m_dir->path()).filePath("员工档案.xlsx"));
        // 5000 data rows plus the title. Index 5000 is the last row inserted.
        QCOMPARE(rows.size(), 5001);
        QCOMPARE(rows.at(5000).toArray().at(1).toArray(), cell("str", "员工4997"));
    }
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
