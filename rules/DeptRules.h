#pragma once

#include "rules/RowConflict.h"

#include <QString>

class TConnection;

// One department as the department window saves it; texts already trimmed (Mem as typed).
struct TDepartment
{
    int id = 0;                // 0: a new department under `parent`
    QString code;
    QString name;
    QString phone;
    QString dutyer;
    QString address;
    QString mem;
    QString parent;            // new departments only: F_Parent never changes
    TRowGuard guard;           // changes: the department as the window showed it
};

struct TDeptSaveResult
{
    bool duplicateCode = false;   // another department has the code: nothing written
    int id = 0;
    int children = 0;             // sub-departments that follow a changed code
    int employees = 0;            // employees that follow a changed name
    int records = 0;              // record rows that follow a changed name
    int affected = 0;
};

// Saves a department in one transaction. A changed code is carried to the sub-departments'
// F_Parent; a changed name to Employee.F_Bm and to the department columns of the records,
// unless another department still has the old name (then nobody can tell whose rows they are).
// A guarded change throws TRowConflictError when another workstation changed or deleted the
// department meanwhile.
TDeptSaveResult SaveDepartment(TConnection &cnn, const TDepartment &dept);

struct TDeptDeleteResult
{
    bool deleted = false;
    int employees = 0;            // employees still in the department (refused when > 0)
    int children = 0;             // its sub-departments (refused when > 0)
};
// Deletes the department with F_ID id unless employees or sub-departments still use it.
TDeptDeleteResult DeleteDepartment(TConnection &cnn, int id);
