// The five daily record forms: numbering, add and modify saves, the empty-date rule, failures,
// and what each form does of its own (transfer, assessment period, award history).
#include "ModalHelper.h"
#include "MsgScript.h"
#include "FormFill.h"
#include "TestDb.h"

#include "storage/Clock.h"
#include "data/DataDm.h"
#include "storage/SqlDialect.h"
#include "personnel/FrmAwardEdit.h"
#include "personnel/FrmDdEdit.h"
#include "personnel/FrmHolidayEdit.h"
#include "personnel/FrmKhEdit.h"
#include "personnel/FrmPxEdit.h"
#include "personnel/RecordFormNavigator.h"
#include "widgets/DBGrid.h"
#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// One field of a form: the control, its column, how the column is compared ('t' text, 'd' date,
// 'T' date and time, 'b' flag, 'n' number), the text put in and the value expected in the table.
struct TField
{
    // Object name of the control on the form, which the helpers look up to fill it and to read
    // what it shows.
    const char *control;
    // Column of the record table read back for record 0001, and the column name used in the
    // dateBoundary insert.
    const char *column;
    // Picks how storedText turns the column value into text. emptyFields and dateBoundary also
    // branch on it; only 'd' columns get the picker checks.
    char kind;
    // Text put into the control. forcedFailure also expects it to be shown unchanged after a
    // refused save.
    QString typed;
    // Differs from typed wherever the form trims on save: kPerson " 张三 " is typed and "张三" is
    // expected.
    QString stored;
};

// Everything the shared tests need to know about one form: where it saves, its title prefix, the
// two combos EditRecord fills, and its fields.
struct TForm
{
    // Pasted into every SQL statement built here through arg.
    QString table;
    // addMode expects the window title to be this plus " - 记录添加", and modifyMode expects this plus
    // " - 记录修改".
    QString caption;
    // addMode checks that these two still show kDept and kPerson with their blanks once the dialog
    // is open.
    const char *department;            // the combos EditRecord fills
    const char *person;
    // Order in which put fills the controls; enterMovesOn uses its own order.
    QList<TField> fields;
};

// The leading blank is kept in the stored department of the award, holiday, px and kh forms, but
// the transfer's old department stores it trimmed as "技术部".
const QString kDept = QStringLiteral(" 技术部");
// Blanks on both sides; every form stores the person trimmed, while the control itself keeps
// showing the blanks.
const QString kPerson = QStringLiteral(" 张三 ");

// Any key other than the four named falls through to the transfer (DdRec) spec, so "dd" and
// unknown keys alike get it; makeForm uses the same fallback so spec and form class always match.
TForm formSpec(const QString &key)
{
    // Trimming differs per control: cbbFzr " 李四 " is stored as "李四" while cbbZw " 工程师 " is stored
    // unchanged, and Mem1's line break is kept.
    if (key == QLatin1String("award"))
        return {"AWardRec", "奖罚记录编辑", "cbbdepartment", "cbbDsr",
                {{"cbbdepartment", "F_Department", 't', kDept, kDept},
                 {"cbbDsr", "F_Dsr", 't', kPerson, "张三"},
                 {"cbbZw", "F_Zw", 't', " 工程师 ", " 工程师 "},
                 {"cbbAwardLx", "F_AwardLx", 't', " 嘉奖 ", "嘉奖"},
                 {"dtpDate", "F_Date", 'd', "2024-05-17", "2024-05-17"},
                 {"cbbFzr", "F_Fzr", 't', " 李四 ", "李四"},
                 {"Mem1", "F_Reason", 't', "原因\n第二行", "原因\n第二行"},
                 {"Mem2", "F_Thing", 't', "经过", "经过"},
                 {"Mem3", "F_Result", 't', "结果", "结果"},
                 {"Mem4", "F_Mem", 't', " 备注", " 备注"}}};
    // The flag is typed as "1" and expected back as "1"; the topic combo keeps its blanks.
    if (key == QLatin1String("holiday"))
        return {"Holiday", "事假记录编辑", "cbbDeptment", "cbbDsr",
                {{"cbbDeptment", "F_Department", 't', kDept, kDept},
                 {"cbbDsr", "F_Dsr", 't', kPerson, "张三"},
                 {"cbbtopic", "F_Topic", 't', " 病假 ", " 病假 "},
                 {"cbbFzr", "F_Fzr", 't', " 李四 ", "李四"},
                 {"dtpBegDate", "F_BegDate", 'd', "2024-05-01", "2024-05-01"},
                 {"dtpEndDate", "F_EndDate", 'd', "2024-05-03", "2024-05-03"},
                 {"Mem1", "F_Reason", 't', "发烧", "发烧"},
                 {"dtpDate", "F_Date", 'd', "2024-04-30", "2024-04-30"},
                 {"CheckBox1", "F_Flag", 'b', "1", "1"},
                 {"mem2", "F_Mem", 't', "备注 ", "备注 "}}};
    // Here the person in charge is the line edit edtFzr rather than a combo, which is why
    // fzrControl exists.
    if (key == QLatin1String("px"))
        return {"PxRec", "培训记录编辑", "cbbDepartMent", "cbbDsr",
                {{"cbbDepartMent", "F_Department", 't', kDept, kDept},
                 {"edtname", "F_Name", 't', " Qt 入门 ", " Qt 入门 "},
                 {"cbbType", "F_Type", 't', "岗前培训", "岗前培训"},
                 {"edtFzr", "F_Fzr", 't', " 王五 ", "王五"},
                 {"dtpBegDate", "F_BegDate", 'd', "2024-03-04", "2024-03-04"},
                 {"dtpEndDate", "F_EndDate", 'd', "2024-03-08", "2024-03-08"},
                 {"cbbDsr", "F_Dsr", 't', kPerson, "张三"},
                 {"edtTime", "F_Time", 't', "16小时", "16小时"},
                 {"cbbachieve", "F_achieve", 't', "优秀", "优秀"},
                 {"cepxfy", "F_Price", 'n', "1234.56", "1234.56"},
                 {"dtpDate", "F_Date", 'd', "2024-03-01", "2024-03-01"},
                 {"edtAddress", "F_Address", 't', "三楼会议室", "三楼会议室"},
                 {"Mem1", "F_Mem", 't', "备注", "备注"},
                 {"CheckBox1", "F_Flag", 'b', "1", "1"}}};
    // The score is typed with a group separator and stored as a plain number ("1,234.5" gives
    // 1234.5). The end date is typed empty and expected as 1900-08-14, the value emptyFields
    // expects for every unchecked picker.
    if (key == QLatin1String("kh"))
        return {"KhRec", "考核记录编辑", "cbbDepartMent", "cbbDsr",
                {{"cbbDepartMent", "F_Department", 't', kDept, kDept},
                 {"cbbDsr", "F_Dsr", 't', kPerson, "张三"},
                 {"cbbZw", "F_Zw", 't', "工程师", "工程师"},
                 {"cbbFzr", "F_Fzr", 't', " 李四 ", "李四"},
                 {"cbbType", "F_Type", 't', "月度考核", "月度考核"},
                 {"rceKhFs", "F_KhFs", 'n', "1,234.5", "1234.5"},
                 {"rceprice", "F_Price", 'n', "88.125", "88.125"},
                 {"cbbgrade", "F_Grade", 't', "优秀", "优秀"},
                 {"dtpDate", "F_Date", 'd', "2024-06-03", "2024-06-03"},
                 {"dtpBegDate", "F_BegDate", 'd', "2024-05-17", "2024-05-17"},
                 {"dtpEndDate", "F_EndDate", 'd', "", "1900-08-14"},
                 {"Mem1", "F_Mem", 't', "备注", "备注"}}};
    // Only spec with a 'T' field and no 'd' field. Pay "4500.50" is expected back as "4500.5", and
    // both departments are stored trimmed.
    return {"DdRec", "调动记录编辑", "cbbOldDept", "cbbDsr",
            {{"cbbOldDept", "F_OldDept", 't', kDept, "技术部"},
             {"cbbDsr", "F_Dsr", 't', kPerson, "张三"},
             {"cbbFzr", "F_Fzr", 't', " 李四 ", "李四"},
             {"dtpDdDate", "F_DdDate", 'T', "2024-05-17T10:30:00", "2024-05-17 10:30:00"},
             {"cbbOldZw", "F_OldZw", 't', " 工程师 ", "工程师"},
             {"ceOldPay", "F_OldPay", 'n', "4000.25", "4000.25"},
             {"Mem1", "F_Reason", 't', "业务需要", "业务需要"},
             {"cbbDept", "F_Dept", 't', " 销售部 ", "销售部"},
             {"cbbZw", "F_Zw", 't', "经理 ", "经理"},
             {"cePay", "F_Pay", 'n', "4500.50", "4500.5"},
             {"Mem2", "F_Mem", 't', "备注", "备注"}}};
}

