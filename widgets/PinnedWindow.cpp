/*
 * Attaches a helper, owned by the window, that removes the window's caption-bar buttons, fixes its
 * size and then watches its events. On the first show it records the position once the show has
 * been processed. On each later move it puts the window back at that position.
 */
#include "widgets/PinnedWindow.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

TPinnedWindow *TPinnedWindow::Pin(QWidget *window)
{
    return new TPinnedWindow(window);
}

TPinnedWindow::TPinnedWindow(QWidget *window)
    : QObject(window), m_window(window)
{
    // A caption without buttons, and a frame that does not resize.
    window->setWindowFlags((window->windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                                                      | Qt::WindowContextHelpButtonHint))
                           | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    window->installEventFilter(this);
}

bool TPinnedWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!m_placed) {
            m_window->setFixedSize(m_window->size().expandedTo(m_window->minimumSizeHint()));
            // The position is read on the next event-loop turn, after the show has been processed,
            // rather than inside the Show event.
            QTimer::singleShot(0, this, [this] {
                m_place = m_window->pos();
                m_placed = true;
            });
        }
        break;
    case QEvent::Move:
        // Dragged by its caption: back to its place.
        if (m_placed && !m_restoring && m_window->pos() != m_place) {
            // The flag keeps the Move event that this move() may send from starting another
            // restore.
            m_restoring = true;
            m_window->move(m_place);
            m_restoring = false;
        }
        break;
    default:
        break;
    }
    return false;
}
