// The field table of the record forms: for every kind of field, what a stored row shows in the
// control, what the control binds back, what an emptied form shows, and what the generated insert
// writes into the table; the statements' text and the length check.
#include "FormFill.h"
#include "TestDb.h"

#include "data/DataDm.h"
#include "storage/Clock.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"
#include "widgets/Caption.h"
#include "widgets/DateCheckEdit.h"
#include "widgets/FieldTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

// Qt Test runs each private slot as a test case, and calls init before each one and cleanup after
// it.
class TestFieldTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void kinds_data();
    void kinds();
    void statements();
    void fitTexts();
};

namespace {

// The moment the clock is pinned to. A datetime control that falls back to the current time then
// shows this known value, which kinds_data expects as ISO text for a null row and for a cleared
// form.
const QDateTime kNow(QDate(2024, 6, 3), QTime(9, 15));

// A form with one control of the kind, declared on the column.
QWidget *fieldOf(QWidget *form, TFieldTable &table, const QString &kind, const QString &column)
{
    // Each kind maps to one control type and one declaration call on the table. The strings tested
    // here must match the kind column of kinds_data.
    QWidget *w = nullptr;
    if (kind == QLatin1String("text") || kind == QLatin1String("trimmed")) {
        w = new QLineEdit(form);
        // The last argument asks for trimming. A "text" field binds its text exactly as typed,
        // blanks included, while a "trimmed" field binds it without the outer blanks.
        table.Text(w, column, 0, kind == QLatin1String("trimmed"));
    } else if (kind == QLatin1String("combo")) {
        auto *c = new QComboBox(form);
        // An editable combo box carries typed text. It is declared trimmed, so the drop-down row
        // shows the stored trailing blank but binds and writes the text without it.
        c->setEditable(true);
        w = c;
        table.Text(w, column, 0, true);
    } else if (kind == QLatin1String("memo")) {
        // Declared with the defaults, the memo keeps its leading blank in what it shows, binds and
        // writes.
        w = new QPlainTextEdit(form);
        table.Text(w, column);
    } else if (kind == QLatin1String("date") || kind == QLatin1String("date=")) {
        auto *d = new TDateCheckEdit(form);
        // The flag is set only for "date=". With it, the first real date is also counted empty: it
        // is shown blank and bound as the empty-date value, like any earlier day.
        table.Date(d, column, kind == QLatin1String("date="));
        w = d;
    } else if (kind == QLatin1String("datetime")) {
        auto *d = new QDateTimeEdit(form);
        table.DateTime(d, column);
        w = d;
    } else if (kind == QLatin1String("money")) {
        auto *e = new QLineEdit(form);
        table.Money(e, column);
        w = e;
    } else if (kind == QLatin1String("number")) {
        auto *e = new QLineEdit(form);
        // The Number row shows the value with grouping separators yet binds and writes the plain
        // value.
        table.Number(e, column, 3);
        w = e;
    } else if (kind == QLatin1String("integer")) {
        auto *s = new QSpinBox(form);
        // With the range widened to 0..999, the stored 7 is held without clamping.
        s->setRange(0, 999);
        table.Integer(s, column);
        w = s;
    } else if (kind == QLatin1String("check")) {
        auto *c = new QCheckBox(form);
        table.Check(c, column);
        w = c;
    } else if (kind == QLatin1String("choice")) {
        auto *c = new QComboBox(form);
        // There are two items. A stored true selects the first and false the second, and each
        // binds back as the matching boolean.
        c->addItems({QStringLiteral("男"), QStringLiteral("女")});
        table.Choice(c, column);
        w = c;
    }
    // shown() looks the one control up on the form by this name.
    w->setObjectName(QStringLiteral("field"));
    return w;
}

// Datetimes are turned into ISO text, the same form kinds_data builds for now, so bound datetimes
// compare as plain strings. Every other value uses QVariant's own text.
QString boundText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    return v.toString();
}

} // namespace

void TestFieldTable::init()
{
    PinClock(kNow);
}

void TestFieldTable::cleanup()
{
    PinClock(QDateTime());
}

