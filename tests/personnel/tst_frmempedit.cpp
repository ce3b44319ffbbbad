// The employee edit form: add and modify saves, the empty-date rule, the code checks, photos,
// failures and the refresh of the list's rows.
#include "FakeDesktop.h"
#include "ModalHelper.h"
#include "MsgScript.h"
#include "FormFill.h"
#include "TestDb.h"

#include "storage/Clock.h"
#include "data/DataDm.h"
#include "storage/SqlDialect.h"
#include "personnel/FrmEmpEdit.h"
#include "personnel/RecordFormNavigator.h"
#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A control, its column, how the column compares ('t' text, 'd' date, 'b' flag, 'n' number),
// what is put in and what the table then holds.
struct TField
{
    // Object name of the form's widget; the helpers shown, put and control receive it by name, so
    // it must match the form's own object names exactly.
    const char *control;
    const char *column;
    // The letter also steers emptyShown, loadedShown and the expected empty values in
    // emptyEmployee, and is handed to storedText so each column is compared in its own form.
    char kind;
    QString typed;
    // Where this differs from typed, the row pins a save rule: " 王小明 " is stored trimmed as "王小明",
    // but cbbGrade keeps " 工程师 ", edtSfz keeps its trailing blank, dtpEndDate left empty becomes
    // 1900-08-14, and ceJbGz "4500.50" reads back as "4500.5".
    QString stored;
};

// The list is built once and shared by every test. put is called in this order, so edtCode is
// always the last control filled.
const QList<TField> &employeeFields()
{
    // Every text row that has blanks around its value tests trimming. Rows whose typed and stored
    // values match tell which fields keep their text exactly as typed.
    static const QList<TField> fields = {
        {"edtName", "F_Name", 't', " 王小明 ", "王小明"},
        {"cbbDept", "F_Bm", 't', " 技术部 ", "技术部"},
        {"cbbSex", "F_Sex", 'b', "男", "1"},
        {"cbbZw", "F_Zw", 't', " 工程师 ", "工程师"},
        {"cbbrsbz", "F_RsBz", 't', " 正式员工 ", "正式员工"},
        {"cbbeducation", "F_educate", 't', " 本科 ", "本科"},
        {"cbbxltype", "F_xltype", 't', " 全日制 ", "全日制"},
        {"cbbForeign", "F_foreign", 't', " 英语 ", "英语"},
        {"edtcollege", "F_college", 't', " 北京大学 ", "北京大学"},
        {"edtzy", "F_zy", 't', " 计算机 ", "计算机"},
        {"dtpByDate", "F_byDate", 'd', "2010-07-01", "2010-07-01"},
        {"rceGl", "F_GL", 'n', "12", "12"},
        {"cbbGrade", "F_Grade", 't', " 工程师 ", " 工程师 "},
        {"dtpBegDate", "F_BegDate", 'd', "2012-03-05", "2012-03-05"},
        {"dtpzzdate", "F_zzdate", 'd', "2012-06-05", "2012-06-05"},
        {"dtpEndDate", "F_EndDate", 'd', "", "1900-08-14"},
        {"Mem1", "F_ZyZs", 't', "证书甲\n证书乙", "证书甲\n证书乙"},
        {"CheckBox1", "F_Flag", 'b', "0", "0"},
        {"dtpBirthday", "F_Birthday", 'd', "1988-02-29", "1988-02-29"},
        {"edtSfz", "F_sfz", 't', "11010819880229001X ", "11010819880229001X "},
        {"cbbFolk", "F_Folk", 't', "汉族", "汉族"},
        {"cbbZzmm", "F_ZzMm", 't', "群众", "群众"},
        {"cbbDeGree", "F_Degree", 't', "职员", "职员"},
        {"edtAddress", "F_Address", 't', "北京海淀", "北京海淀"},
        {"edtNative", "F_Native", 't', "中关村大街1号", "中关村大街1号"},
        {"cbbContext", "F_Context", 't', "城镇", "城镇"},
        {"edtPhone", "F_Phone", 't', "010-12345678", "010-12345678"},
        {"edtHandPhone", "F_HandPhone", 't', "13800000000", "13800000000"},
        {"edtPostCode", "F_PostCode", 't', "100080", "100080"},
        {"Mem2", "F_Character", 't', "开朗", "开朗"},
        {"cbMarryIF", "F_MarryIF", 'b', "1", "1"},
        {"CheckBox2", "F_IfChild", 'b', "1", "1"},
        {"Mem3", "F_Child", 't', "一子", "一子"},
        {"ceJbGz", "F_JbGz", 'n', "4500.50", "4500.5"},
        {"Mem4", "F_Relation", 't', "信条", "信条"},
        {"mem5", "F_ZhPj", 't', "技能", "技能"},
        {"Mem6", "F_Speciality", 't', "特长", "特长"},
        {"Mem7", "F_Mem", 't', " 备注", " 备注"},
        {"edtCode", "F_Code", 't', " E001 ", "E001"},
    };
    // Returns a reference to the function-local static, so the loops over it copy no list.
    return fields;
}

// What a control shows in the empty form.
QString emptyShown(const TField &f)
{
    // cbbSex is stored as a flag, but the empty form shows it blank rather than "0"; every other
    // flag control shows "0".
    if (f.kind == 'b' && QLatin1String(f.control) != QLatin1String("cbbSex"))
        return QStringLiteral("0");
    // The two number controls differ in the empty form: ceJbGz shows two decimals ("0.00") and
    // rceGl shows a bare "0".
    if (f.kind == 'n')
        return QLatin1String(f.control) == QLatin1String("ceJbGz") ? QStringLiteral("0.00") : QStringLiteral("0");
    // Texts and dates are blank. An unticked date picker shows no text, which nothingInvented
    // checks through ShownText.
    return QString();
}

