/*
 * Keeps a window's controls in step with its browse or edit mode. The builder calls collect
 * commands, save and cancel, inputs and a callback, and SetEditing then enables one group,
 * disables the other and runs the callback. Every control is held through QPointer, so one deleted
 * elsewhere becomes null and is passed over rather than touched.
 */
#include "widgets/BrowseEditState.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

TBrowseEditState::TBrowseEditState(QObject *parent)
    : QObject(parent)
{
}

TBrowseEditState &TBrowseEditState::Commands(std::initializer_list<QObject *> commands)
{
    for (QObject *c : commands)
        m_commands.append(c);
    return *this;
}

TBrowseEditState &TBrowseEditState::SaveCancel(QObject *save, QObject *cancel)
{
    m_save = save;
    m_cancel = cancel;
    return *this;
}

TBrowseEditState &TBrowseEditState::Inputs(std::initializer_list<QObject *> inputs)
{
    for (QObject *i : inputs)
        m_inputs.append(i);
    return *this;
}

TBrowseEditState &TBrowseEditState::OnSwitch(std::function<void(bool)> apply)
{
    m_apply = std::move(apply);
    return *this;
}

// Only actions and widgets are switched; a null pointer or any other kind of object is ignored.
void TBrowseEditState::enable(QObject *control, bool on)
{
    if (auto *a = qobject_cast<QAction *>(control))
        a->setEnabled(on);
    else if (auto *w = qobject_cast<QWidget *>(control))
        w->setEnabled(on);
}

void TBrowseEditState::SetEditing(bool editing)
{
    m_editing = editing;
    for (QObject *c : std::as_const(m_commands))
        enable(c, !editing);
    for (QObject *i : std::as_const(m_inputs))
        enable(i, editing);
    enable(m_save, editing);
    enable(m_cancel, editing);
    if (m_apply)
        m_apply(editing);
}

bool TBrowseEditState::Escape()
{
    // An action is tried before a button; a cancel that is missing or disabled gives false, so the
    // caller can close the window instead.
    if (auto *a = qobject_cast<QAction *>(m_cancel.data()); a && a->isEnabled()) {
        a->trigger();
        return true;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(m_cancel.data()); b && b->isEnabled()) {
        b->click();
        return true;
    }
    return false;
}
