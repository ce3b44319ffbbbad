// Two workstations saving the same row: the second finds, inside its save's transaction, that
// the row changed (or went) since it was loaded, and who did it and when.
#include "TestDb.h"

#include "data/DataDm.h"
#include "rules/Audit.h"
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

} // namespace

class TestRowConflict : public QObject
{
    Q_OBJECT
private slots:
    void secondSaveFindsTheFirst_data();
    void secondSaveFindsTheFirst();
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

QTEST_MAIN(TestRowConflict)
#include "tst_rowconflict.moc"