// What a control shows when the saved row is loaded again: texts as stored, the rest as typed.
QString loadedShown(const TField &f)
{
    // For example, edtName loads as "王小明", the trimmed stored text. dtpEndDate loads blank even
    // though the table holds 1900-08-14, cbbSex loads "男" rather than "1", and ceJbGz loads
    // "4500.50" rather than "4500.5".
    return f.kind == 't' ? f.stored : f.typed;
}

QVariant employeeColumn(TTestDb &db, const QString &column, const QString &code)
{
    // The column and the code are spliced into the statement text. Every caller passes a column
    // name from employeeFields or a fixed code.
    return db.Scalar(QStringLiteral("select %1 from Employee where F_Code = '%2'").arg(column, code));
}

int employees(TTestDb &db)
{
    // Counts every row, departed ones included, unlike the filtered rows from openEmployeeRows.
    // listRefresh relies on that gap: 4 here against 3 in the list.
    return db.Scalar("select count(*) from Employee").toInt();
}

// The list window's employee rows: every employee by code, departed ones filtered out.
void openEmployeeRows(TRecordSet &rows)
{
    // Ordering by code fixes each row's position. In listRefresh, "E0015" sorts between E001 and
    // E002, and the test expects RecNo 1 after saving it.
    rows.SetSQL(QStringLiteral("select * from Employee order by f_code "));
    // Rows whose F_Flag is true are hidden. CheckBox1 writes F_Flag, so ticking it on the form
    // drops that employee from these rows.
    rows.SetFilter(TRecordSet::FieldEquals(QStringLiteral("F_Flag"), false));
    rows.SetFiltered(true);
    // The statement and the filter are set first, so the first read is already filtered.
    rows.Open();
}

void insertEmployees(TTestDb &db)
{
    // Only these columns are set. F_zzdate, F_EndDate and F_Birthday are left out, so
    // nothingInvented can expect an empty box for them. E002 is female with the salary 3200.25
    // that modifyMode reads back.
    db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Sex, F_Flag, F_JbGz, F_byDate, F_BegDate) values "
            "('E001', '甲', '技术部', true, false, 3000, '2001-01-01', '2002-02-02'), "
            "('E002', '乙', '销售部', false, false, 3200.25, '2003-03-03', '2004-04-04')");
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array instead of a hash.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Comparing SHA-1 hashes of whole contents tells whether a copy has the same bytes as its
    // source.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// A small picture of one colour in the given format.
QString makePicture(const QString &path, Qt::GlobalColor color, const char *format = "JPG")
{
    // Each colour gives different file contents. In photoCopiedOnce, the red and blue pictures
    // share a file name yet hash differently.
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(color);
    // QImage::save does not create directories, so subfolders such as "a/" and "b/" are made
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed write only warns. The later hash comparisons are what would then fail.
    if (!image.save(path, format))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// QtTest runs init before each slot and cleanup after it. m_program lives as long as the test
// object, so every slot shares one program directory.
class TestFrmEmpEdit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addMode();
    void emptyEmployee();
    void modifyMode();
    void dateBoundary_data();
    void dateBoundary();
    void nothingInvented();
    void codeChecks();
    void listRefresh();
    void refill();
    void photoCopiedOnce();
    void photoFormats_data();
    void photoFormats();
    void photoUnreadableOrCleared();
    void photoFolderBesideDatabase();
    void forcedFailure_data();
    void forcedFailure();
    void longTextsCut();
    void enterMovesOn();
    void layoutAndShots();

private:
    // Serves as the program directory; photo copies land in its "images" folder.
    QTemporaryDir m_program;
};

void TestFrmEmpEdit::init()
{
    // Pinning the clock makes HrmToday and a freshly ticked picker give 2024-07-01, which
    // dateBoundary and nothingInvented compare against.
    PinClock(QDateTime(QDate(2024, 7, 1), QTime(9, 15, 30)));
    QVERIFY(m_program.isValid());
    // Each test starts with no "images" folder. photoCopiedOnce depends on this to get the names
    // photo.jpg, photo_2.jpg and photo_3.jpg in that order.
    QDir(m_program.filePath("images")).removeRecursively();
    // SetProgramDir is static, so it sets where PhotoFolder looks for every form created
    // afterwards.
    TFrmEmpEdit::SetProgramDir(m_program.path());
}

void TestFrmEmpEdit::cleanup()
{
    // Clears the static program directory again, including the plain file that
    // photoFolderBesideDatabase sets.
    TFrmEmpEdit::SetProgramDir(QString());
}