// Each row follows one stored value through loading, binding, inserting and clearing. The date
// rows mark a boundary: a null, or any day before the first real date, shows an empty control and
// binds the same fixed empty-date value.
void TestFieldTable::kinds_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");     // SQL literal of the row's value
    QTest::addColumn<QString>("shown");      // the control after loading the row
    QTest::addColumn<QString>("bound");      // the parameter the control gives back
    QTest::addColumn<QString>("cleared");    // the control of an emptied form
    QTest::addColumn<QString>("compare");    // how the written value is read back
    QTest::addColumn<QString>("written");    // the value the generated insert stored

    // ISO text of the pinned moment. A datetime control shows it when the stored value is null and
    // again when the form is cleared.
    const QString now = kNow.toString(Qt::ISODate);
    // The stored text has a blank on each side. The control shows both blanks, but the bound
    // parameter and the inserted row have none.
    QTest::newRow("text trimmed") << "Employee" << "trimmed" << "F_Name" << "' 张三 '" << " 张三 " << "张三" << ""
                                  << "t" << "张三";
    QTest::newRow("text as typed") << "Employee" << "text" << "F_Sfz" << "' 11 '" << " 11 " << " 11 " << ""
                                   << "t" << " 11 ";
    QTest::newRow("drop-down") << "Employee" << "combo" << "F_Zw" << "'工程师 '" << "工程师 " << "工程师" << ""
                               << "t" << "工程师";
    QTest::newRow("memo") << "Employee" << "memo" << "F_Mem" << "' 一行'" << " 一行" << " 一行" << "" << "t"
                          << " 一行";
    QTest::newRow("date") << "Employee" << "date" << "F_BegDate" << "'2024-05-17'" << "2024-05-17"
                          << "2024-05-17" << "" << "d" << "2024-05-17";
    QTest::newRow("date: empty date") << "Employee" << "date" << "F_BegDate" << "'1900-08-14'" << ""
                                      << "1900-08-14" << "" << "d" << "1900-08-14";
    QTest::newRow("date: day before the first") << "Employee" << "date" << "F_BegDate" << "'1901-08-13'" << ""
                                                << "1900-08-14" << "" << "d" << "1900-08-14";
    QTest::newRow("date: the first real date") << "Employee" << "date" << "F_BegDate" << "'1901-08-14'"
                                               << "1901-08-14" << "1901-08-14" << "" << "d" << "1901-08-14";
    QTest::newRow("date: first date counted empty") << "Employee" << "date=" << "F_ZzDate" << "'1901-08-14'"
                                                    << "" << "1900-08-14" << "" << "d" << "1900-08-14";
    QTest::newRow("date: null") << "Employee" << "date" << "F_BegDate" << "null" << "" << "1900-08-14" << ""
                                << "d" << "1900-08-14";
    QTest::newRow("date and time") << "DdRec" << "datetime" << "F_DdDate" << "'2023-01-02 08:30:00'"
                                   << "2023-01-02T08:30:00" << "2023-01-02T08:30:00" << now << "T"
                                   << "2023-01-02 08:30:00";
    QTest::newRow("date and time: null") << "DdRec" << "datetime" << "F_DdDate" << "null" << now << now << now
                                         << "T" << kNow.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Money shows two decimals at least but keeps four when four are stored. It clears to 0.00,
    // and a null row binds and writes zero.
    QTest::newRow("money") << "Employee" << "money" << "F_JbGz" << "4500.5" << "4500.50" << "4500.50" << "0.00"
                           << "n" << "4500.5";
    QTest::newRow("money: four decimals") << "Employee" << "money" << "F_JbGz" << "1234.5678" << "1234.5678"
                                          << "1234.5678" << "0.00" << "n" << "1234.5678";
    QTest::newRow("money: null") << "Employee" << "money" << "F_JbGz" << "null" << "0.00" << "0.00" << "0.00"
                                 << "n" << "0";
    // The number is shown grouped as 12,345.5, bound and written ungrouped, and cleared to 0.
    QTest::newRow("number") << "KhRec" << "number" << "F_KhFs" << "12345.5" << "12,345.5" << "12345.5" << "0"
                            << "n" << "12345.5";
    QTest::newRow("integer") << "Employee" << "integer" << "F_Gl" << "7" << "7" << "7" << "0" << "n" << "7";
    // A check box shows as 1 or 0 and binds true or false. The inserted row is read back as 1 or
    // 0.
    QTest::newRow("check") << "Employee" << "check" << "F_Flag" << "true" << "1" << "true" << "0" << "b" << "1";
    QTest::newRow("check: no") << "Employee" << "check" << "F_Flag" << "false" << "0" << "false" << "0" << "b"
                               << "0";
    // The choice binds the boolean of the selected item, and an emptied form shows no item text.
    QTest::newRow("choice: first item") << "Employee" << "choice" << "F_Sex" << "true" << "男" << "true" << ""
                                        << "b" << "1";
    QTest::newRow("choice: second item") << "Employee" << "choice" << "F_Sex" << "false" << "女" << "false" << ""
                                         << "b" << "0";
}

