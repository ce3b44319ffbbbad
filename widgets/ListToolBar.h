#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QToolBar;
class QWidget;

// The tool bar of a list or master-data window: pictures with captions below.
QToolBar *NewListToolBar(QWidget *window);
// A command on it, with the key that runs it while the window is active (only when enabled).
QAction *AddListCommand(QToolBar *bar, const char *name, const QString &caption, const QString &icon,
                        const QKeySequence &key = QKeySequence());
