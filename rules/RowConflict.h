#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class TConnection;

// What another workstation did to a row since this one loaded it.
struct TRowConflict
{
    bool changed = false;      // the row differs from what was loaded
    bool deleted = false;      // the row is gone
    QStringList columns;       // the columns that differ
    QString operCode;          // who changed it last, and when (from the audit trail; empty
    QString operName;          //  when the trail does not know)
    QDateTime when;
};

// Compares the row as the database holds it now with the values loaded into a form (column
// names in any case; only the loaded columns are compared). Call it inside the save's
// transaction, before the update, so that nothing can change between check and write.
TRowConflict FindRowConflict(TConnection &cnn, const QString &table, const QString &keyColumn,
                             const QVariant &key, const QVariantMap &loaded);

// The question for the clerk: who changed the row and when, and whether to overwrite it
// (OK) or to read it again (Cancel).
QString RowConflictQuestion(const TRowConflict &conflict);

// Two stored values as the same text, whatever the driver made of them (dates, numbers,
// booleans).
bool SameStoredValue(const QVariant &a, const QVariant &b);
