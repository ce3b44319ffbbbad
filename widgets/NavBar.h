#pragma once

#include <QIcon>
#include <QList>
#include <QScrollArea>
#include <QString>

class QAction;
class QToolButton;
class QVBoxLayout;

// The outlook-style navigation bar: groups with a header that opens and closes them, each
// holding large-icon items under their captions. An item runs its command; it vanishes with
// the command when the command is hidden and is greyed out with it.
class TNavBar : public QScrollArea
{
    Q_OBJECT
public:
    explicit TNavBar(QWidget *parent = nullptr);

    // Adds a group; returns its index.
    int AddGroup(const QString &caption, bool open);
    // Adds an item to a group; an empty caption takes the command's own text.
    QToolButton *AddItem(int group, QAction *action, const QString &caption = {});

    int GroupCount() const { return int(m_groups.size()); }
    QString GroupCaption(int group) const;
    bool IsGroupOpen(int group) const;
    void SetGroupOpen(int group, bool open);
    QList<QToolButton *> Items(int group) const;
    QToolButton *GroupHeader(int group) const;

signals:
    void GroupToggled(int group, bool open);

private:
    struct TGroup
    {
        QToolButton *header = nullptr;
        QWidget *body = nullptr;
        QVBoxLayout *bodyLayout = nullptr;
        QList<QToolButton *> items;
    };
    void syncItem(QToolButton *button, QAction *action, const QString &caption);

    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<TGroup> m_groups;
};
