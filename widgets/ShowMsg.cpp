/*
 * Every message box goes through one replaceable handler: SetMsgHandler stores a function in a
 * function-local static, and MessageBoxRequest calls it when one is set and otherwise builds a
 * real QMessageBox. ShowMsg and AskExitQuestion only fill a TMsgRequest and map the answer, so a
 * handler sees each of their boxes.
 */
#include "widgets/ShowMsg.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The static is created on first use, so it exists before any caller reaches it, whatever the
// order of static initialization.
TMsgHandler &handlerSlot()
{
    static TMsgHandler handler;
    return handler;
}

QMessageBox::StandardButton showRealBox(const TMsgRequest &request)
{
    // The box is parented to an open modal dialog first, so it opens over that dialog rather than
    // the window beneath; with no active window the owner stays null.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(request.icon, request.title, request.text, request.buttons, owner);
    if (request.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(request.escapeButton);
    // Chinese captions even where Qt's own translation is missing.
    if (auto *b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("确定"));
    if (auto *b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("取消"));
    if (auto *b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("是"));
    if (auto *b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("否"));
    const int result = box.exec();
    // No clicked button means the box was closed without one, which answers the escape button, or
    // Cancel when none was set.
    if (box.clickedButton() == nullptr)
        return request.escapeButton != QMessageBox::NoButton ? request.escapeButton : QMessageBox::Cancel;
    return static_cast<QMessageBox::StandardButton>(result);
}

} // namespace

TMsgHandler SetMsgHandler(TMsgHandler handler)
{
    // The old handler is copied before it is overwritten so the caller can reinstate it later.
    TMsgHandler previous = handlerSlot();
    handlerSlot() = std::move(handler);
    return previous;
}

QMessageBox::StandardButton MessageBoxRequest(const TMsgRequest &request)
{
    if (handlerSlot())
        return handlerSlot()(request);
    return showRealBox(request);
}

int ShowMsg(const QString &text, int kind)
{
    TMsgRequest request;
    request.text = text;
    request.kind = kind;
    switch (kind) {
    case 0:
        request.title = QStringLiteral("提示信息");
        request.icon = QMessageBox::Information;
        break;
    case 1:
        request.title = QStringLiteral("询问信息");
        request.icon = QMessageBox::Question;
        request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        request.escapeButton = QMessageBox::Cancel;
        break;
    case 2:
        request.title = QStringLiteral("警示信息");
        request.icon = QMessageBox::Warning;
        break;
    case 3:
        request.title = QStringLiteral("错误信息");
        request.icon = QMessageBox::Critical;
        break;
    default:
        break;
    }
    // Boxes without an escape button get Ok, so Esc on a one-button box answers 1, while kind 1
    // answers Cancel, giving 2.
    if (request.escapeButton == QMessageBox::NoButton)
        request.escapeButton = QMessageBox::Ok;
    const QMessageBox::StandardButton answer = MessageBoxRequest(request);
    // Any answer other than Ok, including whatever an installed handler returns, maps to 2.
    return answer == QMessageBox::Ok ? 1 : 2;
}

bool AskExitQuestion()
{
    TMsgRequest request;
    request.kind = -1;
    request.title = QStringLiteral("系统提示");
    request.text = QStringLiteral("真的要退出本系统吗？     ");
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    request.escapeButton = QMessageBox::Cancel;
    return MessageBoxRequest(request) == QMessageBox::Ok;
}
