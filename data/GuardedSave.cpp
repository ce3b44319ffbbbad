/*
 * Runs a save that guards its row, and turns row conflicts and busy errors into questions or
 * notices for the clerk, ending in a TGuardedSave answer.
 */
#include "data/GuardedSave.h"

#include "widgets/ShowMsg.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The clerk answers with the ordinary pointer, also while the save shows its busy cursor.
int ask(const QString &text, int kind)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int answer = ShowMsg(text, kind);
    QGuiApplication::restoreOverrideCursor();
    return answer;
}

} // namespace

TGuardedSave RunGuardedSave(TRowGuard &guard, const std::function<void()> &save, const QHash<QString, QString> &captions)
{
    // The loop repeats only after the clerk chooses to overwrite: with overwrite set, save() runs
    // again and goes over the other change.
    for (;;) {
        try {
            save();
            return TGuardedSave::Saved;
        } catch (const TRowConflictError &e) {
            if (e.Conflict().deleted) {
                // This is a notice only, so the answer is ignored.
                ask(RowConflictQuestion(e.Conflict(), captions), 2);
                return TGuardedSave::Kept;
            }
            if (ask(RowConflictQuestion(e.Conflict(), captions), 1) != 1)
                return TGuardedSave::Reload;
            guard.overwrite = true;
        } catch (const TDbBusyError &e) {
            ask(e.Message(), 2);
            return TGuardedSave::Kept;
        }
    }
}