// Returns the common base type so each test drives all five forms through the same members:
// edtCode, btnAddClick, QryTable, PageControl1, dbnLl.
std::unique_ptr<TRecordFormDaily> makeForm(const QString &key)
{
    if (key == QLatin1String("award"))
        return std::make_unique<TFrmAwardEdit>();
    if (key == QLatin1String("holiday"))
        return std::make_unique<TFrmHolidayEdit>();
    if (key == QLatin1String("px"))
        return std::make_unique<TFrmPxEdit>();
    if (key == QLatin1String("kh"))
        return std::make_unique<TFrmKhEdit>();
    return std::make_unique<TFrmDdEdit>();
}

// The empty state of a control after ShowRecord(false).
QString emptyShown(QWidget *form, const TField &f)
{
    // The form's control with the spec's object name.
    QWidget *w = control(form, f.control);
    // A plain date-time editor not wrapped in a TDateCheckEdit is expected to show HrmNow in ISO
    // form, "2024-07-01T09:15:30" under init's pinned clock. An editor inside a picker falls
    // through to the empty text.
    if (qobject_cast<QDateTimeEdit *>(w) && !qobject_cast<TDateCheckEdit *>(w->parentWidget()))
        return HrmNow().toString(Qt::ISODate);
    // Flags come back unchecked.
    if (f.kind == 'b')
        return QStringLiteral("0");
    // Boxes whose names start with "ce" (cepxfy, ceOldPay, cePay) show two decimals when empty;
    // the score boxes rceKhFs and rceprice show a bare "0".
    if (f.kind == 'n')
        return QLatin1String(f.control).startsWith(QLatin1String("ce")) ? QStringLiteral("0.00") : QStringLiteral("0");
    // Texts, combos and unchecked pickers show nothing.
    return QString();
}

QVariant column(TTestDb &db, const QString &table, const QString &column, const QString &code)
{
    return db.Scalar(QStringLiteral("select %1 from %2 where F_Code = '%3'").arg(column, table, code));
}