// Two employees in one opening: every field stored by its own rule, the form emptied after each
// save, the list's rows on the saved employee, the cancel result at the end.
void TestFrmEmpEdit::addMode()
{
    // Each test expects an empty Employee table from a new TTestDb. The counts of 2 after
    // insertEmployees rest on that.
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // Records every message the form raises; Count() of 0 means no message box appeared.
    TMsgScript msgs;
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit form;
    // With the list's rows set, each successful save requeries them and moves them to the saved
    // employee.
    form.SetListRows(&rows);
    bool ran = false;
    // EditRecord blocks until the dialog closes, so the checks run in this callback once the modal
    // form is up. ran proves afterwards that it was reached.
    OnNextModal([&](QWidget *) {
        ran = true;
        QCOMPARE(form.windowTitle(), QStringLiteral("员工档案编辑 - 添加记录"));
        // In add mode the record navigator is hidden, and the form opens on the first page with
        // focus in edtName.
        QVERIFY(form.dbnLl->isHidden());
        QCOMPARE(form.PageControl1->currentIndex(), 0);
        QCOMPARE(form.focusWidget(), form.edtName);
        for (const TField &f : employeeFields())
            QCOMPARE(shown(&form, f.control), emptyShown(f));
        for (const TField &f : employeeFields())
            put(&form, f.control, f.typed);
        // Leaving the form on page 2 shows that a successful save returns it to page 0.
        form.PageControl1->setCurrentIndex(2);
        // btnAddClick is called directly for its result: true only when the row was written.
        QVERIFY(form.btnAddClick());
        for (const TField &f : employeeFields())
            QCOMPARE(storedText(employeeColumn(db, QLatin1String(f.column), "E001"), f.kind), f.stored);
        QCOMPARE(employeeColumn(db, "F_PhotoPath", "E001").toString(), QString());
        for (const TField &f : employeeFields())
            QCOMPARE(shown(&form, f.control), emptyShown(f));
        QCOMPARE(form.PageControl1->currentIndex(), 0);
        // The list's rows now stand on the employee just saved.
        QCOMPARE(rows.AsString("F_Code"), QStringLiteral("E001"));

        // After the form has emptied itself, only code and name are set, so the second employee is
        // saved from the reset state.
        form.edtCode->setText(QStringLiteral("E002"));
        form.edtName->setText(QStringLiteral("第二个"));
        QVERIFY(form.btnAddClick());
        QCOMPARE(employees(db), 2);
        QCOMPARE(rows.AsString("F_Name"), QStringLiteral("第二个"));
        // Cancelling closes the dialog. In add mode EditRecord then returns an empty string, as
        // checked just below.
        form.btnExit->click();
    });
    QCOMPARE(form.EditRecord(TEditMode::Add), QString());
    QVERIFY(ran);
    QCOMPARE(msgs.Count(), 0);
    // Compares the number in SQL, not through text, so 4500.50 and 4500.5 both match.
    QVERIFY(db.Scalar("select count(*) from Employee where F_JbGz = 4500.50").toInt() == 1);
}

// Only a code: empty texts, the empty date in all five date columns, false flags, zero numbers;
// loaded again every picker is unchecked.
void TestFrmEmpEdit::emptyEmployee()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    {
        TFrmEmpEdit form;
        // PrepareEdit sets the form up without showing it, so the save can run with no modal loop.
        form.PrepareEdit(TEditMode::Add);
        form.edtCode->setText(QStringLiteral("E001"));
        QVERIFY(form.btnAddClick());
    }
    for (const TField &f : employeeFields()) {
        // F_Code holds "E001" rather than an empty value, so it is skipped.
        if (QLatin1String(f.column) == QLatin1String("F_Code"))
            continue;
        const QVariant v = employeeColumn(db, QLatin1String(f.column), "E001");
        // No column may be null. Even an empty form writes a value into each one.
        QVERIFY2(!v.isNull(), f.column);
        // For example, an empty date is stored as 1900-08-14, an unticked flag as 0 and an empty
        // number as 0.
        const QString expected = f.kind == 'd' ? QStringLiteral("1900-08-14")
            : f.kind == 'b'                    ? QStringLiteral("0")
            : f.kind == 'n'                    ? QStringLiteral("0")
                                               : QString();
        QCOMPARE(storedText(v, f.kind), expected);
    }
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit form;
    // The form's table gets the list's rows. The code in edtCode picks the employee that
    // PrepareEdit loads in modify mode.
    form.QryTable->Clone(rows);
    form.edtCode->setText(QStringLiteral("E001"));
    form.PrepareEdit(TEditMode::Modify);
    for (const TField &f : employeeFields()) {
        if (f.kind == 'd')
            QCOMPARE(shown(&form, f.control), QString());
    }
    // F_Sex false is shown as 女, not as an empty choice.
    QCOMPARE(form.cbbSex->currentText(), QStringLiteral("女"));
    QCOMPARE(msgs.Count(), 0);
}

