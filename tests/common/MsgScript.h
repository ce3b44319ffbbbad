#pragma once

#include "widgets/ShowMsg.h"

#include <QList>
#include <QQueue>

// Installs itself as the message handler: records every message shown and answers them from a
// queue (OK, or the box's only button, when the queue is empty). The previous handler comes
// back when it goes.
class TMsgScript
{
public:
    TMsgScript();
    ~TMsgScript();

    void Answer(QMessageBox::StandardButton button) { m_answers.enqueue(button); }
    void AnswerOk() { Answer(QMessageBox::Ok); }
    void AnswerCancel() { Answer(QMessageBox::Cancel); }

    const QList<TMsgRequest> &Shown() const { return m_shown; }
    int Count() const { return int(m_shown.size()); }
    TMsgRequest Last() const { return m_shown.isEmpty() ? TMsgRequest() : m_shown.constLast(); }
    QStringList Texts() const;
    void Clear() { m_shown.clear(); }

private:
    TMsgHandler m_previous;
    QQueue<QMessageBox::StandardButton> m_answers;
    QList<TMsgRequest> m_shown;
};
