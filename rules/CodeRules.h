#pragma once

#include "rules/RowConflict.h"

#include <QString>

class TConnection;

// A code table (two columns, F_ID and F_Name) and the column of the rows that store its names.
struct TCodeUse
{
    QString table;
    QString usedIn;
    QString usedColumn;
};

struct TCodeRenameResult
{
    bool changed = false;      // the name was different and is written
    int carried = 0;           // rows of usedIn that followed the new name
};
// Renames the code with F_ID id (name trimmed) and, in the same transaction, every row of the
// using table that stored the old name. Inside a running transaction it is a part of it. A
// rename guarded by the name the window showed throws TRowConflictError when another
// workstation renamed or deleted the code meanwhile.
TCodeRenameResult RenameCode(TConnection &cnn, const TCodeUse &use, int id, const QString &name,
                             const TRowGuard &guard = {});

struct TCodeDeleteResult
{
    bool deleted = false;
    int used = 0;              // rows that still use the name (refused when > 0)
};
// Deletes the code unless a row of the using table stores its name.
TCodeDeleteResult DeleteCode(TConnection &cnn, const TCodeUse &use, int id);
