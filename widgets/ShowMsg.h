#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// One message box request. Every message of the program goes through MessageBoxRequest(), so
// that tests can install a script of answers and read back what was shown.
struct TMsgRequest
{
    QString title;
    QString text;
    int kind = 0;                       // ShowMsg kind; -1 for boxes with a title of their own
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

using TMsgHandler = std::function<QMessageBox::StandardButton(const TMsgRequest &)>;

// Replaces the handler; returns the previous one. An empty handler restores the real box.
TMsgHandler SetMsgHandler(TMsgHandler handler);

// Shows a titled message box through the handler; returns the button pressed. Closing the box
// or pressing Esc answers the escape button.
QMessageBox::StandardButton MessageBoxRequest(const TMsgRequest &request);

// The common message box: kind 0 information "提示信息", 1 question "询问信息" with OK and
// Cancel, 2 warning "警示信息", 3 error "错误信息"; any other kind has no title and no icon.
// Returns 1 for OK and 2 for Cancel (Esc and the close box answer 2).
int ShowMsg(const QString &text, int kind);

// The question with a title of its own asked before the main window closes.
bool AskExitQuestion();
