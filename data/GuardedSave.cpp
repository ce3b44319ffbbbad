#include "data/GuardedSave.h"

#include "widgets/ShowMsg.h"

TGuardedSave RunGuardedSave(TRowGuard &guard, const std::function<void()> &save)
{
    for (;;) {
        try {
            save();
            return TGuardedSave::Saved;
        } catch (const TRowConflictError &e) {
            if (e.Conflict().deleted) {
                ShowMsg(RowConflictQuestion(e.Conflict()), 2);
                return TGuardedSave::Kept;
            }
            if (ShowMsg(RowConflictQuestion(e.Conflict()), 1) != 1)
                return TGuardedSave::Reload;
            guard.overwrite = true;
        } catch (const TDbBusyError &e) {
            ShowMsg(e.Message(), 2);
            return TGuardedSave::Kept;
        }
    }
}
