// The query dialogs: the statements they build, and what those find on the engine.
#include "ModalHelper.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "personnel/DlgAwardCx.h"
#include "personnel/DlgEmpCx.h"
#include "personnel/DlgHolidayCx.h"
#include "personnel/DlgKhCx.h"
#include "personnel/DlgPxCx.h"
#include "widgets/DateCheckEdit.h"
#include "storage/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// Each test builds a dialog over a fresh TTestDb. It checks either the exact SQL text from
// Statement() or the rows that text finds when run.
class TestQueryDialogs : public QObject
{
    Q_OBJECT
private slots:
    void empStatement_data();
    void empStatement();
    void empFinds_data();
    void empFinds();
    void recordStatements();
    void trainingParticipants_data();
    void trainingParticipants();
    void typedTextIsLiteral_data();
    void typedTextIsLiteral();
    void assessmentPeriod_data();
    void assessmentPeriod();
    void okCancelAndEnter();

private:
    static QStringList names(const QString &sql, const QString &column);
};

// Runs sql through dmData->OpenSql and returns the column's values sorted, so comparisons do not
// depend on row order. A failed open returns the single item "<failed>", so a broken statement can
// never match an expected list.
QStringList TestQueryDialogs::names(const QString &sql, const QString &column)
{
    TRecordSet rs(&dmData->adoCnn);
    if (!dmData->OpenSql(sql, &rs))
        return {QStringLiteral("<failed>")};
    QStringList found;
    for (int r = 0; r < rs.RecordCount(); ++r)
        found << rs.Value(r, rs.FieldIndex(column)).toString();
    found.sort();
    return found;
}

// Empty criteria add no condition, so a column holding null does not hide a row.
static const char kEmptyEmp[] = "select * from employee where ";

// Each tail follows kEmptyEmp. Even with nothing filled, "F_flag = false" follows, so "where "
// never ends the statement. Typed sex text that is not a listed choice gives F_Sex = false. A date
// selects its whole month: 2026-12-15 gives #2026-12-01# up to #2027-01#, and 2026-03-02 gives
// #2026-03-01# up to #2026-04#. A name is matched anywhere with its apostrophe doubled, while a
// department is matched at the start.
void TestQueryDialogs::empStatement_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("tail");      // the conditions
    QTest::newRow("nothing filled") << "" << "F_flag = false ";
    QTest::newRow("male chosen") << "sex=0" << "F_Sex = true and F_flag = false ";
    QTest::newRow("female chosen") << "sex=1" << "F_Sex = false and F_flag = false ";
    QTest::newRow("sex typed, not chosen") << "sextext=男士" << "F_Sex = false and F_flag = false ";
    QTest::newRow("birth month") << "month=2" << "Month(f_birthday) = 2 and F_flag = false ";
    QTest::newRow("ticks") << "left;child;married" << "F_flag = true and F_ifChild = true and F_MarryIf = true ";
    QTest::newRow("December entry")
        << "beg=2026-12-15" << "F_flag = false and (F_BegDate >= #2026-12-01# And F_BegDate <= #2027-01#) ";
    QTest::newRow("all three months") << "beg=2026-03-02;end=2026-04-30;zz=2026-05-01"
                                      << "F_flag = false and (F_BegDate >= #2026-03-01# And F_BegDate <= #2026-04#) "
                                         "and (F_EndDate >= #2026-04-01# And F_EndDate <= #2026-05#) "
                                         "and (F_zzDate >= #2026-05-01# And F_zzDate <= #2026-06#) ";
    QTest::newRow("typed criteria") << "name=O'N;dept=技术"
                                    << "f_Name like '%O''N%' escape '\\' and f_bm like '技术%' escape '\\' and F_flag = false ";
}

