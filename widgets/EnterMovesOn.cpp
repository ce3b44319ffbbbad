#include "widgets/EnterMovesOn.h"

#include <QAbstractButton>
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
    if (qobject_cast<QAbstractButton *>(focus))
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
    for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        if (w->window() == m_window && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Swallowed: in a dialog the key would otherwise also press the default button.
    return true;
}
