#pragma once

#include "rules/RowConflict.h"

#include <QHash>
#include <QString>
#include <functional>

// How a save that guards its row against other workstations ended.
enum class TGuardedSave
{
    Saved,     // written (after the clerk chose to overwrite, when asked)
    Reload,    // another workstation changed the row and the clerk chose to read it again
    Kept,      // the row is gone or held by another workstation: nothing written, the form keeps
               // the clerk's input
};

// Runs `save`, which calls a rules function with `guard`. When that finds the row changed by
// another workstation, the clerk is told who changed it and when and chooses: 确定 saves again
// over the other change, 取消 answers Reload. A deleted row, and a save that waited too long for
// another workstation, are reported and answer Kept. Other database errors pass through to
// the caller. The question names the changed columns by `captions` (lower-case column name →
// caption, see widgets/Caption.h).
TGuardedSave RunGuardedSave(TRowGuard &guard, const std::function<void()> &save,
                            const QHash<QString, QString> &captions = {});