// Parses "key=value;key=value". section(…, 1) keeps everything after the first '=', and keys
// without '=' (left, child, married) get an empty value. Any key not listed goes to a date editor:
// "beg" to dtpBegDate, "end" to dtpEndDate, anything else to dtpzzdate.
static void apply(TDlgEmpCx &dlg, const QString &setup)
{
    for (const QString &item : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        const QString value = item.section(QLatin1Char('='), 1);
        if (key == QLatin1String("sex"))
            dlg.cbbSex->setCurrentIndex(value.toInt());
        else if (key == QLatin1String("sextext"))
            dlg.cbbSex->setEditText(value);
        else if (key == QLatin1String("month")) {
            // The month spin box only counts when CheckBox3 is ticked; empStatement checks that
            // ticking it also enables the box.
            dlg.CheckBox3->setChecked(true);
            dlg.rceYf->setValue(value.toInt());
        } else if (key == QLatin1String("left"))
            dlg.CheckBox1->setChecked(true);
        else if (key == QLatin1String("child"))
            dlg.CheckBox2->setChecked(true);
        else if (key == QLatin1String("married"))
            dlg.cbMarryIF->setChecked(true);
        else if (key == QLatin1String("name"))
            dlg.edtName->setText(value);
        else if (key == QLatin1String("dept"))
            dlg.cbbDept->setEditText(value);
        else {
            TDateCheckEdit *p = key == QLatin1String("beg") ? dlg.dtpBegDate
                : key == QLatin1String("end")               ? dlg.dtpEndDate
                                                            : dlg.dtpzzdate;
            p->SetChecked(true);
            p->SetDate(QDate::fromString(value, Qt::ISODate));
        }
    }
}

void TestQueryDialogs::empStatement()
{
    QFETCH(QString, setup);
    QFETCH(QString, tail);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TDlgEmpCx dlg;
    // The month spin box starts disabled and afterwards is enabled exactly when CheckBox3 is
    // checked.
    QVERIFY(!dlg.rceYf->isEnabled());
    apply(dlg, setup);
    QCOMPARE(dlg.Statement(), QString::fromUtf8(kEmptyEmp) + tail);
    QCOMPARE(dlg.rceYf->isEnabled(), dlg.CheckBox3->isChecked());
}

// A December date finds 2026-12-01, 2026-12-31 17:30 and 2027-01-01, because the upper bound
// #2027-01# still admits the first of January. 离职者 has F_Flag true, so only "left" finds that
// person. The 1900 birthday of O'Neil is still matched by month 8.
void TestQueryDialogs::empFinds_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("everyone current") << "" << QStringList{"O'Neil", "一月一日", "十二月", "十二月末", "二月"};
    QTest::newRow("December range takes 1 January") << "beg=2026-12-09" << QStringList{"一月一日", "十二月", "十二月末"};
    QTest::newRow("apostrophe in the name") << "name=O'N" << QStringList{"O'Neil"};
    QTest::newRow("department begins with") << "dept=技术" << QStringList{"十二月", "十二月末"};
    QTest::newRow("born in February") << "month=2" << QStringList{"二月"};
    QTest::newRow("sentinel birthday lies in August") << "month=8" << QStringList{"O'Neil"};
    QTest::newRow("departed") << "left" << QStringList{"离职者"};
}

void TestQueryDialogs::empFinds()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, found);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    struct Row { const char *name, *dept, *beg, *birth; bool flag; };
    const Row rows[] = {{"十二月", "技术部", "2026-12-01", "1990-03-01", false},
                        {"十二月末", "技术一组", "2026-12-31 17:30:00", "1991-04-01", false},
                        {"一月一日", "财务部", "2027-01-01", "1992-05-01", false},
                        {"二月", "财务部", "2027-02-01", "1993-02-11", false},
                        {"O'Neil", "销售部", "2026-11-30", "1900-08-14", false},
                        {"离职者", "销售部", "2020-01-01", "1980-01-01", true}};
    for (const Row &r : rows) {
        TRecordSet q(&db.Dm().adoCnn);
        q.SetSQL(QStringLiteral("insert into Employee (F_Code, F_Name, F_Bm, F_BegDate, F_Birthday, F_Flag, F_Phone, "
                                "F_educate, F_Zw, F_foreign, F_Grade, F_RsBz, F_Context, F_Degree, F_Folk) values "
                                "(:Code, :Name, :Bm, :Beg, :Birth, :Flag, '', '', '', '', '', '', '', '', '')"));
        // F_Code reuses the name, giving each row a distinct code without a separate column.
        q.SetParam("Code", QString::fromUtf8(r.name));
        q.SetParam("Name", QString::fromUtf8(r.name));
        q.SetParam("Bm", QString::fromUtf8(r.dept));
        q.SetParam("Beg", QString::fromUtf8(r.beg));
        q.SetParam("Birth", QString::fromUtf8(r.birth));
        q.SetParam("Flag", r.flag);
        q.ExecSQL();
    }
    TDlgEmpCx dlg;
    apply(dlg, setup);
    found.sort();
    QCOMPARE(names(dlg.Statement() + QStringLiteral("Order by f_Code"), QStringLiteral("F_Name")), found);
}

