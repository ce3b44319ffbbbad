#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

class TConnection;

// Every row of every table of a database as text, in a stable order, for comparing a database
// before and after a write that failed (the lookup tools' reference directories by row count).
using TDbSnapshot = QMap<QString, QStringList>;
TDbSnapshot SnapshotDatabase(QSqlDatabase db);

// Lists, table by table, the rows that differ between two snapshots (empty when equal).
QString SnapshotDifference(const TDbSnapshot &before, const TDbSnapshot &after);

struct TFaultRun
{
    int statements = 0;        // statements of the write when nothing fails
    QStringList failures;      // one line per fault position whose outcome was wrong
};

// Runs `write` with its n-th transaction statement failing, for n = 1, 2, … until a run in which
// the armed fault is never reached (that run is the write done without a fault). After each
// failing run the database (read through `raw`) must hold exactly what it held before, and
// `toldUser` must say the user was told; `write` returns normally in either case (a window
// reports its own errors). `prepare` runs before every attempt, outside the fault.
TFaultRun RunUnderEveryFault(TConnection &cnn, QSqlDatabase raw, const std::function<void()> &write,
                             const std::function<bool()> &toldUser,
                             const std::function<void()> &prepare = {});
