#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QPushButton;
class QToolBar;
class QWidget;

// The tool bar of a list or master-data window: pictures with captions below.
QToolBar *NewListToolBar(QWidget *window);
// A command on it, with the key that runs it while the window is active (only when enabled).
QAction *AddListCommand(QToolBar *bar, const char *name, const QString &caption, const QString &icon,
                        const QKeySequence &key = QKeySequence());

// The editing commands every such window starts with: 新增 (Ctrl+A), 修改 (Ctrl+E), 删除 (Delete),
// then 保存 (Ctrl+S) and 取消 behind a separator, and a separator after them.
void AddEditCommands(QToolBar *bar, QAction *&tbNew, QAction *&tbEdit, QAction *&tbDel, QAction *&tbSave,
                     QAction *&tbCancel);

// A button of a form's command row: a small picture before the caption; Enter never presses it
// by default.
QPushButton *NewFormButton(QWidget *parent, const char *name, const QString &caption, const QString &icon);
