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