// Modify: the employee of the code is shown; the navigator drops edits; the save writes that
// employee only, closes with OK and returns the code.
void TestFrmEmpEdit::modifyMode()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    insertEmployees(db);
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    // The list stands on E002, the same employee the form is about to edit.
    rows.Last();
    TFrmEmpEdit form;
    form.SetListRows(&rows);
    form.QryTable->Clone(rows);
    form.edtCode->setText(QStringLiteral("E002"));
    bool ran = false;
    OnNextModal([&](QWidget *) {
        ran = true;
        QCOMPARE(form.windowTitle(), QStringLiteral("员工档案编辑 - 修改记录"));
        // Modify mode shows the navigator and fills the controls from E002's row.
        QVERIFY(!form.dbnLl->isHidden());
        QCOMPARE(form.edtName->text(), QStringLiteral("乙"));
        QCOMPARE(form.cbbSex->currentText(), QStringLiteral("女"));
        QCOMPARE(form.ceJbGz->text(), QStringLiteral("3200.25"));
        form.edtName->setText(QStringLiteral("改过的"));
        // Moving to the first record drops the unsaved name. Coming back with Next shows "乙"
        // again, not "改过的".
        form.dbnLl->btnFirst->click();
        QCOMPARE(form.edtCode->text(), QStringLiteral("E001"));
        QCOMPARE(form.cbbSex->currentText(), QStringLiteral("男"));
        form.dbnLl->btnNext->click();
        QCOMPARE(form.edtName->text(), QStringLiteral("乙"));
        // The blanks around the new name are trimmed on save, giving "乙二".
        form.edtName->setText(QStringLiteral(" 乙二 "));
        // A real click, unlike btnAddClick, closes the dialog with OK, so EditRecord returns the
        // edited code "E002".
        form.btnAdd->click();
    });
    QCOMPARE(form.EditRecord(TEditMode::Modify), QStringLiteral("E002"));
    QVERIFY(ran);
    QCOMPARE(employeeColumn(db, "F_Name", "E002").toString(), QStringLiteral("乙二"));
    QCOMPARE(employeeColumn(db, "F_Name", "E001").toString(), QStringLiteral("甲"));
    // Columns not touched on the form keep their stored values through the save.
    QCOMPARE(DateText(employeeColumn(db, "F_BegDate", "E002")), QStringLiteral("2004-04-04"));
    QCOMPARE(employeeColumn(db, "F_JbGz", "E002").toDouble(), 3200.25);
    // The list's rows show the new name without reopening.
    QCOMPARE(rows.AsString("F_Name"), QStringLiteral("乙二"));
    QCOMPARE(msgs.Count(), 0);

    // Everything the form saved comes back as it was put in.
    QVERIFY(db.Exec("delete from Employee"));
    {
        TFrmEmpEdit add;
        add.PrepareEdit(TEditMode::Add);
        for (const TField &f : employeeFields())
            put(&add, f.control, f.typed);
        QVERIFY(add.btnAddClick());
    }
    // Requery brings the new E001 into the rows before they are cloned.
    rows.Requery();
    TFrmEmpEdit again;
    again.QryTable->Clone(rows);
    again.edtCode->setText(QStringLiteral("E001"));
    again.PrepareEdit(TEditMode::Modify);
    // Each control must show its loadedShown value: stored text for texts, and the typed value for
    // dates, flags and numbers.
    for (const TField &f : employeeFields())
        QCOMPARE(shown(&again, f.control), loadedShown(f));
}

void TestFrmEmpEdit::dateBoundary_data()
{
    // Each value is an SQL literal spliced unquoted into the insert, so "null" inserts no date at
    // all.
    QTest::addColumn<QString>("stored");
    // Names are separated by blanks; an empty string means that no picker is ticked.
    QTest::addColumn<QString>("dated");     // the pickers that are checked
    // On this day only the graduation and joining pickers count as dated; one day later all five
    // do.
    QTest::newRow("1901-08-14") << "'1901-08-14'" << "dtpByDate dtpBegDate";
    QTest::newRow("1901-08-15") << "'1901-08-15'" << "dtpByDate dtpBegDate dtpzzdate dtpEndDate dtpBirthday";
    QTest::newRow("1901-08-13") << "'1901-08-13'" << "";
    QTest::newRow("empty date") << "'1900-08-14'" << "";
    QTest::newRow("missing") << "null" << "";
}

// 毕业时间 and 入职时间 count 1901-08-14 as a date, the other three only later days.
void TestFrmEmpEdit::dateBoundary()
{
    QFETCH(QString, stored);
    QFETCH(QString, dated);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // The same value goes into all five date columns, so one row tests every picker against one
    // day.
    QVERIFY(db.Exec(QStringLiteral("insert into Employee (F_Code, F_byDate, F_BegDate, F_zzdate, F_EndDate, "
                                   "F_Birthday) values ('E001', %1, %1, %1, %1, %1)")
                        .arg(stored)));
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit form;
    form.QryTable->Clone(rows);
    form.edtCode->setText(QStringLiteral("E001"));
    form.PrepareEdit(TEditMode::Modify);
    // SkipEmptyParts turns "" into an empty list rather than a list holding one empty name.
    const QStringList checked = dated.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const char *name : {"dtpByDate", "dtpBegDate", "dtpzzdate", "dtpEndDate", "dtpBirthday"}) {
        // control looks the widget up by object name. The cast yields null if the name does not
        // name a TDateCheckEdit.
        auto *picker = qobject_cast<TDateCheckEdit *>(control(&form, name));
        const bool expected = checked.contains(QLatin1String(name));
        QVERIFY2(picker->Checked() == expected, name);
        // An unticked picker still holds a date, the pinned today, ready for when it is ticked.
        if (!expected)
            QCOMPARE(picker->Date(), HrmToday());
    }
}