void TestFieldTable::kinds()
{
    QFETCH(QString, table);
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, bound);
    QFETCH(QString, cleared);
    QFETCH(QString, compare);
    QFETCH(QString, written);

    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    // The row is written with a literal, so loading starts from exactly the stored value, null
    // included.
    QVERIFY(db.Exec(QStringLiteral("insert into %1 (F_Code, %2) values ('A', %3)").arg(table, column, stored)));

    QWidget form;
    // The table is declared for the row's own table, and fieldOf adds the single control to it.
    TFieldTable fields(table);
    fieldOf(&form, fields, kind, column);
    TRecordSet row(&dmData->adoCnn);
    row.SetSQL(QStringLiteral("select * from %1 where F_Code = 'A'").arg(table));
    row.Open();
    QVERIFY(!row.IsEmpty());

    fields.Load(row);
    QCOMPARE(::shown(&form, "field"), shown);
    // The value of the only declared field is checked in its bound form before any insert uses it.
    QCOMPARE(boundText(TFieldTable::ValueOf(fields.Fields().first())), bound);

    // What the control gives back is what the insert stores.
    TRecordSet insert(&dmData->adoCnn);
    // Params holds the field under its column name. The extra "code" entry feeds the F_Code column
    // that InsertSql is told to add, so the copy is written as row B beside row A.
    TParams params = fields.Params();
    params.insert(QStringLiteral("code"), QStringLiteral("B"));
    ExecBound(dmData->adoCnn, fields.InsertSql({{QStringLiteral("F_Code"), QStringLiteral("code")}}), params);
    const QVariant back = db.Scalar(QStringLiteral("select %1 from %2 where F_Code = 'B'").arg(column, table));
    // The first letter of the compare column is handed to storedText as the reading mode, so each
    // kind is compared in its own text form.
    QCOMPARE(storedText(back, compare.at(0).toLatin1()), written);

    // Clearing comes after the insert, so the emptied controls cannot affect what was written.
    fields.Clear();
    QCOMPARE(::shown(&form, "field"), cleared);
}

