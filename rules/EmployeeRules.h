#pragma once

#include "rules/RowConflict.h"
#include "storage/Statement.h"

#include <QList>
#include <QString>
#include <functional>

class TConnection;

// Records name their employee by name (F_Dsr and its counterparts), so an employee's records
// are the rows that carry his name. These are the tables and columns that do.
struct TPersonColumn
{
    const char *table;
    const char *column;
    const char *caption;       // the records' name in messages
    bool list;                 // several names separated by "," or "，"
};
const QList<TPersonColumn> &PersonColumns();

// Rows of one table that name a person.
struct TRecordCount
{
    QString table;
    QString caption;
    int rows = 0;
};
using TRecordCounts = QList<TRecordCount>;
// "奖惩记录2条、培训记录1条"; empty text when there is none.
QString DescribeCounts(const TRecordCounts &counts);

// The list with every name equal (trimmed) to `name` replaced by `replacement` (removed when
// the replacement is empty); the other names keep their text and their separators.
QString ReplaceParticipant(const QString &list, const QString &name, const QString &replacement, bool *found);

// Employees whose name is `name`, leaving out the one with F_ID exceptId.
int EmployeesNamed(TConnection &cnn, const QString &name, int exceptId = 0);
// The records that name the person, by table (tables without such rows left out).
TRecordCounts RecordsNaming(TConnection &cnn, const QString &name);

// Deletes the employee with F_ID id. When no other employee has his name his records go with
// him (a training record of several participants keeps the others); when another employee has
// the name the records cannot be told apart and all of them stay.
struct TEmployeeDelete
{
    int employees = 0;         // Employee rows deleted (0: he was gone already)
    bool nameShared = false;   // records kept because another employee has the name
    TRecordCounts records;     // records deleted, or kept when the name is shared
    int affected = 0;          // rows changed in all
};
TEmployeeDelete DeleteEmployee(TConnection &cnn, int id);

// Saves one employee row: `sql` is the form's insert (id 0) or update (":ID" = id) statement
// with its parameters, ":code" holding the employee number, trimmed. In the same transaction the
// number is checked against the other employees, and a changed name takes the records of the
// old name along when carryRecords is set. beforeCommit runs last inside the transaction. A
// change guarded by the values the form loaded throws TRowConflictError when another
// workstation changed or deleted the employee meanwhile.
struct TEmployeeSave
{
    int id = 0;
    QString sql;
    TParams params;
    bool carryRecords = true;
    TRowGuard guard;
    std::function<void()> beforeCommit;
};
struct TEmployeeSaveResult
{
    bool duplicateCode = false;   // nothing written
    int id = 0;                   // the saved employee's F_ID
    int carried = 0;              // records renamed with him
    int affected = 0;
};
TEmployeeSaveResult SaveEmployee(TConnection &cnn, const TEmployeeSave &save);

// Renames every record of a person (participant lists included); returns the rows changed.
// Runs inside the caller's transaction.
int RenamePersonRecords(TConnection &cnn, const QString &oldName, const QString &newName);
