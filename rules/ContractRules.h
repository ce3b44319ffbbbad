#pragma once

#include "rules/RowConflict.h"
#include "storage/Money.h"

#include <QString>

class TConnection;

// One labour contract as the edit form saves it. Dates are the stored text: "yyyy-MM-dd", or
// the empty date "1900-08-14".
struct TContractValues
{
    QString code;            // trimmed by the save
    QString dept;
    QString type;
    QString party;           // 当事人
    QString inCharge;        // 负责人
    QString begDate;
    QString endDate;
    QString date;            // registration
    int effectYears = 0;
    int tryOutMonths = 0;
    TMoney nomalPay;
    TMoney tryOutPay;
    int flag = -1;           // 0 有效, 1 解除, 2 等待, -1 none chosen
    QString mem;
};

struct TContractSave
{
    bool duplicate = false;  // another contract has the number: nothing written
    qint64 id = 0;           // the saved row
};

// Adds a contract (id 0) or changes the contract with the id. The number is compared trimmed
// with every other contract's, inside the transaction that writes, and the table is locked
// against other workstations' saves meanwhile, so no two contracts get the same number. The
// audit trail records the change. A change guarded by the values the form loaded throws
// TRowConflictError when another workstation changed or deleted the contract meanwhile.
// Throws TDbError; nothing is written then.
TContractSave SaveContract(TConnection &cnn, const TContractValues &values, qint64 id = 0,
                           const TRowGuard &guard = {});

// Deletes one contract with its audit record. Returns the rows deleted. Throws TDbError.
int DeleteContract(TConnection &cnn, qint64 id);
