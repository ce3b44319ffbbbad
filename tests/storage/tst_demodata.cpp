// The demonstration data: a new database filled for a given day must hold consistent,
// searchable rows (identity numbers, departments, code-table texts, transfers, contracts due
// this month, a pay sheet whose totals and cash breakdown add up), the same rows every time.
#include "TestDb.h"

#include "storage/DemoData.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

using TCents = qint64;

// The end date every current employee must carry; date columns hold this value, so the no-NULL
// check below can pass.
const QDate kEmptyDate(1900, 8, 14);

QDate Day(const QVariant &v)
{
    // Depending on the engine, drivers return dates as QDateTime, QDate or text. Text keeps its
    // first 10 characters as yyyy-MM-dd, dropping any time of day; any other value yields an
    // invalid QDate.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

TCents Cents(const QVariant &v)
{
    // Money is compared in whole cents so that sums of decimal amounts compare exactly: 3000.1
    // becomes 300010.
    return qRound64(v.toDouble() * 100.0);
}

// Rows of a statement as name -> value maps.
QList<QVariantMap> Rows(QSqlDatabase db, const QString &sql)
{
    QList<QVariantMap> rows;
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        // A failed statement warns and yields no rows, so a loop over its result checks nothing.
        // Size checks such as emps.size() >= 250 still catch the failure.
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return rows;
    }
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toLower(), q.value(i));
        rows << row;
    }
    return rows;
}

qint64 Count(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        // Returns -1 rather than 0 on failure, so a check expecting a count of 0 fails instead of
        // passing.
        return -1;
    }
    return q.value(0).toLongLong();
}

bool ValidIdNumber(const QString &id)
{
    // The first 17 characters must be digits. Their weighted sum modulo 11 selects the required
    // 18th character from checks: remainder 0 requires '1', 1 requires '0' and 2 requires 'X'.
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const QString checks = QStringLiteral("10X98765432");
    if (id.size() != 18)
        return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        if (!id.at(i).isDigit())
            return false;
        sum += id.at(i).digitValue() * weights[i];
    }
    return id.at(17) == checks.at(sum % 11);
}

// Pieces of 100, 50, 10, 5, 1 yuan, 5 and 1 jiao, 5 and 1 fen, taking the largest first.
void CountPieces(TCents amount, qint64 counts[9])
{
    static const TCents pieces[9] = {10000, 5000, 1000, 500, 100, 50, 10, 5, 1};
    // Adds to counts instead of resetting them, so one call per pay line sums the pieces of all
    // lines. Zero or negative amounts add nothing.
    if (amount <= 0)
        return;
    // Takes the largest piece first: 12345 cents gives 1×10000, 2×1000, 3×100, 4×10 and 1×5.
    for (int i = 0; i < 9; ++i) {
        counts[i] += amount / pieces[i];
        amount %= pieces[i];
    }
}

// The tables the demo data fills; both the no-NULL check and Dump walk them. Names keep their
// mixed case, and the PostgreSQL record lookup lowers them.
const QStringList kDemoTables = {
    QStringLiteral("DepartMent"), QStringLiteral("Employee"), QStringLiteral("AWardRec"), QStringLiteral("Holiday"),
    QStringLiteral("PxRec"),      QStringLiteral("KhRec"),    QStringLiteral("DdRec"),    QStringLiteral("Compact"),
    QStringLiteral("SalaryM"),    QStringLiteral("SalaryD"),
};