// With nothing filled, each record dialog gives a bare "select * from <table> ". The award 当事人 is
// matched from the start with a doubled apostrophe, and a checked date is matched exactly. The
// fresh database has no awards, so a valid statement finds an empty list, which differs from
// "<failed>".
void TestQueryDialogs::recordStatements()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TDlgAwardCx award;
    QCOMPARE(award.Statement(), QStringLiteral("select * from Awardrec "));
    award.cbbDsr->setEditText(QStringLiteral("O'N"));
    award.dtpDate->SetChecked(true);
    award.dtpDate->SetDate(QDate(2026, 3, 4));
    QCOMPARE(award.Statement(), QStringLiteral("select * from Awardrec where f_dsr like 'O''N%' escape '\\' "
                                               "and (F_Date = #2026-03-04#) "));
    QCOMPARE(names(award.Statement(), QStringLiteral("F_Dsr")), QStringList{});

    TDlgHolidayCx leave;
    QCOMPARE(leave.Statement(), QStringLiteral("select * from Holiday "));
    leave.CheckBox1->setChecked(true);
    QCOMPARE(leave.Statement(), QStringLiteral("select * from Holiday where F_flag = true "));
    // Only checks that the Holiday statement runs on the engine; the table is empty.
    QVERIFY(names(leave.Statement(), QStringLiteral("F_Dsr")) != QStringList{QStringLiteral("<failed>")});

    // Department lists leave out only rows whose parent is "00": the top level is listed.
    QVERIFY(db.Exec("insert into DepartMent (F_Code, F_Name, F_Parent) values ('01', '总部', '000')"));
    // A dialog built after the insert lists the top-level department. Its current text starts
    // empty, so no department criterion is applied by default.
    TDlgAwardCx award2;
    QCOMPARE(award2.cbbdepartment->count(), 1);
    QCOMPARE(award2.cbbdepartment->itemText(0), QStringLiteral("总部"));
    QCOMPARE(award2.cbbdepartment->currentText(), QString());
}

// A participant matches only as a whole list item: first, after ',' or after the full-width '，'.
// Thus 李四 finds 0001–0003 but not 张李四 in 0004, and 四 finds nothing. Absentee 王五 finds 0001 and
// 0004 (after '，'). O'N matches the start of the item O'Neil.
void TestQueryDialogs::trainingParticipants_data()
{
    QTest::addColumn<QString>("participant");
    QTest::addColumn<QString>("absentee");
    QTest::addColumn<QStringList>("found");   // record codes
    QTest::newRow("anyone") << "" << "" << QStringList{"0001", "0002", "0003", "0004"};
    QTest::newRow("first, after a comma, after a full-width comma") << "李四" << "" << QStringList{"0001", "0002", "0003"};
    QTest::newRow("not in the middle of a name") << "四" << "" << QStringList{};
    QTest::newRow("absentee list") << "" << "王五" << QStringList{"0001", "0004"};
    QTest::newRow("apostrophe") << "O'N" << "" << QStringList{"0004"};
}

