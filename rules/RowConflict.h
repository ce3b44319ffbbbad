#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "storage/DbError.h"

class TConnection;
class TRecordSet;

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
// transaction, before the update, so that nothing can change between check and write. The
// audit trail is searched under the row's key, or under the loaded and the present value of
// auditKeyColumn when the trail names the row by another column (a code).
TRowConflict FindRowConflict(TConnection &cnn, const QString &table, const QString &keyColumn,
                             const QVariant &key, const QVariantMap &loaded,
                             const QString &auditKeyColumn = QString());

// The values a form showed when the clerk began to change a row, and what the clerk chose
// when another workstation changed the row meanwhile.
struct TRowGuard
{
    QVariantMap loaded;        // empty: nothing to compare with (a new row)
    bool overwrite = false;    // the clerk chose to overwrite the other workstation's change

    bool Active() const { return !loaded.isEmpty(); }
};

// The columns of the current row of a record set as a form loads them; all columns when
// `columns` is empty.
QVariantMap LoadedRow(const TRecordSet &rs, const QStringList &columns = {});

// Raised inside a save's transaction when the row changed since it was loaded; the transaction
// rolls back, nothing is written.
class TRowConflictError : public TDbError
{
public:
    explicit TRowConflictError(const TRowConflict &conflict);
    const TRowConflict &Conflict() const { return m_conflict; }

private:
    TRowConflict m_conflict;
};

// Inside a save's transaction, before the row is written: locks the row against the other
// workstations until the transaction ends and throws TRowConflictError when it differs from
// the guard's loaded values, unless the guard is empty or the clerk chose to overwrite (a
// deleted row is reported even then).
void GuardRow(TConnection &cnn, const TRowGuard &guard, const QString &table, const QString &keyColumn,
              const QVariant &key, const QString &auditKeyColumn = QString());

// The question for the clerk: who changed the row and when, and whether to overwrite it
// (OK) or to read it again (Cancel). For a deleted row, the message that the change cannot be
// saved.
// The changed columns are named by their captions where `captions` (lower-case column name →
// caption) knows them.
QString RowConflictQuestion(const TRowConflict &conflict, const QHash<QString, QString> &captions = {});

// Two stored values as the same text, whatever the driver made of them (dates, numbers,
// booleans).
bool SameStoredValue(const QVariant &a, const QVariant &b);