// Counts every row of the table, whoever wrote it.
int rowCount(TTestDb &db, const QString &table)
{
    return db.Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// The list window's record rows of one person.
void openListRows(TRecordSet &rows, const QString &table, const QString &person)
{
    // Sorted by F_Code, so Last lands on the highest number: 0002 after insertTwo.
    rows.SetSQL(QStringLiteral("select * from %1 Where F_Dsr = :F_Name Order by F_Code").arg(table));
    // Bound by name; the SQL placeholder is ":F_Name" although the column it filters is F_Dsr.
    rows.SetParam(QStringLiteral("F_Name"), person);
    // Opened before it is handed to a form through SetListRows or Clone.
    rows.Open();
}

// Two stored records of 张三, 0001 and 0002, through the database itself.
void insertTwo(TTestDb &db, const QString &table)
{
    // Both records belong to 张三, with F_Fzr "负责0001" and "负责0002", so a test can tell which record
    // a form shows from that one field.
    for (const char *code : {"0001", "0002"}) {
        const QString c = QLatin1String(code);
        // Each table gets its own column list, because the tables do not share one set of columns.
        if (table == QLatin1String("DdRec"))
            db.Exec(QStringLiteral("insert into DdRec (F_Code, F_Dsr, F_Fzr, F_DdDate, F_OldDept, F_OldZw, F_OldPay, "
                                   "F_Dept, F_Zw, F_Pay, F_Date, F_Reason, F_Mem) values ('%1', '张三', '负责%1', "
                                   "'2023-01-02 08:00:00', '旧部', '旧职', 100, '新部', '新职', 200, '2023-01-02', "
                                   "'理由%1', '备注%1')")
                        .arg(c));
        else if (table == QLatin1String("KhRec"))
            db.Exec(QStringLiteral("insert into KhRec (F_Code, F_Dsr, F_Fzr, F_Type, F_department, F_KhFs, F_Price, "
                                   "F_BegDate, F_EndDate, F_Date, F_Mem) values ('%1', '张三', '负责%1', '年度考核', "
                                   "'技术部', 90, 91, '2023-05-17', '1900-08-14', '2023-06-01', '备注%1')")
                        .arg(c));
        else if (table == QLatin1String("PxRec"))
            db.Exec(QStringLiteral("insert into PxRec (F_Code, F_Dsr, F_Fzr, F_Name, F_department, F_Price, F_BegDate, "
                                   "F_EndDate, F_Date, F_Flag, F_Mem) values ('%1', '张三', '负责%1', '课题%1', "
                                   "'技术部', 12.5, '2023-03-01', '2023-03-02', '2023-03-03', false, '备注%1')")
                        .arg(c));
        else if (table == QLatin1String("Holiday"))
            db.Exec(QStringLiteral("insert into Holiday (F_Code, F_Dsr, F_Fzr, F_department, F_BegDate, F_EndDate, "
                                   "F_Date, F_Flag, F_Mem) values ('%1', '张三', '负责%1', '技术部', '2023-03-01', "
                                   "'2023-03-02', '2023-03-03', false, '备注%1')")
                        .arg(c));
        else
            db.Exec(QStringLiteral("insert into AWardRec (F_Code, F_Dsr, F_Fzr, F_department, F_Date, F_Topic, "
                                   "F_zrr, F_Mem) values ('%1', '张三', '负责%1', '技术部', '2023-03-03', '主题%1', "
                                   "'责任%1', '备注%1')")
                        .arg(c));
    }
}

// Typing into a control as the user does (the text arrives with one key press).
void typeText(QWidget *w, const QString &text)
{
    // A QLineEdit inserts the text of a key press at the cursor and emits textEdited. The whole
    // string therefore arrives as one user edit, which setText would not report.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    // Delivered synchronously, so the form's reaction can be checked on the next line.
    QApplication::sendEvent(w, &press);
}

const char *fzrControl(const QString &key)
{
    // Only the training form names its person-in-charge control edtFzr; the others use cbbFzr.
    return key == QLatin1String("px") ? "edtFzr" : "cbbFzr";
}

} // namespace

// Each test function opens its own TTestDb and checks that it opened before touching a form.
class TestRecordForms : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and every data row, so each starts from the
    // same pinned time.
    void init();

    void addMode_data();
    void addMode();
    void emptyFields_data();
    void emptyFields();
    void modifyMode_data();
    void modifyMode();
    void dateBoundary_data();
    void dateBoundary();
    void numberTakenMeanwhile_data();
    void numberTakenMeanwhile();
    void forcedFailure_data();
    void forcedFailure();
    void refill_data();
    void refill();

    void departmentRefillsPersons();
    void transferMovesEmployee();
    void transferPersonChoice();
    void transferEmployeeUpdateFails();
    void assessmentPeriod_data();
    void assessmentPeriod();
    void awardHistory();
    void longTextsCut();
    void numberBoxes();
    void enterMovesOn();
    void layoutAndShots();

private:
    // A plain static member in the private section, so QtTest does not run it as a test; the _data
    // slots call it to add one row per form.
    static void forms();
};

void TestRecordForms::init()
{
    // Everything time-based depends on this: the transfer's default date time "2024-07-01
    // 09:15:30", emptyShown's HrmNow and dateBoundary's HrmToday.
    PinClock(QDateTime(QDate(2024, 7, 1), QTime(9, 15, 30)));
}

