// Two workstations saving the same row: the second finds, inside its save's transaction, that
// the row changed (or went) since it was loaded, and who did it and when. Two workstations
// drawing numbers at the same time never store the same one.
#include "TestDb.h"
#include "Workstations.h"

#include "data/DataDm.h"
#include "rules/Audit.h"
#include "rules/DeptRules.h"
#include "rules/EmployeeRules.h"
#include "rules/RecordRules.h"
#include "rules/RowConflict.h"
#include "storage/Clock.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"

#include <QTest>

namespace {

// The current row of a record set as a form loads it.
QVariantMap loadedRow(TRecordSet &rs)
{
    QVariantMap row;
    for (const QString &f : rs.FieldNames())
        row.insert(f, rs.FieldValue(f));
    return row;
}

// The next four-digit number of a table as a form proposes it, read on the workstation's own
// connection.
QString proposedNumber(TConnection &cnn, const QString &table)
{
    const QVariant max = ScalarBound(cnn, QStringLiteral("select max(F_Code) from %1").arg(table));
    return QStringLiteral("%1").arg(max.toString().toInt() + 1, 4, 10, QLatin1Char('0'));
}

// One save of a new row numbered `code`; false when the number was taken (the clerk is told and
// draws again).
bool saveNumbered(TConnection &cnn, const QString &kind, const QString &code)
{
    if (kind == QLatin1String("record")) {
        // A taken number is replaced by the next free one where the row is written.
        const TRecordSave save{QStringLiteral("AWardRec"), 0, code,
                               QStringLiteral("insert into AWardRec (F_Code, F_Dsr) values (:code, :Dsr)"),
                               {{QStringLiteral("Dsr"), QStringLiteral("王五")}},
                               [&cnn] { return proposedNumber(cnn, QStringLiteral("AWardRec")); }, {}};
        SaveRecordRow(cnn, save);
        return true;
    }
    if (kind == QLatin1String("department")) {
        TDepartment dept;
        dept.code = code;
        dept.name = QStringLiteral("部门") + code;
        dept.parent = QStringLiteral("000");
        return !SaveDepartment(cnn, dept).duplicateCode;
    }
    TEmployeeSave save;
    save.sql = QStringLiteral("insert into Employee (F_Code, F_Name, F_Flag) values (:code, :Name, false)");
    save.params = {{QStringLiteral("code"), code}, {QStringLiteral("Name"), QStringLiteral("员工") + code}};
    return !SaveEmployee(cnn, save).duplicateCode;
}

} // namespace

class TestRowConflict : public QObject
{
    Q_OBJECT
private slots:
    void secondSaveFindsTheFirst_data();
    void secondSaveFindsTheFirst();
    void numbersNeverCollide_data();
    void numbersNeverCollide();
};

void TestRowConflict::secondSaveFindsTheFirst_data()
{
    QTest::addColumn<QString>("other");       // what the other workstation does
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("nothing: every kind of column reads back the same") << "" << false << false << QStringList{};
    QTest::newRow("a text and money") << "update" << true << false << QStringList{"f_jbgz", "f_zw"};
    QTest::newRow("deleted") << "delete" << true << true << QStringList{};
}

void TestRowConflict::secondSaveFindsTheFirst()
{
    QFETCH(QString, other);
    QFETCH(bool, changed);
    QFETCH(bool, deleted);
    QFETCH(QStringList, columns);
    TTestDb db(true);
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    TConnection &mine = db.Dm().adoCnn;
    TRecordSet rs(&mine);
    rs.SetSQL(QStringLiteral("select * from Employee order by F_Code"));
    rs.Open();
    QVERIFY(!rs.IsEmpty());
    const QVariant id = rs.FieldValue(QStringLiteral("F_ID"));
    const QVariantMap loaded = loadedRow(rs);

    // The other workstation: its own connection, its own operator.
    TConnection theirs;
    theirs.SetSpec(db.Target());
    PinClock(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)));
    const QString me = CurrentOperatorCode;
    CurrentOperatorCode = QStringLiteral("001");
    CurrentOperatorName = QStringLiteral("张晓梅");
    if (!other.isEmpty()) {
        TTransaction tr(theirs);
        if (other == QLatin1String("update"))
            ExecBound(theirs, QStringLiteral("update Employee set F_Zw = :z, F_JbGz = F_JbGz + 0.01 where F_ID = :id"),
                      {{QStringLiteral("z"), QStringLiteral("副总经理")}, {QStringLiteral("id"), id}});
        else
            ExecBound(theirs, QStringLiteral("delete from Employee where F_ID = :id"), {{QStringLiteral("id"), id}});
        RecordAudit(theirs, QStringLiteral("Employee"), id.toString(), other == QLatin1String("update") ? kAuditUpdate : kAuditDelete);
        tr.Commit();
    }
    theirs.Close();
    CurrentOperatorCode = me;
    PinClock(QDateTime());

    TTransaction tr(mine);
    const TRowConflict c = FindRowConflict(mine, QStringLiteral("Employee"), QStringLiteral("F_ID"), id, loaded);
    QCOMPARE(c.changed, changed);
    QCOMPARE(c.deleted, deleted);
    QStringList found = c.columns;
    found.sort();
    QCOMPARE(found, columns);
    if (changed) {
        QCOMPARE(c.operCode, QStringLiteral("001"));
        QCOMPARE(c.when, QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)));
        const QString question = RowConflictQuestion(c);
        QVERIFY2(question.contains(QStringLiteral("张晓梅（001）")) && question.contains(QStringLiteral("2026-12-13 09:30:00")),
                 qPrintable(question));
    }
}

void TestRowConflict::numbersNeverCollide_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::newRow("daily record") << "record" << "AWardRec";
    QTest::newRow("department") << "department" << "DepartMent";
    QTest::newRow("employee") << "employee" << "Employee";
}

void TestRowConflict::numbersNeverCollide()
{
    QFETCH(QString, kind);
    QFETCH(QString, table);
    TTestDb db;
    QVERIFY2(db.Ok(), qPrintable(db.Error()));
    constexpr int kEach = 8;
    const int before = db.Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    // Two workstations propose the next number and save it at the same time, again and again.
    const QStringList errors = RunOnTwoWorkstations(db, [&](TConnection &cnn, int) {
        for (int saved = 0; saved < kEach;)
            if (saveNumbered(cnn, kind, proposedNumber(cnn, table)))
                ++saved;
    });
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(db.Scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), before + 2 * kEach);
    QCOMPARE(db.Scalar(QStringLiteral("select count(distinct F_Code) from %1").arg(table)).toInt(), before + 2 * kEach);
}

QTEST_MAIN(TestRowConflict)
#include "tst_rowconflict.moc"