// Every row of the demonstration tables in a fixed order, as text.
QString Dump(QSqlDatabase db)
{
    QString out;
    for (const QString &t : kDemoTables) {
        // F_ID fixes the row order, and the row map iterates its keys sorted, so the text depends
        // only on contents. Ids are part of the text, so two databases match only if they also
        // number rows alike.
        for (const QVariantMap &row : Rows(db, QStringLiteral("select * from %1 order by F_ID").arg(t))) {
            QStringList cells;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + QLatin1Char('=') + it.value().toString();
            out += t + QLatin1Char(':') + cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

class TestDemoData : public QObject
{
    Q_OBJECT
private slots:
    void demoData_data();
    void demoData();
    void repeatableAndNotTwice();
};

void TestDemoData::demoData_data()
{
    QTest::addColumn<QDate>("today");
    // The days cover the middle of a month and an early January day, whose previous month and last
    // year cross the year boundary. They also cover a leap day and the last day of a 31-day month
    // whose previous month is shorter.
    QTest::newRow("mid December") << QDate(2026, 12, 12);
    QTest::newRow("second of January") << QDate(2027, 1, 2);
    QTest::newRow("leap day") << QDate(2028, 2, 29);
    QTest::newRow("last of May") << QDate(2026, 5, 31);
}

void TestDemoData::demoData()
{
    QFETCH(QDate, today);
    TTestDb t;
    QVERIFY2(t.Ok(), qPrintable(t.Error()));
    QSqlDatabase db = t.Raw();
    QString error;
    QVERIFY2(AddDemoData(db, today, &error), qPrintable(error));

    // --- no NULL anywhere (texts are searched with LIKE, dates compared with the sentinel)
    for (const QString &table : kDemoTables) {
        const QSqlRecord rec = db.record(t.IsPostgres() ? table.toLower() : table);
        QVERIFY2(rec.count() > 0, qPrintable(table));
        for (int i = 0; i < rec.count(); ++i) {
            const QString column = rec.fieldName(i);
            // F_ID and F_Photo are the only columns allowed to hold NULL.
            if (column.compare(QLatin1String("F_ID"), Qt::CaseInsensitive) == 0
                || column.compare(QLatin1String("F_Photo"), Qt::CaseInsensitive) == 0)
                continue;
            QCOMPARE(Count(db, QStringLiteral("select count(*) from %1 where %2 is null").arg(table, column)), 0);
        }
    }

    // --- departments: two levels, codes of two digits per level
    QHash<QString, QString> deptParent;  // code -> parent
    QSet<QString> deptNames, parents, leafNames;
    const QList<QVariantMap> depts = Rows(db, QStringLiteral("select * from DepartMent"));
    for (const QVariantMap &d : depts) {
        deptParent.insert(d[QStringLiteral("f_code")].toString(), d[QStringLiteral("f_parent")].toString());
        deptNames.insert(d[QStringLiteral("f_name")].toString());
        QVERIFY(!d[QStringLiteral("f_dutyer")].toString().isEmpty());
        QVERIFY(!d[QStringLiteral("f_phone")].toString().isEmpty());
    }
    // Department names must be unique, because other tables refer to departments by name.
    QCOMPARE(deptNames.size(), depts.size());
    int topLevel = 0;
    for (auto it = deptParent.cbegin(); it != deptParent.cend(); ++it) {
        // A parent of 000 marks a top-level department with a two-digit code. Any other code has
        // four characters, starts with its parent's code, and that parent must itself be top
        // level, so there are exactly two levels.
        if (it.value() == QLatin1String("000")) {
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d$")).match(it.key()).hasMatch(), qPrintable(it.key()));
            ++topLevel;
        } else {
            QVERIFY2(it.key().size() == 4 && it.key().startsWith(it.value()) && deptParent.value(it.value()) == QLatin1String("000"),
                     qPrintable(it.key()));
            parents.insert(it.value());
        }
    }
    QVERIFY(topLevel >= 6);
    QVERIFY(parents.size() >= 3);
    // Collects departments with no children; transfers must start from one of them.
    for (const QVariantMap &d : depts) {
        if (!parents.contains(d[QStringLiteral("f_code")].toString()))
            leafNames.insert(d[QStringLiteral("f_name")].toString());
    }

    // --- employees
    const QList<QVariantMap> emps = Rows(db, QStringLiteral("select * from Employee order by F_Code"));
    QVERIFY(emps.size() >= 250 && emps.size() <= 350);
    QHash<QString, QVariantMap> byName;
    QSet<QString> codes, currentNames;
    int departed = 0;
    const QRegularExpression mobile(QStringLiteral("^1[358]\\d{9}$"));
    for (const QVariantMap &e : emps) {
        const QString name = e[QStringLiteral("f_name")].toString();
        const QString id = e[QStringLiteral("f_sfz")].toString();
        const QDate birthday = Day(e[QStringLiteral("f_birthday")]);
        const bool male = e[QStringLiteral("f_sex")].toBool();
        // Employee names must be unique, because other tables and the byName map below refer to
        // employees by name.
        QVERIFY2(!byName.contains(name), qPrintable(name));
        byName.insert(name, e);
        codes.insert(e[QStringLiteral("f_code")].toString());
        QVERIFY2(ValidIdNumber(id), qPrintable(name + QLatin1Char(' ') + id));
        // Characters 7 to 14 of the identity number are the birthday as yyyyMMdd, and an odd 17th
        // digit means male.
        QCOMPARE(id.mid(6, 8), birthday.toString(QStringLiteral("yyyyMMdd")));
        QCOMPARE(id.at(16).digitValue() % 2 == 1, male);
        QVERIFY(birthday.year() >= 1965 && birthday.year() <= 2003);
        QVERIFY2(deptNames.contains(e[QStringLiteral("f_bm")].toString()), qPrintable(e[QStringLiteral("f_bm")].toString()));
        QVERIFY2(mobile.match(e[QStringLiteral("f_handphone")].toString()).hasMatch(), qPrintable(e[QStringLiteral("f_handphone")].toString()));
        const TCents pay = Cents(e[QStringLiteral("f_jbgz")]);
        // Base pay must lie between 3000 and 15000, expressed in cents.
        QVERIFY(pay >= 300000 && pay <= 1500000);
        const QDate begin = Day(e[QStringLiteral("f_begdate")]);
        const QDate end = Day(e[QStringLiteral("f_enddate")]);
        // Work starts after the 16th birthday and not after the given day.
        QVERIFY(begin.isValid() && begin > birthday.addYears(16) && begin <= today);
        // A departed employee has an end date after the start and not after today. Everyone else
        // carries kEmptyDate and counts as current.
        if (e[QStringLiteral("f_flag")].toBool()) {
            ++departed;
            QVERIFY(end > begin && end <= today);
        } else {
            QCOMPARE(end, kEmptyDate);
            currentNames.insert(name);
        }
    }
    QCOMPARE(codes.size(), emps.size());
    // Codes sort as text, so E0001 coming first means numbering starts at 1 with four digits.
    QCOMPARE(emps.first()[QStringLiteral("f_code")].toString(), QStringLiteral("E0001"));
    // Between 2% and 10% of employees have departed, using integer division: 300 employees allow 6
    // to 30.
    QVERIFY(departed >= emps.size() / 50 && departed <= emps.size() / 10);

    // --- texts of code tables, names of departments and employees
    struct TRef
    {
        // A column, and the statement that lists the texts the column may hold.
        const char *table, *column, *allowed;
    };
    const TRef refs[] = {
        {"Employee", "F_Folk", "select F_Name from Folk"},        {"Employee", "F_ZzMm", "select F_Name from ZzMm"},
        {"Employee", "F_educate", "select F_Name from education"}, {"Employee", "F_Zw", "select F_Name from zw"},
        {"Employee", "F_Grade", "select F_Name from Grade"},      {"Employee", "F_Context", "select F_Name from Context"},
        {"Employee", "F_Degree", "select F_Name from DeGree"},    {"Employee", "F_RsBz", "select F_Name from rsbz"},
        {"Employee", "F_foreign", "select F_Name from Foreigns"}, {"Employee", "F_xltype", "select F_Name from xltype"},
        {"AWardRec", "F_AwardLx", "select F_Name from AWardLx"},  {"AWardRec", "F_Topic", "select F_Name from topic"},
        {"AWardRec", "F_Zw", "select F_Name from zw"},            {"Holiday", "F_Topic", "select F_Name from sjLx"},
        {"PxRec", "F_Type", "select F_Name from pxtype"},         {"PxRec", "F_achieve", "select F_Name from pxgrade"},
        {"KhRec", "F_Type", "select F_Name from khtype"},         {"KhRec", "F_Grade", "select F_Name from khgrade"},
        {"KhRec", "F_Zw", "select F_Name from zw"},               {"DdRec", "F_OldZw", "select F_Name from zw"},
        {"DdRec", "F_Zw", "select F_Name from zw"},
        {"AWardRec", "F_department", "select F_Name from DepartMent"}, {"Holiday", "F_department", "select F_Name from DepartMent"},
        {"PxRec", "F_department", "select F_Name from DepartMent"},    {"KhRec", "F_department", "select F_Name from DepartMent"},
        {"DdRec", "F_OldDept", "select F_Name from DepartMent"},       {"DdRec", "F_Dept", "select F_Name from DepartMent"},
        {"Compact", "F_Dept", "select F_Name from DepartMent"},        {"SalaryD", "F_Bm", "select F_Name from DepartMent"},
        {"AWardRec", "F_Dsr", "select F_Name from Employee"},          {"Holiday", "F_Dsr", "select F_Name from Employee"},
        {"KhRec", "F_Dsr", "select F_Name from Employee"},             {"DdRec", "F_Dsr", "select F_Name from Employee"},
        {"Compact", "F_Dsr", "select F_Name from Employee"},           {"SalaryD", "F_EmpCode", "select F_Name from Employee"},
        {"DepartMent", "F_Dutyer", "select F_Name from Employee"},
    };
    for (const TRef &r : refs) {
        // Counts non-empty values that are missing from the allowed list; the count must be 0.
        const QString sql = QStringLiteral("select count(*) from %1 where %2 <> '' and %2 not in (%3)")
                                .arg(QLatin1String(r.table), QLatin1String(r.column), QLatin1String(r.allowed));
        QVERIFY2(Count(db, sql) == 0, qPrintable(sql));
    }

    // --- record numbers 0001, 0002, ... in every record table
    for (const char *table : {"AWardRec", "Holiday", "PxRec", "KhRec", "DdRec"}) {
        const QList<QVariantMap> rows = Rows(db, QStringLiteral("select F_Code from %1 order by F_Code").arg(QLatin1String(table)));
        QVERIFY2(rows.size() >= 5, table);
        // Codes must run from 0001 without gaps, zero-padded to four digits, when compared in
        // F_Code order.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i)[QStringLiteral("f_code")].toString(), QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    }

    // --- training participants, one or several names separated by "," or "，"
    bool comma = false, wideComma = false;
    for (const QVariantMap &p : Rows(db, QStringLiteral("select F_Dsr from PxRec"))) {
        const QString dsr = p[QStringLiteral("f_dsr")].toString();
        comma = comma || dsr.contains(QLatin1Char(','));
        wideComma = wideComma || dsr.contains(u'，');
        for (const QString &name : dsr.split(QRegularExpression(QStringLiteral("[,，]"))))
            QVERIFY2(byName.contains(name), qPrintable(dsr));
    }
    // Each separator must occur in at least one row, and every part after splitting must be an
    // existing employee name.
    QVERIFY(comma && wideComma);

    // --- last year's yearly assessment for (nearly) everyone employed all through it
    QSet<QString> assessed;
    for (const QVariantMap &k : Rows(db, QStringLiteral("select * from KhRec where F_Type = '年度考核'"))) {
        // Scores of yearly assessments must lie above 0 and at most 100.
        QVERIFY(k[QStringLiteral("f_price")].toDouble() > 0 && k[QStringLiteral("f_price")].toDouble() <= 100);
        QVERIFY(k[QStringLiteral("f_khfs")].toDouble() > 0 && k[QStringLiteral("f_khfs")].toDouble() <= 100);
        QVERIFY(!k[QStringLiteral("f_grade")].toString().isEmpty());
        if (Day(k[QStringLiteral("f_begdate")]).year() == today.year() - 1)
            assessed.insert(k[QStringLiteral("f_dsr")].toString());
    }
    int longServing = 0, longServingAssessed = 0;
    for (const QString &name : currentNames) {
        // Counts current employees who started before October 1 of last year. At least 9 in 10 of
        // them need a yearly assessment dated last year. Multiplying keeps the check exact in
        // integers: of 37, at least 34 must be assessed, since 340 ≥ 333.
        if (Day(byName[name][QStringLiteral("f_begdate")]) < QDate(today.year() - 1, 10, 1)) {
            ++longServing;
            longServingAssessed += assessed.contains(name);
        }
    }
    QVERIFY2(longServingAssessed * 10 >= longServing * 9, qPrintable(QStringLiteral("%1 of %2").arg(longServingAssessed).arg(longServing)));

    // --- transfers: the employee row shows the new department, position and pay
    for (const QVariantMap &d : Rows(db, QStringLiteral("select * from DdRec"))) {
        // The employee row must already reflect the transfer: department, position and pay equal
        // the transfer's new values.
        const QVariantMap &e = byName[d[QStringLiteral("f_dsr")].toString()];
        QCOMPARE(e[QStringLiteral("f_bm")].toString(), d[QStringLiteral("f_dept")].toString());
        QCOMPARE(e[QStringLiteral("f_zw")].toString(), d[QStringLiteral("f_zw")].toString());
        QCOMPARE(Cents(e[QStringLiteral("f_jbgz")]), Cents(d[QStringLiteral("f_pay")]));
        QVERIFY(d[QStringLiteral("f_olddept")].toString() != d[QStringLiteral("f_dept")].toString());
        // The old department must differ from the new one and must be a leaf department.
        QVERIFY(leafNames.contains(d[QStringLiteral("f_olddept")].toString()));
        QVERIFY(Day(d[QStringLiteral("f_dddate")]) <= today);
    }

    // --- contracts: some end this month, a few already ran out, states 0, 1 and 2
    const QList<QVariantMap> contracts = Rows(db, QStringLiteral("select * from Compact"));
    QSet<QString> contractCodes, contracted;
    int endingThisMonth = 0, expired = 0, byFlag[3] = {0, 0, 0};
    const QStringList types = {QStringLiteral("固定期限"), QStringLiteral("无固定期限"), QStringLiteral("以完成一定工作任务为期限")};
    for (const QVariantMap &c : contracts) {
        const QString code = c[QStringLiteral("f_compactcode")].toString();
        // Contract codes are HT, four digits, a hyphen and four digits, and each code is unique.
        QVERIFY2(QRegularExpression(QStringLiteral("^HT\\d{4}-\\d{4}$")).match(code).hasMatch(), qPrintable(code));
        QVERIFY2(!contractCodes.contains(code), qPrintable(code));
        contractCodes.insert(code);
        QVERIFY(types.contains(c[QStringLiteral("f_compacttype")].toString()));
        const int flag = c[QStringLiteral("f_flag")].toInt();
        // The range is checked before byFlag is indexed. QVERIFY returns on failure, so the index
        // stays within 0 to 2.
        QVERIFY(flag >= 0 && flag <= 2);
        ++byFlag[flag];
        const QDate begin = Day(c[QStringLiteral("f_begdate")]), end = Day(c[QStringLiteral("f_enddate")]);
        QVERIFY(begin.isValid() && end > begin);
        // Only state 0 counts toward contracts ending this month, contracts expired before this
        // month's first day, and the set of employees under contract.
        if (flag == 0) {
            contracted.insert(c[QStringLiteral("f_dsr")].toString());
            if (end.year() == today.year() && end.month() == today.month())
                ++endingThisMonth;
            if (end < QDate(today.year(), today.month(), 1))
                ++expired;
        }
        if (flag == 2)
            QVERIFY(begin > today);
    }
    QVERIFY2(endingThisMonth >= 5, qPrintable(QString::number(endingThisMonth)));
    QVERIFY(expired >= 1);
    // State 0 must outnumber states 1 and 2 together, and each of those states must occur.
    QVERIFY(byFlag[1] >= 1 && byFlag[2] >= 1 && byFlag[0] > byFlag[1] + byFlag[2]);
    // At least 80% of current employees must hold a state-0 contract.
    QVERIFY((contracted & currentNames).size() * 10 >= currentNames.size() * 8);

    // --- the pay sheet of the day: lines add up, totals and cash breakdown equal the lines'
    const QString sheet = today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-001");
    const QList<QVariantMap> heads = Rows(db, QStringLiteral("select * from SalaryM"));
    QCOMPARE(heads.size(), 1);
    const QVariantMap &head = heads.first();
    QCOMPARE(head[QStringLiteral("f_code")].toString(), sheet);
    QCOMPARE(Day(head[QStringLiteral("f_date")]), today);
    // The pay period is the whole previous calendar month, from its first day to the day before
    // this month's first. For a January day it falls in last year.
    QCOMPARE(Day(head[QStringLiteral("f_begdate")]), QDate(today.year(), today.month(), 1).addMonths(-1));
    QCOMPARE(Day(head[QStringLiteral("f_enddate")]), QDate(today.year(), today.month(), 1).addDays(-1));
    TCents base = 0, inc = 0, dec = 0, yf = 0, sf = 0;
    qint64 pieces[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    QSet<QString> paid;
    for (const QVariantMap &l : Rows(db, QStringLiteral("select * from SalaryD"))) {
        QCOMPARE(l[QStringLiteral("f_code")].toString(), sheet);
        // F_EmpCode holds the employee's name, which is looked up in byName.
        const QString name = l[QStringLiteral("f_empcode")].toString();
        // Each line must be for a current employee not already paid on this sheet. Together with
        // the equality after the loop, every current employee is paid exactly once.
        QVERIFY2(currentNames.contains(name) && !paid.contains(name), qPrintable(name));
        paid.insert(name);
        QCOMPARE(l[QStringLiteral("f_bm")].toString(), byName[name][QStringLiteral("f_bm")].toString());
        const TCents jbgz = Cents(l[QStringLiteral("f_jbgz")]);
        QCOMPARE(jbgz, Cents(byName[name][QStringLiteral("f_jbgz")]));
        TCents lineInc = 0, lineDec = 0;
        for (int k = 1; k <= 5; ++k) {
            lineInc += Cents(l[QStringLiteral("f_inc%1").arg(k)]);
            lineDec += Cents(l[QStringLiteral("f_dec%1").arg(k)]);
        }
        const TCents lineYf = Cents(l[QStringLiteral("f_yfgz")]), lineSf = Cents(l[QStringLiteral("f_sfgz")]);
        // Gross is base pay plus five increments, and net is gross minus five deductions. For
        // example, 500000 + 30000 = 530000 gross, and less 20000 that gives 510000 net.
        QCOMPARE(lineYf, jbgz + lineInc);
        QCOMPARE(lineSf, lineYf - lineDec);
        QVERIFY(lineInc > 0 && lineDec > 0 && lineSf > 0);
        base += jbgz;
        inc += lineInc;
        dec += lineDec;
        yf += lineYf;
        sf += lineSf;
        // Pieces are counted per line and then summed. Two nets of 15000 give 2×10000 and 2×5000,
        // whereas 30000 counted at once would give 3×10000.
        CountPieces(lineSf, pieces);
    }
    QCOMPARE(paid, currentNames);
    QCOMPARE(Cents(head[QStringLiteral("f_jbgz")]), base);
    QCOMPARE(Cents(head[QStringLiteral("f_inc")]), inc);
    QCOMPARE(Cents(head[QStringLiteral("f_dec")]), dec);
    QCOMPARE(Cents(head[QStringLiteral("f_yf")]), yf);
    QCOMPARE(Cents(head[QStringLiteral("f_sf")]), sf);
    // The head columns are listed in the same order as CountPieces' piece values.
    const char *breakdown[9] = {"f_bai", "f_wushi", "f_shi", "f_wuyuan", "f_yuan", "f_wujiao", "f_jiao", "f_wufen", "f_fen"};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(head[QLatin1String(breakdown[i])].toLongLong(), pieces[i]);

    // --- the demonstration operator and role
    const QList<QVariantMap> ops = Rows(db, QStringLiteral("select * from OperList where F_Code = '001'"));
    QCOMPARE(ops.size(), 1);
    QCOMPARE(ops.first()[QStringLiteral("f_name")].toString(), QStringLiteral("张晓梅"));
    // The password must be an empty string, not NULL.
    QVERIFY(!ops.first()[QStringLiteral("f_password")].isNull());
    QCOMPARE(ops.first()[QStringLiteral("f_password")].toString(), QString());
    QCOMPARE(ops.first()[QStringLiteral("f_partcode")].toString(), QStringLiteral("01"));
    QCOMPARE(Count(db, QStringLiteral("select count(*) from PartList where F_Code = '01' and F_Name = '人事专员'")), 1);
    QStringList limits;
    // Text order of F_LmtCode matches numeric order here because every code has three digits. The
    // role must hold exactly the codes 301 to 308.
    for (const QVariantMap &l : Rows(db, QStringLiteral("select F_LmtCode from PartLimit where F_PartCode = '01' order by F_LmtCode")))
        limits << l[QStringLiteral("f_lmtcode")].toString();
    QStringList expected;
    for (int code = 301; code <= 308; ++code)
        expected << QString::number(code);
    QCOMPARE(limits, expected);
}

void TestDemoData::repeatableAndNotTwice()
{
    const QDate today(2026, 12, 12);
    TTestDb first, second;
    QVERIFY2(first.Ok() && second.Ok(), qPrintable(first.Error() + second.Error()));
    QString error;
    // Fills two empty databases for the same day.
    QVERIFY2(AddDemoData(first.Raw(), today, &error), qPrintable(error));
    QVERIFY2(AddDemoData(second.Raw(), today, &error), qPrintable(error));
    const QString dump = Dump(first.Raw());
    // A dump longer than 100000 characters shows it is not trivially empty on both sides.
    QVERIFY(dump.size() > 100000);
    QVERIFY(dump == Dump(second.Raw()));

    // a filled database is refused and left as it was
    error.clear();
    // A second fill of an already filled database must fail with a message.
    QVERIFY(!AddDemoData(first.Raw(), today, &error));
    QVERIFY(!error.isEmpty());
    // The refused fill leaves the database unchanged, and the operator row is still single, so
    // nothing was inserted twice.
    QVERIFY(dump == Dump(first.Raw()));
    QCOMPARE(Count(first.Raw(), QStringLiteral("select count(*) from OperList where F_Code = '001'")), 1);
}

QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