void TestRecordForms::forms()
{
    QTest::addColumn<QString>("key");
    // Row names are the keys themselves, so a failure names the form.
    for (const char *key : {"award", "holiday", "px", "kh", "dd"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void TestRecordForms::addMode_data()
{
    // One row per form.
    forms();
}

// Two records in one opening through EditRecord: 0001 and 0002, the form emptied between them,
// the list's rows moved to each saved record, the cancel result at the end.
void TestRecordForms::addMode()
{
    QFETCH(QString, key);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    const TForm info = formSpec(key);
    auto form = makeForm(key);
    // The list window's rows for 张三; after each save the test expects their current record to be
    // the one just saved.
    TRecordSet rows(&dmData->adoCnn);
    openListRows(rows, info.table, QStringLiteral("张三"));
    form->SetListRows(&rows);

    // Proves the callback ran; a form that never went modal would otherwise pass with no checks
    // done.
    bool ran = false;
    // EditRecord does not return until its dialog closes, so the checks are registered first and
    // run while the dialog is open.
    OnNextModal([&](QWidget *) {
        ran = true;
        QCOMPARE(form->windowTitle(), info.caption + QStringLiteral(" - 记录添加"));
        // The record navigator is hidden in add mode and shown in modify mode.
        QVERIFY(form->dbnLl->isHidden());
        // On an empty table the first proposed number is 0001, and the user cannot edit it.
        QCOMPARE(form->edtCode->text(), QStringLiteral("0001"));
        QVERIFY(form->edtCode->isReadOnly());
        QCOMPARE(shown(form.get(), info.department), kDept);
        QCOMPARE(shown(form.get(), info.person), kPerson);
        for (const TField &f : info.fields)
            put(form.get(), f.control, f.typed);
        // btnAddClick reports whether the save went through.
        QVERIFY(form->btnAddClick());
        for (const TField &f : info.fields)
            QCOMPARE(storedText(column(db, info.table, QLatin1String(f.column), "0001"), f.kind), f.stored);
        // Emptied for the next record; the number stays until the next save.
        for (const TField &f : info.fields)
            QCOMPARE(shown(form.get(), f.control), emptyShown(form.get(), f));
        QCOMPARE(form->edtCode->text(), QStringLiteral("0001"));
        // The list's rows follow the save without the test reopening them.
        QCOMPARE(rows.AsString("F_Code"), QStringLiteral("0001"));
        // In add mode a save leaves the dialog open for the next record.
        QVERIFY(form->isVisible());

        // Only the person is filled for the second record; every other field stays as the save
        // emptied it.
        put(form.get(), info.person, QStringLiteral("张三"));
        QVERIFY(form->btnAddClick());
        // The number shown is replaced by the one the second save used.
        QCOMPARE(form->edtCode->text(), QStringLiteral("0002"));
        QCOMPARE(rowCount(db, info.table), 2);
        // The list's rows now hold both records.
        QCOMPARE(rows.RecordCount(), 2);
        QCOMPARE(rows.AsString("F_Code"), QStringLiteral("0002"));
        // Exit closes the dialog, which is what lets EditRecord return.
        form->btnExit->click();
    });
    const QString code = form->EditRecord(TEditMode::Add, kDept, kPerson);
    QVERIFY(ran);
    // In add mode, leaving through Exit returns an empty number even after two saves.
    QCOMPARE(code, QString());
    QCOMPARE(msgs.Count(), 0);
    // The transfer's F_Date is not a field in the spec; it is expected to hold the pinned time at
    // which the record was saved.
    if (key == QLatin1String("dd"))
        QCOMPARE(storedText(column(db, info.table, "F_Date", "0001"), 'T'), QStringLiteral("2024-07-01 09:15:30"));
}

void TestRecordForms::emptyFields_data()
{
    forms();
}

// Nothing filled in: empty texts, the empty date for every unchecked picker, false flags, zero
// numbers; loaded again, every picker is unchecked.
void TestRecordForms::emptyFields()
{
    QFETCH(QString, key);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    const TForm info = formSpec(key);
    {
        // Scoped so the first form is destroyed before the table is read and before a second form
        // is made.
        auto form = makeForm(key);
        form->PrepareEdit(TEditMode::Add);
        // Saving with nothing filled in still succeeds.
        QVERIFY(form->btnAddClick());
    }
    for (const TField &f : info.fields) {
        const QVariant v = column(db, info.table, QLatin1String(f.column), "0001");
        // No column may be left NULL; QVERIFY2 names the column on failure.
        QVERIFY2(!v.isNull(), f.column);
        switch (f.kind) {
        case 'd':
            // Every unchecked picker is stored as 1900-08-14.
            QCOMPARE(storedText(v, 'd'), QStringLiteral("1900-08-14"));
            break;
        case 'T':
            // The transfer's date and time, left untouched, is stored as the pinned clock's time.
            QCOMPARE(storedText(v, 'T'), QStringLiteral("2024-07-01 09:15:30"));
            break;
        case 'b':
            QCOMPARE(v.toBool(), false);
            break;
        case 'n':
            QCOMPARE(v.toDouble(), 0.0);
            break;
        default:
            QCOMPARE(v.toString(), QString());
        }
    }
    TRecordSet rows(&dmData->adoCnn);
    rows.SetSQL(QStringLiteral("select * from %1 Order by F_Code").arg(info.table));
    rows.Open();
    auto form = makeForm(key);
    // The pattern used throughout to load a record: clone the rows into QryTable and put the
    // number into edtCode, then PrepareEdit(Modify) shows the record with that number.
    form->QryTable->Clone(rows);
    form->edtCode->setText(QStringLiteral("0001"));
    form->PrepareEdit(TEditMode::Modify);
    for (const TField &f : info.fields) {
        if (f.kind == 'd')
            QCOMPARE(shown(form.get(), f.control), QString());
    }
    QCOMPARE(msgs.Count(), 0);
}

void TestRecordForms::modifyMode_data()
{
    forms();
}

// Modify: the record of the number is shown; the navigator walks the clone and drops edits; a
// save writes that record only, closes with OK and returns its number.
void TestRecordForms::modifyMode()
{
    QFETCH(QString, key);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    const TForm info = formSpec(key);
    // Records 0001 and 0002 exist before the form opens.
    insertTwo(db, info.table);
    TRecordSet rows(&dmData->adoCnn);
    openListRows(rows, info.table, QStringLiteral("张三"));
    // The list's current record is 0002, the same number placed in edtCode.
    rows.Last();
    auto form = makeForm(key);
    form->SetListRows(&rows);
    form->QryTable->Clone(rows);
    form->edtCode->setText(QStringLiteral("0002"));
    // Resolves to edtFzr for px and cbbFzr for the other forms.
    const char *fzr = fzrControl(key);

    bool ran = false;
    OnNextModal([&](QWidget *) {
        ran = true;
        QCOMPARE(form->windowTitle(), info.caption + QStringLiteral(" - 记录修改"));
        QVERIFY(!form->dbnLl->isHidden());
        QCOMPARE(shown(form.get(), fzr), QStringLiteral("负责0002"));
        // Edited but not saved, so the navigation below must drop it.
        put(form.get(), fzr, QStringLiteral("改过的"));
        form->dbnLl->btnFirst->click();
        QCOMPARE(form->edtCode->text(), QStringLiteral("0001"));
        QCOMPARE(shown(form.get(), fzr), QStringLiteral("负责0001"));
        // At the first record there is nothing before it to step to.
        QVERIFY(!form->dbnLl->btnPrior->isEnabled());
        form->dbnLl->btnLast->click();
        // Coming back shows the stored "负责0002" and not the dropped "改过的".
        QCOMPARE(shown(form.get(), fzr), QStringLiteral("负责0002"));
        put(form.get(), fzr, QStringLiteral(" 新负责人 "));
        // In modify mode the same save button writes the record and closes the dialog with OK.
        form->btnAdd->click();
    });
    const QString code = form->EditRecord(TEditMode::Modify);
    QVERIFY(ran);
    // A modify save returns the number of the saved record.
    QCOMPARE(code, QStringLiteral("0002"));
    // The blanks around " 新负责人 " are trimmed on save.
    QCOMPARE(column(db, info.table, "F_Fzr", "0002").toString(), QStringLiteral("新负责人"));
    QCOMPARE(column(db, info.table, "F_Fzr", "0001").toString(), QStringLiteral("负责0001"));
    QCOMPARE(rowCount(db, info.table), 2);
    // The list's rows are refreshed and stay on the modified record with its new value.
    QCOMPARE(rows.AsString("F_Code"), QStringLiteral("0002"));
    QCOMPARE(rows.AsString("F_Fzr"), QStringLiteral("新负责人"));
    QCOMPARE(msgs.Count(), 0);
}

void TestRecordForms::dateBoundary_data()
{
    QTest::addColumn<QString>("key");
    // An SQL literal pasted into the insert as it stands, "null" included.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    // The transfer form has no 'd' field and would leave the column list empty, so it has no rows
    // here.
    for (const char *key : {"award", "holiday", "px", "kh"}) {
        // The first day that counts as a date.
        QTest::addRow("%s 1901-08-14", key) << QString::fromLatin1(key) << "'1901-08-14'" << true;
        // One day earlier counts as no date.
        QTest::addRow("%s 1901-08-13", key) << QString::fromLatin1(key) << "'1901-08-13'" << false;
        QTest::addRow("%s empty date", key) << QString::fromLatin1(key) << "'1900-08-14'" << false;
        // A NULL column counts as no date as well.
        QTest::addRow("%s missing", key) << QString::fromLatin1(key) << "null" << false;
    }
}

// A stored date from 1901-08-14 on is a date; anything before it and a missing value are none.
void TestRecordForms::dateBoundary()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    const TForm info = formSpec(key);
    QStringList columns;
    // Collects each 'd' column so that every picker of the form gets the same stored value.
    for (const TField &f : info.fields) {
        if (f.kind == 'd')
            columns << QLatin1String(f.column);
    }
    // For holiday and the 1901-08-13 row this gives "insert into Holiday (F_Code,
    // F_BegDate,F_EndDate,F_Date) values ('0001', '1901-08-13','1901-08-13','1901-08-13')".
    QVERIFY(db.Exec(QStringLiteral("insert into %1 (F_Code, %2) values ('0001', %3)")
                        .arg(info.table, columns.join(QLatin1Char(',')),
                             QStringList(columns.size(), stored).join(QLatin1Char(',')))));
    TRecordSet rows(&dmData->adoCnn);
    rows.SetSQL(QStringLiteral("select * from %1").arg(info.table));
    rows.Open();
    auto form = makeForm(key);
    form->QryTable->Clone(rows);
    form->edtCode->setText(QStringLiteral("0001"));
    form->PrepareEdit(TEditMode::Modify);
    for (const TField &f : info.fields) {
        if (f.kind != 'd')
            continue;
        // The 'd' controls are TDateCheckEdit pickers themselves.
        auto *picker = qobject_cast<TDateCheckEdit *>(control(form.get(), f.control));
        QVERIFY2(picker->Checked() == checked, f.control);
        // Only the 1901-08-14 row is checked, so that is the only date a checked picker can show;
        // an unchecked picker shows today (HrmToday), 2024-07-01 under the pinned clock.
        QCOMPARE(picker->Date(), checked ? QDate(1901, 8, 14) : HrmToday());
    }
}

void TestRecordForms::numberTakenMeanwhile_data()
{
    forms();
}

// The proposed number was taken by someone else before the save: the next free one is used.
void TestRecordForms::numberTakenMeanwhile()
{
    QFETCH(QString, key);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    const TForm info = formSpec(key);
    auto form = makeForm(key);
    // Opened on an empty table, so 0001 is proposed.
    form->PrepareEdit(TEditMode::Add, QStringLiteral("技术部"), QStringLiteral("张三"));
    QCOMPARE(form->edtCode->text(), QStringLiteral("0001"));
    // Another writer takes 0001 between the proposal and the save.
    QVERIFY(db.Exec(QStringLiteral("insert into %1 (F_Code, F_Dsr) values ('0001', '别人')").arg(info.table)));
    QVERIFY(form->btnAddClick());
    // The save moves on to 0002 without any message, and the other writer's 0001 stays untouched.
    QCOMPARE(form->edtCode->text(), QStringLiteral("0002"));
    QCOMPARE(column(db, info.table, "F_Dsr", "0002").toString(), QStringLiteral("张三"));
    QCOMPARE(column(db, info.table, "F_Dsr", "0001").toString(), QStringLiteral("别人"));
    QCOMPARE(msgs.Count(), 0);
}

void TestRecordForms::forcedFailure_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("modify");
    for (const char *key : {"award", "holiday", "px", "kh", "dd"}) {
        // Each form is run once for an add save and once for a modify save.
        QTest::addRow("%s add", key) << QString::fromLatin1(key) << false;
        QTest::addRow("%s modify", key) << QString::fromLatin1(key) << true;
    }
}

// The database refuses the write: the message, nothing written, every typed value still on the
// form, which stays open for another try.
void TestRecordForms::forcedFailure()
{
    QFETCH(QString, key);
    QFETCH(bool, modify);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    const TForm info = formSpec(key);
    TRecordSet rows(&dmData->adoCnn);
    // Only modify needs stored records and list rows; in add mode rows stays unopened.
    if (modify) {
        insertTwo(db, info.table);
        openListRows(rows, info.table, QStringLiteral("张三"));
    }
    // From here on, writes to the record table are expected to be refused.
    forceFailure(db, info.table);
    // The employee the transfer moves must stay as it was too.
    db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Zw, F_JbGz) values ('E1', '张三', '旧部', '旧职', 3000)");
    auto form = makeForm(key);
    if (modify) {
        form->QryTable->Clone(rows);
        form->edtCode->setText(QStringLiteral("0001"));
        form->PrepareEdit(TEditMode::Modify);
    } else {
        form->PrepareEdit(TEditMode::Add, kDept, kPerson);
    }
    for (const TField &f : info.fields)
        put(form.get(), f.control, f.typed);
    // The save reports failure.
    QVERIFY(!form->btnAddClick());
    // Exactly one message, with this text.
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("保存失败，请检测数据库连接！")});
    QCOMPARE(msgs.Last().kind, 3);
    // Every control still shows exactly what was typed, blanks and empty dates included.
    for (const TField &f : info.fields)
        QCOMPARE(shown(form.get(), f.control), f.typed);
    // The dialog is never accepted, so its result stays Rejected.
    QCOMPARE(form->result(), int(QDialog::Rejected));
    // Add leaves the table empty; modify leaves the two rows from insertTwo.
    QCOMPARE(rowCount(db, info.table), modify ? 2 : 0);
    if (modify)
        QCOMPARE(column(db, info.table, "F_Fzr", "0001").toString(), QStringLiteral("负责0001"));
    QCOMPARE(db.Scalar("select F_Bm from Employee where F_Code = 'E1'").toString(), QStringLiteral("旧部"));
    // The failed save leaves no transaction open on the shared connection.
    QVERIFY(!dmData->adoCnn.InTransaction());
}