// The form shows no data the employee does not have: unticked dates are empty boxes (ticking
// one offers today), the photo frame says how to add a photo, and the two required fields are
// marked without changing their captions.
void TestFrmEmpEdit::nothingInvented()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    insertEmployees(db);
    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    // Every picker in an empty add form starts unticked and shows no text.
    for (TDateCheckEdit *picker : form.findChildren<TDateCheckEdit *>()) {
        QVERIFY(!picker->Checked());
        QCOMPARE(picker->ShownText(), QString());
    }
    form.dtpBegDate->CheckBox()->click();
    // Ticking offers the pinned today. Unticking blanks the text, but Date() keeps 2024-07-01.
    QCOMPARE(form.dtpBegDate->ShownText(), QStringLiteral("2024-07-01"));
    form.dtpBegDate->CheckBox()->click();
    QCOMPARE(form.dtpBegDate->ShownText(), QString());
    QCOMPARE(form.dtpBegDate->Date(), QDate(2024, 7, 1));
    QVERIFY(!form.HasPicture());
    // With no picture, Image1 carries a text prompting the user to load one.
    QVERIFY(form.Image1->text().contains(QStringLiteral("载入图片")));
    for (QLineEdit *required : {form.edtName, form.edtCode}) {
        QCOMPARE(required->placeholderText(), QStringLiteral("必填"));
        QLabel *caption = nullptr;
        // The caption is the label whose buddy is the field; if several match, the last one found
        // wins.
        for (QLabel *label : form.findChildren<QLabel *>())
            if (label->buddy() == required)
                caption = label;
        // Fails when no label is a buddy of the required field.
        QVERIFY(caption);
        QVERIFY(caption->text() == QStringLiteral("姓  名：") || caption->text() == QStringLiteral("员工编号："));
    }

    // A stored date shows; the one left empty stays an empty box.
    TRecordSet rows(&db.Dm().adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit modify;
    modify.QryTable->Clone(rows);
    modify.edtCode->setText(QStringLiteral("E001"));
    modify.PrepareEdit(TEditMode::Modify);
    QCOMPARE(modify.dtpBegDate->ShownText(), QStringLiteral("2002-02-02"));
    // F_EndDate was never inserted for E001, so its picker stays blank, while the stored begin
    // date shows.
    QCOMPARE(modify.dtpEndDate->ShownText(), QString());
}

// The employee number: required, unique among employees (the employee's own number may stay),
// stored trimmed.
void TestFrmEmpEdit::codeChecks()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    insertEmployees(db);
    {
        TFrmEmpEdit form;
        form.PrepareEdit(TEditMode::Add);
        form.edtName->setText(QStringLiteral("丙"));
        // The missing code is reported with kind 1 and nothing is written. The duplicate below is
        // reported with kind 0.
        QVERIFY(!form.btnAddClick());
        QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("员工编号不能为空！")});
        QCOMPARE(msgs.Last().kind, 1);
        msgs.Clear();
        form.edtCode->setText(QStringLiteral("E001"));
        QVERIFY(!form.btnAddClick());
        QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("员工编号重复，请重新输入！")});
        QCOMPARE(msgs.Last().kind, 0);
        // A rejected save leaves the typed name on the form.
        QCOMPARE(form.edtName->text(), QStringLiteral("丙"));
        QCOMPARE(employees(db), 2);
        msgs.Clear();
        // Blanks only are no code; blanks around a taken code do not make it another one.
        form.edtCode->setText(QStringLiteral("   "));
        QVERIFY(!form.btnAddClick());
        QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("员工编号不能为空！")});
        msgs.Clear();
        // The code is trimmed before the uniqueness check, so " E001 " clashes with E001.
        form.edtCode->setText(QStringLiteral(" E001 "));
        QVERIFY(!form.btnAddClick());
        QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("员工编号重复，请重新输入！")});
        QCOMPARE(employees(db), 2);
        // None of the refused attempts left a row with an empty code.
        QCOMPARE(db.Scalar("select count(*) from Employee where F_Code = ''").toInt(), 0);
    }
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    // Each call builds a fresh form on E002, swaps in newCode, tries to save and deletes the form.
    // It returns whether the save went through. The shared rows are refreshed by each successful
    // save.
    auto modify = [&](const QString &newCode) {
        auto *form = new TFrmEmpEdit;
        form->SetListRows(&rows);
        form->QryTable->Clone(rows);
        form->edtCode->setText(QStringLiteral("E002"));
        form->PrepareEdit(TEditMode::Modify);
        form->edtCode->setText(newCode);
        const bool saved = form->btnAddClick();
        // Deleted before the next call, so only one form is alive at a time.
        delete form;
        return saved;
    };
    msgs.Clear();
    // Keeping the employee's own code is no clash.
    QVERIFY(modify(QStringLiteral("E002")));
    QVERIFY(!modify(QStringLiteral("E001")));
    // Trailing blanks do not make E001 a new code; this is the second rejected attempt.
    QVERIFY(!modify(QStringLiteral("E001  ")));
    // One duplicate message for each of the two rejected attempts.
    QCOMPARE(msgs.Texts(), QStringList(2, QStringLiteral("员工编号重复，请重新输入！")));
    // Changing the code renames the row in place: "乙" keeps her name under E009, and no E002
    // remains.
    QVERIFY(modify(QStringLiteral("E009")));
    QCOMPARE(employeeColumn(db, "F_Name", "E009").toString(), QStringLiteral("乙"));
    QCOMPARE(db.Scalar("select count(*) from Employee where F_Code = 'E002'").toInt(), 0);
    QCOMPARE(rows.AsString("F_Code"), QStringLiteral("E009"));
}

// The list's rows are read again after each save, keep their filter and move to the saved
// employee; a departed employee is saved but the filtered rows do not show him.
void TestFrmEmpEdit::listRefresh()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    insertEmployees(db);
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit form;
    form.SetListRows(&rows);
    form.PrepareEdit(TEditMode::Add);
    // This code sorts between E001 and E002 under the list's ordering.
    form.edtCode->setText(QStringLiteral("E0015"));
    QVERIFY(form.btnAddClick());
    // The saved employee joins the list at position 1, and the rows stand on it.
    QCOMPARE(rows.RecordCount(), 3);
    QCOMPARE(rows.RecNo(), 1);
    // The form emptied itself after the save, so it can take a second employee directly.
    form.edtCode->setText(QStringLiteral("E003"));
    // Ticking CheckBox1 sets F_Flag. The row is written (4 in the table) but filtered out of the
    // list (still 3 rows, and RowOf gives -1).
    form.CheckBox1->setChecked(true);
    QVERIFY(form.btnAddClick());
    QCOMPARE(employees(db), 4);
    QCOMPARE(rows.RecordCount(), 3);
    QCOMPARE(rows.RowOf(QStringLiteral("F_Code"), QStringLiteral("E003")), -1);

    // Without a list nothing is refreshed.
    TFrmEmpEdit alone;
    alone.PrepareEdit(TEditMode::Add);
    alone.edtCode->setText(QStringLiteral("E004"));
    QVERIFY(alone.btnAddClick());
    QCOMPARE(rows.RecordCount(), 3);
}

