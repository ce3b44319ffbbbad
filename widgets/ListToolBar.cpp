/*
 * Builds the command rows of list windows: a tool bar, actions whose pictures come from the
 * 32-pixel icon resources, the standard editing set, and form buttons whose pictures come from the
 * 16-pixel resources. Each action and button carries the given name as its object name.
 */
#include "widgets/ListToolBar.h"

#include <QAction>
#include <QIcon>
#include <QPushButton>
#include <QToolBar>

QToolBar *NewListToolBar(QWidget *window)
{
    auto *bar = new QToolBar(window);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    return bar;
}

QAction *AddListCommand(QToolBar *bar, const char *name, const QString &caption, const QString &icon,
                        const QKeySequence &key)
{
    // The icon argument picks the file name, so "save" gives :/icons/32/save.png.
    QAction *a = bar->addAction(QIcon(QStringLiteral(":/icons/32/%1.png").arg(icon)), caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    // With WindowShortcut the key works anywhere in this window, not only while the bar has focus.
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

void AddEditCommands(QToolBar *bar, QAction *&tbNew, QAction *&tbEdit, QAction *&tbDel, QAction *&tbSave,
                     QAction *&tbCancel)
{
    tbNew = AddListCommand(bar, "tbNew", QStringLiteral("新增"), QStringLiteral("add"), QKeySequence(Qt::CTRL | Qt::Key_A));
    tbEdit = AddListCommand(bar, "tbEdit", QStringLiteral("修改"), QStringLiteral("edit"), QKeySequence(Qt::CTRL | Qt::Key_E));
    tbDel = AddListCommand(bar, "tbDel", QStringLiteral("删除"), QStringLiteral("delete"), QKeySequence(Qt::Key_Delete));
    bar->addSeparator();
    tbSave = AddListCommand(bar, "tbSave", QStringLiteral("保存"), QStringLiteral("save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    // No key is given here, so the empty default sequence leaves 取消 without a shortcut.
    tbCancel = AddListCommand(bar, "tbCancel", QStringLiteral("取消"), QStringLiteral("cancel"));
    bar->addSeparator();
}

QPushButton *NewFormButton(QWidget *parent, const char *name, const QString &caption, const QString &icon)
{
    auto *b = new QPushButton(QIcon(QStringLiteral(":/icons/16/%1.png").arg(icon)), caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
