#pragma once

#include "rules/RowConflict.h"
#include "storage/Statement.h"

#include <QString>
#include <functional>

class TConnection;

// One row of a daily record table written by its form: `sql` is the insert (id 0, ":code" the
// record number) or the update (":ID" = id) with its parameters. A new record whose number is
// taken by the time it is written gets nextCode() instead (read in the same transaction). A
// guarded change throws TRowConflictError when another workstation changed or deleted the
// record meanwhile.
struct TRecordSave
{
    QString table;
    int id = 0;
    QString code;
    QString sql;
    TParams params;
    std::function<QString()> nextCode;
    TRowGuard guard;           // a change: the record as the form showed it
};
struct TRecordSaveResult
{
    int id = 0;
    QString code;              // the number the row was saved under
};
// Writes the row and its trail entry in one transaction.
TRecordSaveResult SaveRecordRow(TConnection &cnn, const TRecordSave &save);

// A transfer: the record, and the employee it moves (F_ID employeeId, 0 when the person is no
// employee). The employee takes the transfer's department, position and pay only when this is
// his latest transfer (by transfer date, then record number); a failure of either write
// fails both.
struct TTransferSave
{
    TRecordSave record;
    int employeeId = 0;
    QString dept;
    QString zw;
    QVariant pay;
};
struct TTransferResult
{
    int id = 0;
    QString code;
    bool employeeMoved = false;
    int affected = 0;
};
TTransferResult SaveTransfer(TConnection &cnn, const TTransferSave &save);