// 重填: add mode empties the form, modify mode shows the stored employee again.
void TestFrmEmpEdit::refill()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    insertEmployees(db);
    {
        TFrmEmpEdit form;
        form.PrepareEdit(TEditMode::Add);
        for (const TField &f : employeeFields())
            put(&form, f.control, f.typed);
        // 重填 in add mode returns every control to its empty value.
        form.btnClear->click();
        for (const TField &f : employeeFields())
            QCOMPARE(shown(&form, f.control), emptyShown(f));
    }
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit form;
    form.QryTable->Clone(rows);
    form.edtCode->setText(QStringLiteral("E002"));
    form.PrepareEdit(TEditMode::Modify);
    form.edtName->setText(QStringLiteral("改过的"));
    // Unticking the begin date is an unsaved edit. 重填 reloads the stored 2004-04-04, so the picker
    // is ticked again.
    form.dtpBegDate->SetChecked(false);
    form.btnClear->click();
    QCOMPARE(form.edtName->text(), QStringLiteral("乙"));
    QVERIFY(form.dtpBegDate->Checked());
}

// A chosen photo is copied into "images" and the copy's full path stored; a second photo of the
// same file name finds the first one there and keeps it; saving again rewrites nothing.
void TestFrmEmpEdit::photoCopiedOnce()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFakeDesktop desktop;
    QTemporaryDir pictures;
    const QString first = makePicture(pictures.filePath("a/photo.jpg"), Qt::red);
    const QString second = makePicture(pictures.filePath("b/photo.jpg"), Qt::blue);
    // The full absolute path of the copy is what F_PhotoPath must hold.
    const QString target = QDir(m_program.filePath("images")).absoluteFilePath("photo.jpg");

    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    // Each Image1DblClick takes the next queued answer of the fake file dialog.
    desktop.fileAnswers << first;
    form.Image1DblClick();
    // Until the save, the form keeps the source path; the copy is made only when the row is
    // written.
    QCOMPARE(form.PhotoPath(), first);
    QVERIFY(form.HasPicture());
    QVERIFY(!form.Image1->pixmap().isNull());
    form.edtCode->setText(QStringLiteral("E001"));
    QVERIFY(form.btnAddClick());
    QCOMPARE(employeeColumn(db, "F_PhotoPath", "E001").toString(), target);
    QCOMPARE(fileHash(target), fileHash(first));
    // After a save the photo is cleared along with the other fields.
    QVERIFY(!form.HasPicture());
    QCOMPARE(form.PhotoPath(), QString());

    // Another picture of the same file name gets a name of its own: the first employee's stays his.
    desktop.fileAnswers << second;
    form.Image1DblClick();
    form.edtCode->setText(QStringLiteral("E002"));
    QVERIFY(form.btnAddClick());
    // photo.jpg is taken, so the blue picture is copied under the next free name, photo_2.jpg.
    const QString secondTarget = QDir(m_program.filePath("images")).absoluteFilePath("photo_2.jpg");
    QCOMPARE(employeeColumn(db, "F_PhotoPath", "E002").toString(), secondTarget);
    QCOMPARE(fileHash(target), fileHash(first));
    QCOMPARE(fileHash(secondTarget), fileHash(second));
    // The first employee's own file chosen for a third is copied too, never shared.
    desktop.fileAnswers << target;
    // Picking a file that already lives in the images folder still makes a new copy, photo_3.jpg.
    form.Image1DblClick();
    form.edtCode->setText(QStringLiteral("E003"));
    QVERIFY(form.btnAddClick());
    QCOMPARE(employeeColumn(db, "F_PhotoPath", "E003").toString(),
             QDir(m_program.filePath("images")).absoluteFilePath("photo_3.jpg"));
    // Exactly three files, hidden ones included, so no stray or temporary copies are left behind.
    QCOMPARE(QDir(m_program.filePath("images")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"photo.jpg", "photo_2.jpg", "photo_3.jpg"}));

    // The stored photo is shown again, and saving the employee leaves the file alone.
    QFile::remove(first);
    const QDateTime written = QFileInfo(target).lastModified();
    // A short wait before saving again, so that a rewrite would leave a later modification time.
    QTest::qWait(20);
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit modify;
    modify.QryTable->Clone(rows);
    modify.edtCode->setText(QStringLiteral("E001"));
    modify.PrepareEdit(TEditMode::Modify);
    // In modify mode the photo path is the stored copy's path, not a source path.
    QCOMPARE(modify.PhotoPath(), target);
    QVERIFY(modify.HasPicture());
    QVERIFY(modify.btnAddClick());
    // An unchanged time shows that saving an employee who keeps his photo does not copy the file
    // again.
    QCOMPARE(QFileInfo(target).lastModified(), written);
    QCOMPARE(employeeColumn(db, "F_PhotoPath", "E001").toString(), target);
    QCOMPARE(msgs.Count(), 0);
}

