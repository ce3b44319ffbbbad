#include "widgets/EnterMovesOn.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QToolButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

TEnterMovesOn *TEnterMovesOn::Install(QWidget *window, Variant variant)
{
    return new TEnterMovesOn(window, variant);
}

TEnterMovesOn::TEnterMovesOn(QWidget *window, Variant variant)
    : QObject(window), m_window(window), m_variant(variant)
{
    // Keys go to the focused control; watching the application lets the window see them first.
    qApp->installEventFilter(this);
}

bool TEnterMovesOn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    auto *focus = qobject_cast<QWidget *>(watched);
    if (!focus || focus != QApplication::focusWidget() || focus->window() != m_window)
        return false;
    return handleEnter(focus);
}

bool TEnterMovesOn::handleEnter(QWidget *focus)
{
    // A push button presses itself; check boxes and radio buttons move on like edits.
    if (qobject_cast<QPushButton *>(focus) || qobject_cast<QToolButton *>(focus))
        return false;
    if (m_variant == Full) {
        if (qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
            return false;
        if (auto *grid = qobject_cast<QTableView *>(focus)) {
            const QModelIndex current = grid->currentIndex();
            if (current.isValid() && grid->model()) {
                const int columns = grid->model()->columnCount();
                const int next = current.column() + 1 < columns ? current.column() + 1 : 0;
                grid->setCurrentIndex(current.sibling(current.row(), next));
            }
            return false;
        }
    }
    // The next control in tab order, as Tab finds it: parts of composite inputs that hand
    // their focus to another widget (the line edit inside a combo or spin box) are passed over.
    for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        if (w->window() == m_window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible()
            && w->isEnabled() && !focus->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Swallowed: in a dialog the key would otherwise also press the default button.
    return true;
}
