#include "data/GuardedSave.h"

#include "widgets/ShowMsg.h"

#include <QWidget>

QHash<QString, QString> ColumnCaptions(std::initializer_list<std::pair<const char *, const QWidget *>> inputs)
{
    QHash<QString, QString> captions;
    for (const auto &[column, input] : inputs)
        if (input && !input->accessibleName().isEmpty())
            captions.insert(QString::fromLatin1(column).toLower(), input->accessibleName());
    return captions;
}

TGuardedSave RunGuardedSave(TRowGuard &guard, const std::function<void()> &save, const QHash<QString, QString> &captions)
{
    for (;;) {
        try {
            save();
            return TGuardedSave::Saved;
        } catch (const TRowConflictError &e) {
            if (e.Conflict().deleted) {
                ShowMsg(RowConflictQuestion(e.Conflict(), captions), 2);
                return TGuardedSave::Kept;
            }
            if (ShowMsg(RowConflictQuestion(e.Conflict(), captions), 1) != 1)
                return TGuardedSave::Reload;
            guard.overwrite = true;
        } catch (const TDbBusyError &e) {
            ShowMsg(e.Message(), 2);
            return TGuardedSave::Kept;
        }
    }
}