void TestFrmEmpEdit::photoFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    // Each row names the file to pick and the format its bytes are written in.
    QTest::newRow("JPEG") << "p.jpg" << QByteArray("JPG");
    QTest::newRow("BMP") << "p.bmp" << QByteArray("BMP");
    QTest::newRow("PNG") << "p.png" << QByteArray("PNG");
    QTest::newRow("ICO") << "p.ico" << QByteArray("ICO");
    QTest::newRow("GIF") << "p.gif" << QByteArray("GIF");
    // The bytes are JPEG while the suffix says BMP. The form must still show it, and the copy
    // keeps both the name and the bytes.
    QTest::newRow("JPEG named .bmp") << "jpeg.bmp" << QByteArray("JPG");
}

// The picture kinds the dialog offers are shown, and copied as they are.
void TestFrmEmpEdit::photoFormats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFakeDesktop desktop;
    QTemporaryDir pictures;
    const QString path = pictures.filePath(name);
    if (format == "GIF") {
        // One white pixel; the platform reads GIF but does not write it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002"
                                    "024401003b"));
    } else {
        makePicture(path, Qt::green, format.constData());
    }
    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    desktop.fileAnswers << path;
    form.Image1DblClick();
    QVERIFY(form.HasPicture());
    form.edtCode->setText(QStringLiteral("E001"));
    QVERIFY(form.btnAddClick());
    // The copy keeps the picked file's name inside "images" and the same bytes.
    QCOMPARE(fileHash(m_program.filePath("images/" + name)), fileHash(path));
}

// A file that is no picture, a cancelled dialog: the photo stays as it was, without a message.
// 清空显示 removes it, and the employee is saved without a photo.
void TestFrmEmpEdit::photoUnreadableOrCleared()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFakeDesktop desktop;
    QTemporaryDir pictures;
    const QString good = makePicture(pictures.filePath("good.jpg"), Qt::red);
    const QString bad = pictures.filePath("bad.jpg");
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    // Two answers for three dialogs; the third double click finds no answer, which counts as a
    // cancelled dialog.
    desktop.fileAnswers << good << bad;
    form.Image1DblClick();
    const QImage before = form.Image1->pixmap().toImage();
    form.Image1DblClick();
    QCOMPARE(form.PhotoPath(), good);
    // A file that cannot be read as a picture changes neither the path nor the shown image.
    QCOMPARE(form.Image1->pixmap().toImage(), before);
    form.Image1DblClick();   // cancelled
    QCOMPARE(form.PhotoPath(), good);
    // Every double click opened the dialog, the cancelled one included.
    QCOMPARE(desktop.dialogCaptions.size(), 3);
    QCOMPARE(msgs.Count(), 0);

    // 清空显示 drops both the path and the shown image.
    form.N1Click();
    QCOMPARE(form.PhotoPath(), QString());
    QVERIFY(form.Image1->pixmap().isNull());
    form.edtCode->setText(QStringLiteral("E001"));
    QVERIFY(form.btnAddClick());
    QCOMPARE(employeeColumn(db, "F_PhotoPath", "E001").toString(), QString());
    // A cleared photo is never copied into the images folder.
    QVERIFY(!QFileInfo::exists(m_program.filePath("images/good.jpg")));
}

// Where the program's directory cannot take the folder, the photos go beside the database.
void TestFrmEmpEdit::photoFolderBesideDatabase()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFakeDesktop desktop;
    QTemporaryDir pictures;
    // A plain file stands where the program directory should be, so no "images" folder can be made
    // under it.
    const QString blocker = pictures.filePath("a-file");
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    TFrmEmpEdit::SetProgramDir(blocker);
    // The fallback depends on the database: for PostgreSQL, the application's writable data
    // location; otherwise, the folder holding the database file.
    const QString expected = TTestDb::IsPostgres()
        ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/images")
        : QFileInfo(db.Target().file).absolutePath() + QStringLiteral("/images");
    QCOMPARE(TFrmEmpEdit::PhotoFolder(), expected);

    // The process id makes the file name differ between runs that share this folder.
    const QString name = QStringLiteral("p%1.jpg").arg(QCoreApplication::applicationPid());
    const QString picture = makePicture(pictures.filePath(name), Qt::yellow);
    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    desktop.fileAnswers << picture;
    form.Image1DblClick();
    form.edtCode->setText(QStringLiteral("E001"));
    QVERIFY(form.btnAddClick());
    const QString stored = employeeColumn(db, "F_PhotoPath", "E001").toString();
    QCOMPARE(stored, expected + QLatin1Char('/') + name);
    QCOMPARE(fileHash(stored), fileHash(picture));
    // This folder is not temporary, so the copy is removed by hand.
    QFile::remove(stored);
}

void TestFrmEmpEdit::forcedFailure_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("add") << false;
    QTest::newRow("modify") << true;
}

