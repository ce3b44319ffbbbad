/*
 * Actions queued by OnNextModal are run by a timer that checks every 10 ms for a modal window not
 * yet handled. Polling starts with the first queued action and stops once the queue is empty.
 * g_lastHandled keeps one window from being given to two actions.
 */
#include "ModalHelper.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QDeadlineTimer>
#include <QPointer>
#include <QQueue>
#include <QTimer>

namespace {

struct TPending
{
    std::function<void(QWidget *)> action;
    QDeadlineTimer deadline;
};

QQueue<TPending> g_pending;
QPointer<QWidget> g_lastHandled;
bool g_polling = false;

void poll()
{
    if (g_pending.isEmpty()) {
        g_polling = false;
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != g_lastHandled && modal->isVisible()) {
        TPending p = g_pending.dequeue();
        g_lastHandled = modal;
        p.action(modal);
        // A failed check inside the action would leave the window open for ever.
        if (QTest::currentTestFailed() && modal->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->close();
        }
    } else if (g_pending.head().deadline.hasExpired()) {
        // Only the head's deadline is checked. An action whose window never came is dropped so
        // that the next one can still run.
        qWarning("OnNextModal: no modal window appeared in time");
        g_pending.dequeue();
    }
    QTimer::singleShot(10, qApp, poll);
}

} // namespace

void OnNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    g_pending.enqueue({std::move(action), QDeadlineTimer(timeoutMs)});
    if (!g_polling) {
        g_polling = true;
        // The window already modal when polling starts counts as handled, so the action waits for
        // a window opened later.
        g_lastHandled = QApplication::activeModalWidget();
        QTimer::singleShot(0, qApp, poll);
    }
}

bool ModalActionsDone()
{
    return g_pending.isEmpty();
}