void TestQueryDialogs::trainingParticipants()
{
    QFETCH(QString, participant);
    QFETCH(QString, absentee);
    QFETCH(QStringList, found);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    const QStringList rows = {"('0001', '张三,李四', '王五')", "('0002', '赵六，李四', '')", "('0003', '李四', '')",
                              "('0004', '张李四,O''Neil', '钱七，王五')"};
    // mid(1, size - 2) strips the outer parentheses from each tuple text, so it becomes a one-row
    // select. That row then supplies the first three columns, and the trailing '' literals fill
    // the other seven.
    for (const QString &r : rows)
        QVERIFY(db.Exec("insert into PxRec (F_Code, F_Dsr, f_Qxr, F_Name, F_department, F_Type, F_Fzr, F_achieve, "
                        "F_Time, F_Address) select a.*, '', '', '', '', '', '', '' from (select " + QString(r).mid(1, r.size() - 2)
                        + ") a"));
    TDlgPxCx dlg;
    dlg.edtdsr->setText(participant);
    dlg.edtQxr->setText(absentee);
    QCOMPARE(names(dlg.Statement() + QStringLiteral("order by f_department"), QStringLiteral("F_Code")), found);
}

void TestQueryDialogs::typedTextIsLiteral_data()
{
    QTest::addColumn<QString>("typed");       // the award dialog's 当事人, or the training absentee (px:)
    QTest::addColumn<QStringList>("found");
    QTest::newRow("nothing typed finds rows with nulls too") << "" << QStringList{"100%达标", "100X达标", "C:\\temp", "C:temp", "O'Neil", "a_b", "axb"};
    QTest::newRow("percent") << "100%" << QStringList{"100%达标"};
    QTest::newRow("underscore") << "a_" << QStringList{"a_b"};
    QTest::newRow("backslash") << "C:\\" << QStringList{"C:\\temp"};
    QTest::newRow("apostrophe") << "O'" << QStringList{"O'Neil"};
    QTest::newRow("training: no absentee typed, null lists too") << "px:" << QStringList{"0001", "0002"};
    QTest::newRow("training: absentee") << "px:王五" << QStringList{"0002"};
}

void TestQueryDialogs::typedTextIsLiteral()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    if (typed.startsWith(QLatin1String("px:"))) {
        // A training record stored before the absentee column was written holds null there.
        QVERIFY(db.Exec("insert into PxRec (F_Code, F_Dsr) values ('0001', '张三')"));
        QVERIFY(db.Exec("insert into PxRec (F_Code, F_Dsr, F_Qxr) values ('0002', '李四', '王五')"));
        TDlgPxCx dlg;
        dlg.edtQxr->setText(typed.mid(3));
        QCOMPARE(names(dlg.Statement(), QStringLiteral("F_Code")), found);
        return;
    }
    // The apostrophe is doubled because each name is pasted into a SQL literal, so the stored
    // value is O'Neil, as found expects.
    const QStringList people{"100%达标", "100X达标", "a_b", "axb", "C:\\temp", "C:temp", "O''Neil"};
    for (const QString &p : people)     // only the person is filled: every other column is null
        QVERIFY(db.Exec("insert into AWardRec (F_Dsr) values ('" + p + "')"));
    TDlgAwardCx dlg;
    dlg.cbbDsr->setEditText(typed);
    QCOMPARE(names(dlg.Statement(), QStringLiteral("F_Dsr")), found);
}

// A type adds its own condition first, so the period piece starts with "and". With no type it
// starts with "where". Yearly checks only the year, while any other type checks year and month.
// The December row at 09:00 on the 31st is still found. Typing only 年度, with no period, finds all
// three 年度考核 rows, including 2024.
void TestQueryDialogs::assessmentPeriod_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("period");       // invalid: unchecked
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("yearly: the whole year") << "年度考核" << QDate(2025, 6, 1) << "and year(f_begdate) = 2025 "
                                          << QStringList{"0001", "0002"};
    QTest::newRow("monthly: year and month") << "月度考核" << QDate(2025, 3, 9)
                                            << "and (year(f_begdate) = 2025 and month(f_begdate) = 3) " << QStringList{"0003"};
    QTest::newRow("any type, December") << "" << QDate(2025, 12, 1) << "where (year(f_begdate) = 2025 and month(f_begdate) = 12) "
                                        << QStringList{"0005"};
    QTest::newRow("no period") << "年度" << QDate() << "" << QStringList{"0001", "0002", "0004"};
}

