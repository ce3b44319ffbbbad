/*
 * Builds a status bar of sunken label panels and writes each new panel into the caller's span. The
 * loop stops at the shorter of the widths and the span, leaving any extra span slots untouched.
 */
#include "widgets/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

QStatusBar *NewPanelStatusBar(QWidget *parent, const QString &objectName, std::span<QLabel *> panels,
                              std::initializer_list<int> minWidths, int stretch, int rightAligned)
{
    auto *bar = new QStatusBar(parent);
    bar->setObjectName(objectName);
    bar->setSizeGripEnabled(false);
    int i = 0;
    for (const int width : minWidths) {
        if (i >= int(panels.size()))
            break;
        auto *panel = new QLabel(bar);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (width > 0)
            panel->setMinimumWidth(width);
        if (i == rightAligned)
            panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only the panel at index `stretch` gets stretch factor 1; the others keep their size.
        bar->addWidget(panel, i == stretch ? 1 : 0);
        panels[size_t(i++)] = panel;
    }
    return bar;
}