void TestRecordForms::refill_data()
{
    forms();
}

// 重填: add mode empties the fields (the number stays), modify mode shows the stored record again.
void TestRecordForms::refill()
{
    QFETCH(QString, key);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    const TForm info = formSpec(key);
    const char *fzr = fzrControl(key);
    {
        auto form = makeForm(key);
        form->PrepareEdit(TEditMode::Add, kDept, kPerson);
        for (const TField &f : info.fields)
            put(form.get(), f.control, f.typed);
        // 重填 in add mode empties the fields.
        form->btnClear->click();
        for (const TField &f : info.fields)
            QCOMPARE(shown(form.get(), f.control), emptyShown(form.get(), f));
        // The proposed number survives the clearing.
        QCOMPARE(form->edtCode->text(), QStringLiteral("0001"));
    }
    insertTwo(db, info.table);
    TRecordSet rows(&dmData->adoCnn);
    openListRows(rows, info.table, QStringLiteral("张三"));
    auto form = makeForm(key);
    form->QryTable->Clone(rows);
    form->edtCode->setText(QStringLiteral("0001"));
    form->PrepareEdit(TEditMode::Modify);
    put(form.get(), fzr, QStringLiteral("改过的"));
    // In modify mode the same button brings back the stored value in place of the edit.
    form->btnClear->click();
    QCOMPARE(shown(form.get(), fzr), QStringLiteral("负责0001"));
}