// The database refuses the write: the message, no row written or changed, no photo copied, and
// every typed value still on the form.
void TestFrmEmpEdit::forcedFailure()
{
    QFETCH(bool, modify);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFakeDesktop desktop;
    QTemporaryDir pictures;
    insertEmployees(db);
    // A new employee needs a number of his own to reach the write.
    const QString kept = modify ? QStringLiteral("E001") : QStringLiteral("E101");
    db.Exec(QStringLiteral("update Employee set F_Code = '%1' where F_Code = 'E001'").arg(kept));
    // forceFailure makes writes to Employee fail, so the save reaches the database and is refused
    // there.
    forceFailure(db, "Employee");
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit form;
    if (modify) {
        form.QryTable->Clone(rows);
        form.edtCode->setText(QStringLiteral("E001"));
        form.PrepareEdit(TEditMode::Modify);
    } else {
        form.PrepareEdit(TEditMode::Add);
    }
    for (const TField &f : employeeFields())
        put(&form, f.control, f.typed);
    const QString photo = makePicture(pictures.filePath("x.jpg"), Qt::red);
    desktop.fileAnswers << photo;
    form.Image1DblClick();
    // The refused write is reported with kind 3.
    QVERIFY(!form.btnAddClick());
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("保存失败，请检测数据库连接！")});
    QCOMPARE(msgs.Last().kind, 3);
    // Every control still shows exactly what was typed, untrimmed texts included.
    for (const TField &f : employeeFields())
        QCOMPARE(shown(&form, f.control), f.typed);
    QCOMPARE(form.PhotoPath(), photo);
    // The dialog was never accepted, so its result is Rejected.
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(employees(db), 2);
    QCOMPARE(employeeColumn(db, "F_Name", kept).toString(), QStringLiteral("甲"));
    QVERIFY(!QFileInfo::exists(m_program.filePath("images/x.jpg")));
    // No transaction is left open on the shared connection after the failure.
    QVERIFY(!dmData->adoCnn.InTransaction());
}

// Texts longer than their columns are cut, with one message naming them, and saved.
void TestFrmEmpEdit::longTextsCut()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    form.edtCode->setText(QStringLiteral("E001"));
    // Sixty characters into a field whose limit the message gives as 50; the stored value keeps
    // the first 50.
    form.edtNative->setText(QString(60, QChar(0x8DEF)));
    // 199 'x' plus one emoji, which takes two UTF-16 units: 201 units against the limit of 200.
    // The stored text is the 199 'x' alone, so the emoji is dropped whole rather than split in
    // half.
    form.Mem2->setPlainText(QString(199, QLatin1Char('x')) + QString::fromUtf16(u"\U0001F600"));
    // Trimmed, the name is exactly 50 characters. It is saved whole and is left out of the
    // message.
    form.edtName->setText(QStringLiteral("  ") + QString(50, QChar(0x540D)) + QStringLiteral("  "));
    QVERIFY(form.btnAddClick());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().kind, 0);
    // One message lists both cut fields in this order, each with its limit.
    QCOMPARE(msgs.Last().text,
             QStringLiteral("以下内容超过了可以保存的长度，超出的部分已截去：\n家庭住址（最多50个字）\n性恪（最多200个字）"));
    QCOMPARE(employeeColumn(db, "F_Native", "E001").toString(), QString(50, QChar(0x8DEF)));
    QCOMPARE(employeeColumn(db, "F_Character", "E001").toString(), QString(199, QLatin1Char('x')));
    QCOMPARE(employeeColumn(db, "F_Name", "E001").toString(), QString(50, QChar(0x540D)));
}

// Enter walks the first page's fields in their order, check boxes and dates included.
void TestFrmEmpEdit::enterMovesOn()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmEmpEdit form;
    form.PrepareEdit(TEditMode::Add);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Climbs from the focus widget to the first ancestor with its own object name. Focus may sit
    // inside a compound control, as with a picker's check box, and names starting with "qt_"
    // belong to Qt's internal children.
    auto focused = [&form] {
        for (QWidget *w = QApplication::focusWidget(); w && w != &form; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        }
        return QString();
    };
    QStringList visited{focused()};
    // 18 presses give 19 entries, the starting field included.
    for (int i = 0; i < 18; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << focused();
    }
    // The last two entries are both Mem1: another Return leaves focus in Mem1.
    QCOMPARE(visited, (QStringList{"edtName", "cbbDept", "cbbSex", "cbbZw", "cbbrsbz", "cbbeducation", "cbbxltype",
                                   "cbbForeign", "edtcollege", "edtzy", "dtpByDate", "rceGl", "cbbGrade", "dtpBegDate",
                                   "dtpzzdate", "dtpEndDate", "CheckBox1", "Mem1", "Mem1"}));
}

// Every label shows its whole caption on each page; with HRM_SHOTS set, pictures of the pages.
void TestFrmEmpEdit::layoutAndShots()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    insertEmployees(db);
    TFakeDesktop desktop;
    QTemporaryDir pictures;
    TRecordSet rows(&dmData->adoCnn);
    openEmployeeRows(rows);
    TFrmEmpEdit form;
    form.QryTable->Clone(rows);
    form.edtCode->setText(QStringLiteral("E001"));
    form.PrepareEdit(TEditMode::Modify);
    desktop.fileAnswers << makePicture(pictures.filePath("face.jpg"), Qt::darkCyan);
    form.Image1DblClick();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString shots = qEnvironmentVariable("HRM_SHOTS");
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    // Visits every page, since only the current page's labels are visible and can be measured.
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        form.PageControl1->setCurrentIndex(page);
        // The short wait lets the new page lay out before any width is read.
        QTest::qWait(20);
        for (QLabel *label : form.findChildren<QLabel *>()) {
            if (label->isVisible() && !label->text().isEmpty())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        for (QCheckBox *box : form.findChildren<QCheckBox *>()) {
            if (box->isVisible() && !box->text().isEmpty())
                QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        }
        // One picture per page, numbered by page index, only when HRM_SHOTS names a folder.
        if (!shots.isEmpty())
            form.grab().save(QStringLiteral("%1/emp-%2.png").arg(shots).arg(page));
    }
    form.close();
}

// QTEST_MAIN provides main, creates the application object and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrmEmpEdit)
#include "tst_frmempedit.moc"
