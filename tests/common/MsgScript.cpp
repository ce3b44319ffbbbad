/*
 * The handler lambda captures this and records each request before answering it. When no answer is
 * queued it picks Ok if the box offers Ok, otherwise Yes.
 */
#include "MsgScript.h"

TMsgScript::TMsgScript()
{
    m_previous = SetMsgHandler([this](const TMsgRequest &request) {
        m_shown.append(request);
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        return (request.buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    });
}

TMsgScript::~TMsgScript()
{
    SetMsgHandler(m_previous);
}

QStringList TMsgScript::Texts() const
{
    QStringList texts;
    for (const TMsgRequest &r : m_shown)
        texts << r.text;
    return texts;
}