// Typing or picking a department narrows the person list to its employees; the person stays.
void TestRecordForms::departmentRefillsPersons()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    db.Exec("insert into Employee (F_Code, F_Name, F_Bm) values ('1', '甲', '技术部'), ('2', '乙', '销售部'), "
            "('3', '丙', '技术部')");
    TFrmAwardEdit form;
    // Built before any department is chosen, the person list holds all three employees.
    QCOMPARE(form.cbbDsr->count(), 3);
    // The person "某人" matches no employee.
    form.PrepareEdit(TEditMode::Add, QString(), QStringLiteral("某人"));
    // The department typed into the combo's line edit, as a user types it.
    typeText(form.cbbdepartment->lineEdit(), QStringLiteral("技术部"));
    QStringList persons;
    for (int i = 0; i < form.cbbDsr->count(); ++i)
        persons << form.cbbDsr->itemText(i);
    // Only the two 技术部 employees remain, in their stored order.
    QCOMPARE(persons, (QStringList{"甲", "丙"}));
    // The person text stays even though it is no longer in the list.
    QCOMPARE(form.cbbDsr->currentText(), QStringLiteral("某人"));
}

// A transfer moves the employee to the new department, position and pay (exact amounts); one
// whose person matches no employee changes no employee and is saved all the same.
void TestRecordForms::transferMovesEmployee()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Zw, F_JbGz) values ('1', '张三', '技术部', '工程师', 3000), "
            "('2', '李四', '技术部', '工程师', 3100)");
    TFrmDdEdit form;
    // The current person 张三 is the one the transfer moves.
    form.PrepareEdit(TEditMode::Add, QStringLiteral("技术部"), QStringLiteral("张三"));
    // Typed with blanks; the employee row is expected to get the trimmed "销售部".
    form.cbbDept->setEditText(QStringLiteral(" 销售部 "));
    form.cbbZw->setEditText(QStringLiteral("经理"));
    // Eleven integer digits and four decimals, to check that the amount is carried exactly.
    form.cePay->setText(QStringLiteral("12345678901.2345"));
    QVERIFY(form.btnAddClick());
    QCOMPARE(db.Scalar("select F_Bm from Employee where F_Code = '1'").toString(), QStringLiteral("销售部"));
    QCOMPARE(db.Scalar("select F_Zw from Employee where F_Code = '1'").toString(), QStringLiteral("经理"));
    QVERIFY(db.Scalar("select count(*) from Employee where F_Code = '1' and F_JbGz = 12345678901.2345").toInt() == 1);
    QVERIFY(db.Scalar("select count(*) from DdRec where F_Pay = 12345678901.2345").toInt() == 1);
    // The other employee in the old department keeps it.
    QCOMPARE(db.Scalar("select F_Bm from Employee where F_Code = '2'").toString(), QStringLiteral("技术部"));

    // A second record for a name that matches no employee.
    form.cbbDsr->setEditText(QStringLiteral("无此人"));
    form.cbbDept->setEditText(QStringLiteral("后勤部"));
    // Still saved, as 0002, without any employee row changing.
    QVERIFY(form.btnAddClick());
    QCOMPARE(rowCount(db, "DdRec"), 2);
    QCOMPARE(column(db, "DdRec", "F_Dsr", "0002").toString(), QStringLiteral("无此人"));
    QCOMPARE(db.Scalar("select count(*) from Employee where F_Bm = '后勤部'").toInt(), 0);
    QCOMPARE(msgs.Count(), 0);
}

// Choosing the person in add mode brings the employee's department and position to the new side
// and the pay to the old side; in modify mode it changes nothing else.
void TestRecordForms::transferPersonChoice()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    db.Exec("insert into Employee (F_Code, F_Name, F_Bm, F_Zw, F_JbGz) values ('1', '张三', '技术部', '工程师', 4500.5)");
    insertTwo(db, "DdRec");
    {
        TFrmDdEdit form;
        // Add mode with a department but no person.
        form.PrepareEdit(TEditMode::Add, QStringLiteral("原来部"), QString());
        // EditRecord's person is not a choice.
        QCOMPARE(form.cbbDept->currentText(), QString());
        const int at = form.cbbDsr->findText(QStringLiteral("张三"));
        QVERIFY(at >= 0);
        // setCurrentIndex does not emit textActivated, so the test emits it itself to stand for a
        // user's pick.
        form.cbbDsr->setCurrentIndex(at);
        emit form.cbbDsr->textActivated(QStringLiteral("张三"));
        QCOMPARE(form.cbbDept->currentText(), QStringLiteral("技术部"));
        QCOMPARE(form.cbbZw->currentText(), QStringLiteral("工程师"));
        // The employee's pay 4500.5 goes to the old side and is shown with two decimals.
        QCOMPARE(form.ceOldPay->text(), QStringLiteral("4500.50"));
        // The department EditRecord passed stays on the old side, and the employee's position goes
        // to the new side only.
        QCOMPARE(form.cbbOldDept->currentText(), QStringLiteral("原来部"));
        QCOMPARE(form.cbbOldZw->currentText(), QString());
    }
    TRecordSet rows(&dmData->adoCnn);
    openListRows(rows, "DdRec", QStringLiteral("张三"));
    TFrmDdEdit form;
    form.QryTable->Clone(rows);
    form.edtCode->setText(QStringLiteral("0001"));
    form.PrepareEdit(TEditMode::Modify);
    // The person is retyped rather than picked from the list.
    form.cbbDsr->lineEdit()->clear();
    typeText(form.cbbDsr->lineEdit(), QStringLiteral("张三"));
    // In modify mode the new department and the old pay keep the stored 新部 and 100 from insertTwo.
    QCOMPARE(form.cbbDept->currentText(), QStringLiteral("新部"));
    QCOMPARE(form.ceOldPay->text(), QStringLiteral("100.00"));
}

