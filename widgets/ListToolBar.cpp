#include "widgets/ListToolBar.h"

#include <QAction>
#include <QIcon>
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
    QAction *a = bar->addAction(QIcon(QStringLiteral(":/icons/32/%1.png").arg(icon)), caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

TEditCommands AddEditCommands(QToolBar *bar)
{
    TEditCommands c;
    c.tbNew = AddListCommand(bar, "tbNew", QStringLiteral("新增"), QStringLiteral("add"), QKeySequence(Qt::CTRL | Qt::Key_A));
    c.tbEdit = AddListCommand(bar, "tbEdit", QStringLiteral("修改"), QStringLiteral("edit"), QKeySequence(Qt::CTRL | Qt::Key_E));
    c.tbDel = AddListCommand(bar, "tbDel", QStringLiteral("删除"), QStringLiteral("delete"), QKeySequence(Qt::Key_Delete));
    bar->addSeparator();
    c.tbSave = AddListCommand(bar, "tbSave", QStringLiteral("保存"), QStringLiteral("save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    c.tbCancel = AddListCommand(bar, "tbCancel", QStringLiteral("取消"), QStringLiteral("cancel"));
    bar->addSeparator();
    return c;
}
