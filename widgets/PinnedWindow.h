#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// A window pinned in place: its caption bar and frame do nothing — it cannot be moved or
// resized with the mouse and has no caption-bar buttons; it closes with its own buttons or the
// keyboard. The place it has when first shown is kept.
class TPinnedWindow : public QObject
{
    Q_OBJECT
public:
    static TPinnedWindow *Pin(QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TPinnedWindow(QWidget *window);
    QWidget *m_window;
    QPoint m_place;
    bool m_placed = false;
    bool m_restoring = false;
};