// The employee update of a transfer fails: the whole save fails, nothing is written and the
// form keeps its input.
void TestRecordForms::transferEmployeeUpdateFails()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    db.Exec("insert into Employee (F_Code, F_Name, F_Bm) values ('1', '张三', '技术部')");
    // From here on, writes to Employee are expected to be refused, while DdRec stays writable.
    forceFailure(db, "Employee");
    TFrmDdEdit form;
    form.PrepareEdit(TEditMode::Add, QStringLiteral("技术部"), QStringLiteral("张三"));
    form.cbbDept->setEditText(QStringLiteral("销售部"));
    // The transfer record and the employee update succeed or fail together.
    QVERIFY(!form.btnAddClick());
    QCOMPARE(msgs.Texts(), QStringList{QStringLiteral("保存失败，请检测数据库连接！")});
    QCOMPARE(msgs.Last().kind, 3);
    // The transfer record that could have been written was not kept.
    QCOMPARE(rowCount(db, "DdRec"), 0);
    QCOMPARE(form.cbbDept->currentText(), QStringLiteral("销售部"));
    QCOMPARE(db.Scalar("select F_Bm from Employee").toString(), QStringLiteral("技术部"));
}

void TestRecordForms::assessmentPeriod_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("format");
    QTest::newRow("yearly") << "年度考核" << "yyyy";
    // The type is trimmed before it is compared.
    QTest::newRow("yearly with blanks") << " 年度考核 " << "yyyy";
    QTest::newRow("monthly") << "月度考核" << "yyyy-MM";
    // No type at all gets the year-and-month format.
    QTest::newRow("none") << "" << "yyyy-MM";
}

// The period shows the year only for a yearly assessment, year and month otherwise, after typing
// and after loading; the whole date is stored either way.
void TestRecordForms::assessmentPeriod()
{
    QFETCH(QString, type);
    QFETCH(QString, format);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmKhEdit form;
    form.PrepareEdit(TEditMode::Add);
    // Changing the type switches the period format at once, before any save.
    form.cbbType->setEditText(type);
    QCOMPARE(form.dtpBegDate->DisplayFormat(), format);
    // The assessment form keeps the end picker hidden.
    QVERIFY(form.dtpEndDate->isHidden());
    form.dtpBegDate->SetDate(QDate(2024, 5, 17));
    form.dtpBegDate->SetChecked(true);
    // Showing only a year does not shorten the date held by the picker.
    QCOMPARE(form.dtpBegDate->Date(), QDate(2024, 5, 17));
    QVERIFY(form.btnAddClick());
    // The whole date is stored, not just the period shown.
    QCOMPARE(DateText(column(db, "KhRec", "F_BegDate", "0001")), QStringLiteral("2024-05-17"));

    TRecordSet rows(&dmData->adoCnn);
    rows.SetSQL("select * from KhRec");
    rows.Open();
    TFrmKhEdit loaded;
    // The loaded form starts on the opposite type, so the format it ends with must come from the
    // loaded record; for the yearly rows it starts on "月度考核" and has to switch to "yyyy".
    loaded.cbbType->setEditText(type.trimmed() == QLatin1String("年度考核") ? "月度考核" : "年度考核");
    loaded.QryTable->Clone(rows);
    loaded.edtCode->setText(QStringLiteral("0001"));
    loaded.PrepareEdit(TEditMode::Modify);
    QCOMPARE(loaded.dtpBegDate->DisplayFormat(), format);
    QCOMPARE(loaded.dtpBegDate->Date(), QDate(2024, 5, 17));
}

// The history page lists the handed-over records under its own titles; empty in add mode.
void TestRecordForms::awardHistory()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    insertTwo(db, "AWardRec");
    {
        TFrmAwardEdit form;
        form.PrepareEdit(TEditMode::Add);
        // In add mode the history grid holds no rows.
        QCOMPARE(form.DBGrid1->model()->rowCount(), 0);
    }
    TRecordSet rows(&dmData->adoCnn);
    openListRows(rows, "AWardRec", QStringLiteral("张三"));
    TFrmAwardEdit form;
    form.QryTable->Clone(rows);
    // Record 0002 is loaded, yet the grid lists both of 张三's records.
    form.edtCode->setText(QStringLiteral("0002"));
    form.PrepareEdit(TEditMode::Modify);
    // The history page is the form's second tab.
    QCOMPARE(form.PageControl1->tabText(1), QStringLiteral("历史记录"));
    QStringList titles;
    for (int c = 0; c < form.DBGrid1->ColumnCount(); ++c)
        titles << form.DBGrid1->Column(c).Title;
    // The eight columns in this order; the titles are the form's own, not the column names.
    QCOMPARE(titles, (QStringList{"编号", "登记日期", "主题", "负责人", "奖惩类型", "事情经过", "原由", "备注"}));
    QCOMPARE(form.DBGrid1->model()->rowCount(), 2);
    // CellText takes the row, then the column: row 0 is 0001 because of the F_Code order, and
    // column 2 is the topic.
    QCOMPARE(form.DBGrid1->CellText(0, 2), QStringLiteral("主题0001"));
    // The column titled "负责人" shows F_zrr ("责任0002"), not F_Fzr.
    QCOMPARE(form.DBGrid1->CellText(1, 3), QStringLiteral("责任0002"));
    // Choosing a line there shows that record.
    form.QryTable->First();
    QCOMPARE(form.cbbFzr->currentText(), QStringLiteral("负责0001"));
}