void TestFieldTable::statements()
{
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *flag = new QCheckBox(&form);
    TFieldTable fields(QStringLiteral("Probe"));
    // Declarations chain on the table. The order they are given in is the column order in every
    // generated statement.
    fields.Text(name, QStringLiteral("F_Name"), 50, true)
        .Check(flag, QStringLiteral("F_Flag"))
        .Value(QStringLiteral("F_Date"), [] { return QVariant(QStringLiteral("computed")); });

    QCOMPARE(fields.InsertSql(), QStringLiteral("Insert into Probe(F_Name,F_Flag,F_Date) Values(:F_Name,:F_Flag,:F_Date)"));
    // Extra column-parameter pairs go first, ahead of the declared fields.
    QCOMPARE(fields.InsertSql({{QStringLiteral("F_Code"), QStringLiteral("code")}}),
             QStringLiteral("Insert into Probe(F_Code,F_Name,F_Flag,F_Date) Values(:code,:F_Name,:F_Flag,:F_Date)"));
    // With no argument, the update ends in a Where on F_ID bound as :ID. An empty list drops the
    // Where clause altogether.
    QCOMPARE(fields.UpdateSql(),
             QStringLiteral("Update Probe Set F_Name = :F_Name,F_Flag = :F_Flag,F_Date = :F_Date Where F_ID = :ID"));
    QCOMPARE(fields.UpdateSql({}), QStringLiteral("Update Probe Set F_Name = :F_Name,F_Flag = :F_Flag,F_Date = :F_Date"));

    // A field's parameter may have a name of its own; bound and written under it.
    TFieldTable named(QStringLiteral("Probe"));
    // Param renames the parameter of the field declared just before it, for the statements and for
    // Params alike.
    named.Text(name, QStringLiteral("F_Code"), 50, true).Param(QStringLiteral("code"));
    name->setText(QStringLiteral(" E01 "));
    QCOMPARE(named.UpdateSql(), QStringLiteral("Update Probe Set F_Code = :code Where F_ID = :ID"));
    // The field is declared trimmed, so the bound text has lost the outer blanks that were typed.
    QCOMPARE(named.Params(), TParams({{QStringLiteral("code"), QStringLiteral("E01")}}));

    // A computed value is asked for when bound, not when declared.
    QString later = QStringLiteral("first");
    TFieldTable computed(QStringLiteral("Probe"));
    // The lambda captures by reference, so the value it returns is whatever later holds when
    // ValueOf runs.
    computed.Value(QStringLiteral("F_Date"), [&later] { return QVariant(later); });
    later = QStringLiteral("second");
    QCOMPARE(TFieldTable::ValueOf(computed.Fields().first()).toString(), QStringLiteral("second"));
}

void TestFieldTable::fitTexts()
{
    QWidget form;
    auto *name = new QLineEdit(&form);
    auto *code = new QLineEdit(&form);
    auto *memo = new QPlainTextEdit(&form);
    auto *free = new QLineEdit(&form);
    // In the messages, the caption loses its inner blanks and the trailing colon: "姓  名：" becomes
    // 姓名.
    SetCaption(new QLabel(QStringLiteral("姓  名："), &form), name);
    SetCaption(new QLabel(QStringLiteral("编号："), &form), code);
    SetCaption(new QLabel(QStringLiteral("备注："), &form), memo);
    TFieldTable fields(QStringLiteral("Probe"));
    // The limits are 3, 4 and 2 characters, and F_Free has none.
    fields.Text(name, QStringLiteral("F_Name"), 3, true)
        .Text(code, QStringLiteral("F_Code"), 4)
        .Text(memo, QStringLiteral("F_Mem"), 2)
        .Text(free, QStringLiteral("F_Free"));

    name->setText(QStringLiteral("  张三  "));           // fits once trimmed: left alone
    code->setText(QStringLiteral("abc😀d"));             // the cut never splits the pair
    memo->setPlainText(QStringLiteral("一二三"));
    free->setText(QString(300, QLatin1Char('x')));     // no size: never cut
    // FitTexts cuts each over-long text and returns one message per cut field, in declaration
    // order. The name fits once trimmed, so it is not touched, not even its blanks.
    QCOMPARE(fields.FitTexts(), QStringList({QStringLiteral("编号（最多4个字）"), QStringLiteral("备注（最多2个字）")}));
    QCOMPARE(name->text(), QStringLiteral("  张三  "));
    // In "abc😀d" the emoji takes two UTF-16 units, at positions 3 and 4. A cut at 4 units would
    // split the pair, so the text is cut to 3 units, "abc".
    QCOMPARE(code->text(), QStringLiteral("abc"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("一二"));
    QCOMPARE(free->text().size(), 300);

    name->setText(QStringLiteral(" 张三李四 "));          // trimmed before it is cut
    // The four characters inside the blanks are trimmed first and then cut to three, and the
    // message uses the caption without its inner blanks.
    QCOMPARE(fields.FitTexts(), QStringList({QStringLiteral("姓名（最多3个字）")}));
    QCOMPARE(name->text(), QStringLiteral("张三李"));
    // Once every text fits, a second call cuts nothing and reports nothing.
    QVERIFY(fields.FitTexts().isEmpty());
}

QTEST_MAIN(TestFieldTable)
#include "tst_fieldtable.moc"