void TestQueryDialogs::assessmentPeriod()
{
    QFETCH(QString, type);
    QFETCH(QDate, period);
    QFETCH(QString, piece);
    QFETCH(QStringList, found);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    const QStringList rows = {"'0001', '年度考核', '2025-03-01'", "'0002', '年度考核', '2025-11-01'",
                              "'0003', '月度考核', '2025-03-01'", "'0004', '年度考核', '2024-03-01'",
                              "'0005', '月度考核', '2025-12-31 09:00:00'"};
    for (const QString &r : rows)
        QVERIFY(db.Exec("insert into KhRec (F_Code, F_Type, F_BegDate, F_department, F_Dsr, F_Zw, F_Fzr, F_Grade) values ("
                        + r + ", '', '', '', '', '')"));
    TDlgKhCx dlg;
    dlg.cbbType->setEditText(type);
    // The date editor shows only the year when the type is exactly 年度考核, and year-month otherwise,
    // including for the partial text 年度.
    QCOMPARE(dlg.dtpbegDate->DisplayFormat(), type == QStringLiteral("年度考核") ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM"));
    if (period.isValid()) {
        dlg.dtpbegDate->SetChecked(true);
        dlg.dtpbegDate->SetDate(period);
    }
    const QString s = dlg.Statement();
    QVERIFY2(s.endsWith(piece), qPrintable(s));
    QCOMPARE(names(s + QStringLiteral(" order by f_department ASC,f_code ASC"), QStringLiteral("F_Code")), found);
}

// OnNextModal supplies the actions applied to the dialog that BuildQuery shows. Cancel makes
// BuildQuery return false and clears the text it was given ("x" becomes empty). OK returns true
// with the statement.
void TestQueryDialogs::okCancelAndEnter()
{
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    QString text = QStringLiteral("x");
    {
        TDlgEmpCx dlg;
        OnNextModal([](QWidget *m) { QTest::mouseClick(static_cast<TDlgCxBase *>(m)->btnCancel, Qt::LeftButton); });
        QVERIFY(!dlg.BuildQuery(text));
        QCOMPARE(text, QString());
    }
    {
        TDlgHolidayCx dlg;
        OnNextModal([](QWidget *m) {
            auto *d = static_cast<TDlgHolidayCx *>(m);
            QCOMPARE(d->windowTitle(), QStringLiteral("查询对话框"));
            QCOMPARE(d->lblHeading->text(), QStringLiteral("事假记录查询"));
            QCOMPARE(d->cbbDsr->accessibleName(), QStringLiteral("当事人"));
            QCOMPARE(d->dtpDate->CheckBox()->accessibleName(), QStringLiteral("登记日期"));
            // Enter moves on and never presses a button.
            d->activateWindow();
            d->cbbDsr->setFocus();
            QTest::keyClick(d->cbbDsr->lineEdit(), Qt::Key_Return);
            QVERIFY(d->isVisible());
            QVERIFY(d->focusWidget() != d->cbbDsr->lineEdit());
            d->btnOk->setFocus();
            QTest::keyClick(d->btnOk, Qt::Key_Return);
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
        QVERIFY(dlg.BuildQuery(text));
        QCOMPARE(text, QStringLiteral("select * from Holiday "));
    }
    // When HRM_SHOTS names a directory, screenshots of three dialogs are saved there; otherwise
    // nothing is written.
    if (!qEnvironmentVariableIsEmpty("HRM_SHOTS")) {
        TDlgEmpCx a;
        TDlgPxCx b;
        TDlgKhCx c;
        a.show();
        b.show();
        c.show();
        a.grab().save(qEnvironmentVariable("HRM_SHOTS") + "/dlgempcx.png");
        b.grab().save(qEnvironmentVariable("HRM_SHOTS") + "/dlgpxcx.png");
        c.grab().save(qEnvironmentVariable("HRM_SHOTS") + "/dlgkhcx.png");
    }
}

QTEST_MAIN(TestQueryDialogs)
#include "tst_querydialogs.moc"
