/*
 * Checks that a database write leaves no trace when any one of its statements fails.
 * SnapshotDatabase renders every table as sorted text rows, and SnapshotDifference compares two
 * such renderings. RunUnderEveryFault drives the write once per statement position: it snapshots
 * the database through the raw connection, arms the fault on the program's TConnection with
 * FailStatement, runs the write, and compares a second snapshot with the first. FaultPending tells
 * it when the armed position was never reached, which ends the run.
 */
#include "FaultSeam.h"

#include "storage/Connection.h"
#include "storage/DbError.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

TDbSnapshot SnapshotDatabase(QSqlDatabase db)
{
    TDbSnapshot snap;
    QStringList tables = db.tables(QSql::Tables);
    // Names are lowered and deduplicated so that each table gives one key whatever case the driver
    // reports, and so that the lower-case reference names below match.
    for (QString &t : tables)
        t = t.toLower();
    tables.removeDuplicates();
    for (const QString &table : std::as_const(tables)) {
        // SQLite's own tables, with the sqlite_ prefix, are skipped.
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        QSqlQuery q(db);
        QStringList rows;
        // The reference directories of the lookup tools are large and no write of the program
        // touches them: their row count stands for them.
        static const QStringList reference{QStringLiteral("postcode"), QStringLiteral("empcard"),
                                           QStringLiteral("handcard")};
        if (reference.contains(table)) {
            if (q.exec(QStringLiteral("select count(*) from ") + table) && q.next())
                rows << QStringLiteral("rows=") + q.value(0).toString();
            snap.insert(table, rows);
            continue;
        }
        if (q.exec(QStringLiteral("select * from ") + table)) {
            while (q.next()) {
                QStringList cells;
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i)
                    cells << (rec.isNull(i) ? QStringLiteral("<null>") : rec.value(i).toString());
                rows << cells.join(QLatin1Char('|'));
            }
        }
        // Sorting makes the list independent of the order in which the engine returns rows, so
        // equal tables give equal lists.
        std::sort(rows.begin(), rows.end());
        snap.insert(table, rows);
    }
    return snap;
}

QString SnapshotDifference(const TDbSnapshot &before, const TDbSnapshot &after)
{
    QStringList out;
    QStringList tables = before.keys() + after.keys();
    tables.removeDuplicates();
    for (const QString &t : std::as_const(tables)) {
        const QStringList a = before.value(t), b = after.value(t);
        if (a == b)
            continue;
        QStringList gone, added;
        // Rows are compared as whole strings, so a row changed in place shows as one row gone and
        // one added. Duplicates count once: [x, x] against [x] fails the a == b test above but
        // prints empty brackets.
        for (const QString &r : a)
            if (!b.contains(r))
                gone << r;
        for (const QString &r : b)
            if (!a.contains(r))
                added << r;
        out << QStringLiteral("%1: -[%2] +[%3]").arg(t, gone.join(QLatin1String("; ")), added.join(QLatin1String("; ")));
    }
    return out.join(QLatin1Char('\n'));
}

TFaultRun RunUnderEveryFault(TConnection &cnn, QSqlDatabase raw, const std::function<void()> &write,
                             const std::function<bool()> &toldUser, const std::function<void()> &prepare)
{
    TFaultRun run;
    for (int n = 1; n < 1000; ++n) {
        // prepare runs before the snapshot, so whatever it sets up belongs to the before state and
        // never counts as a change.
        if (prepare)
            prepare();
        const TDbSnapshot before = SnapshotDatabase(raw);
        cnn.FailStatement(n);
        try {
            write();
        } catch (const TDbError &e) {
            run.failures << QStringLiteral("statement %1: error escaped: %2").arg(n).arg(e.Message());
        }
        if (cnn.FaultPending()) {          // never reached: the write ran through
            cnn.FailStatement(0);
            // The write has n - 1 statements. With three, n = 4 is the first position left
            // pending, so statements becomes 3.
            run.statements = n - 1;
            return run;
        }
        const QString diff = SnapshotDifference(before, SnapshotDatabase(raw));
        if (!diff.isEmpty())
            run.failures << QStringLiteral("statement %1 failed but rows changed:\n%2").arg(n).arg(diff);
        if (!toldUser())
            run.failures << QStringLiteral("statement %1 failed without telling the user").arg(n);
    }
    // Reached only when all 999 positions failed without the write ever completing.
    run.failures << QStringLiteral("the write never ran through");
    return run;
}
