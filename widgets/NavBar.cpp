/*
 * A scrollable side bar made of a column of collapsible groups: each group is a checkable header
 * button above a body widget that holds one tool button per command. Groups are inserted above a
 * trailing stretch, so they pack to the top. Each item forwards its clicks to its QAction and
 * copies the action's text, icon, enabled and visible state whenever the action changes. Groups
 * are addressed by the index AddGroup returned, and a header's toggled signal drives SetGroupOpen,
 * which emits GroupToggled.
 */
#include "widgets/NavBar.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

TNavBar::TNavBar(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("RzGroupBar1"));
    setAccessibleName(QStringLiteral("导航栏"));
    // widgetResizable lets the content widget take the viewport's width, so with the horizontal
    // bar turned off the items stretch across instead of scrolling sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("navContent"));
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_layout->addStretch(1);
    setWidget(m_content);
    // The dynamic properties navHeader and navItem, set in AddGroup and AddItem, select the header
    // and item rules of this sheet.
    setStyleSheet(QStringLiteral(
        "#navContent { background: #dfe8f6; }"
        "QToolButton[navHeader=\"true\"] { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #f4f8fd, stop:1 #c5d5ee);"
        " border: 1px solid #99aed0; border-radius: 3px; padding: 4px; font-weight: bold; text-align: left; }"
        "QToolButton[navItem=\"true\"] { border: 1px solid transparent; padding: 1px; }"
        "QToolButton[navItem=\"true\"]:hover { background: #fdf3c7; border: 1px solid #e8c66a; }"));
}

int TNavBar::AddGroup(const QString &caption, bool open)
{
    TGroup g;
    g.header = new QToolButton(m_content);
    g.header->setProperty("navHeader", true);
    g.header->setText(caption);
    g.header->setAccessibleName(caption);
    g.header->setCheckable(true);
    g.header->setChecked(open);
    g.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    g.header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    g.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g.body = new QWidget(m_content);
    g.bodyLayout = new QVBoxLayout(g.body);
    g.bodyLayout->setContentsMargins(0, 2, 0, 2);
    g.bodyLayout->setSpacing(0);
    g.body->setVisible(open);
    const int index = int(m_groups.size());
    // Trace: with two groups the layout holds h0, b0, h1, b1 and the stretch, so count is 5; the
    // new header goes to 4, its body to 5, and the stretch moves to the end.
    const int at = m_layout->count() - 1;   // before the stretch
    m_layout->insertWidget(at, g.header);
    m_layout->insertWidget(at + 1, g.body);
    // The index is captured by value and stays valid because this class only appends groups and
    // has no way to remove them.
    connect(g.header, &QToolButton::toggled, this, [this, index](bool on) { SetGroupOpen(index, on); });
    m_groups.append(g);
    return index;
}

QToolButton *TNavBar::AddItem(int group, QAction *action, const QString &caption)
{
    TGroup &g = m_groups[group];
    auto *button = new QToolButton(g.body);
    button->setProperty("navItem", true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g.bodyLayout->addWidget(button);
    g.items.append(button);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    // The button is the receiver, so the connection ends when the button is destroyed; the
    // captured caption keeps an overriding caption through later action changes.
    connect(action, &QAction::changed, button, [this, button, action, caption] { syncItem(button, action, caption); });
    syncItem(button, action, caption);
    return button;
}

void TNavBar::syncItem(QToolButton *button, QAction *action, const QString &caption)
{
    QString text = caption.isEmpty() ? action->text() : caption;
    // Mnemonic ampersands are dropped, so an action text of 保存(&S) shows as 保存(S).
    text.remove(QLatin1Char('&'));
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolTip(text);
    button->setIcon(action->icon());
    button->setEnabled(action->isEnabled());
    button->setVisible(action->isVisible());
}

QString TNavBar::GroupCaption(int group) const
{
    // value() returns a default group with a null header for an out-of-range index, so a bad index
    // gives an empty caption instead of failing.
    return m_groups.value(group).header ? m_groups.at(group).header->text() : QString();
}

bool TNavBar::IsGroupOpen(int group) const
{
    return group >= 0 && group < m_groups.size() && m_groups.at(group).header->isChecked();
}

void TNavBar::SetGroupOpen(int group, bool open)
{
    if (group < 0 || group >= m_groups.size())
        return;
    TGroup &g = m_groups[group];
    if (g.header->isChecked() != open)
        g.header->setChecked(open);   // comes back here through toggled
    g.body->setVisible(open);
    g.header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    emit GroupToggled(group, open);
}

QList<QToolButton *> TNavBar::Items(int group) const
{
    return m_groups.value(group).items;
}

QToolButton *TNavBar::GroupHeader(int group) const
{
    return m_groups.value(group).header;
}
