#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>

// The two states of a list or master-data window. Browsing: the window's commands are enabled
// and its inputs locked. Editing: only save and cancel are enabled, the inputs open. The keys of
// the commands (their shortcuts) work only while the command is enabled, so they follow the state
// too; Esc cancels while editing and leaves the window while browsing.
//
// Commands and inputs are actions or widgets (buttons, panels, tab bars).
class TBrowseEditState : public QObject
{
    Q_OBJECT
public:
    explicit TBrowseEditState(QObject *parent = nullptr);

    // Enabled while browsing.
    TBrowseEditState &Commands(std::initializer_list<QObject *> commands);
    // Save and cancel: enabled while editing.
    TBrowseEditState &SaveCancel(QObject *save, QObject *cancel);
    // Enabled while editing only.
    TBrowseEditState &Inputs(std::initializer_list<QObject *> inputs);
    // What else the window unlocks while editing (a grid's editing, say); runs on every switch.
    TBrowseEditState &OnSwitch(std::function<void(bool editing)> apply);

    // Switches the state; the controls are set again even when it does not change.
    void SetEditing(bool editing);
    void SetBrowsing() { SetEditing(false); }
    bool Editing() const { return m_editing; }

    // Esc: runs cancel when it is enabled (true), otherwise false and the window closes.
    bool Escape();

private:
    static void enable(QObject *control, bool on);

    QList<QPointer<QObject>> m_commands;
    QList<QPointer<QObject>> m_inputs;
    QPointer<QObject> m_save;
    QPointer<QObject> m_cancel;
    std::function<void(bool)> m_apply;
    bool m_editing = false;
};