// Texts longer than their columns are cut to the column's size, with a message, and saved on
// either engine.
void TestRecordForms::longTextsCut()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TMsgScript msgs;
    TFrmPxEdit px;
    px.PrepareEdit(TEditMode::Add);
    // 150 copies of one character, into a column of 100.
    px.edtname->setText(QString(150, QChar(0x8BFE)));
    // Trimmed before it is cut: the two blanks go first, leaving exactly 255 'a'. Cutting first
    // would keep the blanks and only 253 letters.
    px.cbbDsr->setEditText(QStringLiteral("  ") + QString(300, QLatin1Char('a')));
    QVERIFY(px.btnAddClick());
    // One message names both cut fields, with kind 0.
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().kind, 0);
    QVERIFY(msgs.Last().text.contains(QStringLiteral("培训课题（最多100个字）")));
    QVERIFY(msgs.Last().text.contains(QStringLiteral("参加人（最多255个字）")));
    QCOMPARE(column(db, "PxRec", "F_Name", "0001").toString(), QString(100, QChar(0x8BFE)));
    QCOMPARE(column(db, "PxRec", "F_Dsr", "0001").toString(), QString(255, QLatin1Char('a')));

    msgs.Clear();
    TFrmKhEdit kh;
    kh.PrepareEdit(TEditMode::Add);
    // 254 + 2 = 256 characters into a column of 255, so only the final "尾" is lost.
    kh.Mem1->setPlainText(QString(254, QLatin1Char('x')) + QStringLiteral("末尾"));
    QVERIFY(kh.btnAddClick());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(column(db, "KhRec", "F_Mem", "0001").toString(), QString(254, QLatin1Char('x')) + QStringLiteral("末"));

    // Memos of unlimited columns are kept whole.
    msgs.Clear();
    TFrmAwardEdit award;
    award.PrepareEdit(TEditMode::Add);
    // 5000 characters go to F_Thing with no message and no cut.
    award.Mem2->setPlainText(QString(5000, QLatin1Char('y')));
    QVERIFY(award.btnAddClick());
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(column(db, "AWardRec", "F_Thing", "0001").toString().size(), 5000);
}

// Number boxes take numbers only; scores show group separators and up to three decimals.
void TestRecordForms::numberBoxes()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmPxEdit px;
    // Cleared first, because an empty box may already hold "0.00".
    px.cepxfy->clear();
    // Letters are dropped and at most four decimals are taken: "12a3.4x56789" becomes "123.4567".
    QTest::keyClicks(px.cepxfy, QStringLiteral("12a3.4x56789"));
    QCOMPARE(px.cepxfy->text(), QStringLiteral("123.4567"));
    TFrmDdEdit dd;
    dd.cePay->clear();
    // The minus sign is refused, so negative pay cannot be typed.
    QTest::keyClicks(dd.cePay, QStringLiteral("-5"));
    QCOMPARE(dd.cePay->text(), QStringLiteral("5"));
    TFrmKhEdit kh;
    kh.rceKhFs->clear();
    // Scores take at most three decimals while typing: "1234.567".
    QTest::keyClicks(kh.rceKhFs, QStringLiteral("x1234.56789"));
    QCOMPARE(kh.rceKhFs->text(), QStringLiteral("1234.567"));
    // Emitted directly; only when editing finishes does the group separator appear.
    emit kh.rceKhFs->editingFinished();
    QCOMPARE(kh.rceKhFs->text(), QStringLiteral("1,234.567"));
    kh.rceprice->setText(QStringLiteral("90.500"));
    emit kh.rceprice->editingFinished();
    // Trailing zeros are dropped when editing finishes: "90.500" becomes "90.5".
    QCOMPARE(kh.rceprice->text(), QStringLiteral("90.5"));
}

// Enter walks the fields in their order, check boxes and date pickers included; in a memo it
// stays a line break.
void TestRecordForms::enterMovesOn()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TFrmHolidayEdit form;
    form.PrepareEdit(TEditMode::Add);
    // The begin picker is checked, while the others keep the state PrepareEdit gave them.
    form.dtpBegDate->SetChecked(true);
    form.show();
    // Focus and key events need a shown, active window.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto focused = [&form] {
        // Walks up from the focus to the nearest ancestor with a real object name, so a picker's
        // inner widgets all report as the picker.
        for (QWidget *w = QApplication::focusWidget(); w && w != &form; w = w->parentWidget()) {
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        }
        return QString();
    };
    form.cbbDeptment->setFocus();
    QStringList visited{focused()};
    // Seven Enters lead from the department to Mem1; the checked begin picker takes two of them.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << focused();
    }
    // Mem1 ends this walk, so Enter inside a memo is only tested on mem2 below.
    QCOMPARE(visited, (QStringList{"cbbDeptment", "cbbDsr", "cbbtopic", "cbbFzr", "dtpBegDate", "dtpBegDate",
                                   "dtpEndDate", "Mem1"}));
    // dtpDate, left as PrepareEdit set it, takes a single Enter, unlike the checked begin picker.
    form.dtpDate->setFocus();
    visited = QStringList{focused()};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << focused();
    }
    // The last Enter leaves focus in mem2.
    QCOMPARE(visited, (QStringList{"dtpDate", "CheckBox1", "mem2", "mem2"}));
    // The Enter in mem2 became a line break.
    QCOMPARE(form.mem2->toPlainText(), QStringLiteral("\n"));
    // Enter moves past the check box without toggling it.
    QVERIFY(!form.CheckBox1->isChecked());
}

// Every label shows its whole caption; with HRM_SHOTS set, pictures of the forms are written there.
void TestRecordForms::layoutAndShots()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // When the variable is empty or unset, no pictures are written and only the label widths are
    // checked.
    const QString shots = qEnvironmentVariable("HRM_SHOTS");
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    for (const char *key : {"award", "holiday", "px", "kh", "dd"}) {
        const TForm info = formSpec(QLatin1String(key));
        // The five tables are separate, so one database serves every form in turn.
        insertTwo(db, info.table);
        TRecordSet rows(&dmData->adoCnn);
        openListRows(rows, info.table, QStringLiteral("张三"));
        auto form = makeForm(QLatin1String(key));
        form->QryTable->Clone(rows);
        form->edtCode->setText(QStringLiteral("0002"));
        form->PrepareEdit(TEditMode::Modify);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Every tab page is checked, the history page included.
        for (int page = 0; page < form->PageControl1->count(); ++page) {
            form->PageControl1->setCurrentIndex(page);
            // Gives the page switch time to lay out and paint before the widths are read or the
            // picture is taken.
            QTest::qWait(20);
            for (QLabel *label : form->findChildren<QLabel *>()) {
                if (label->isVisible() && !label->text().isEmpty())
                    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
            if (!shots.isEmpty())
                form->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, QLatin1String(key)).arg(page));
        }
        // Closed before the next form so that only one form is shown at a time.
        form->close();
    }
}

// Creates the QApplication that the widgets need and runs every private slot; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRecordForms)
#include "tst_recordforms.moc"
