#pragma once

#include "widgets/Desktop.h"

#include <QQueue>

// Records what the program asked of the desktop and answers file dialogs from a queue.
class TFakeDesktop : public TDesktop
{
public:
    TFakeDesktop() { m_previous = SetDesktop(this); }
    ~TFakeDesktop() override { SetDesktop(m_previous); }

    QQueue<QString> fileAnswers;          // answers of the file and directory dialogs, in order
    QStringList dialogCaptions;
    QList<QUrl> openedUrls;
    QList<QStringList> startedPrograms;   // candidate lists asked for
    bool programsInstalled = true;
    bool urlsOpen = true;

    QString GetOpenFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        dialogCaptions << caption;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    QString GetSaveFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        dialogCaptions << caption;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    QString GetExistingDirectory(QWidget *, const QString &caption, const QString &) override
    {
        dialogCaptions << caption;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    bool OpenUrl(const QUrl &url) override
    {
        openedUrls << url;
        return urlsOpen;
    }
    bool StartProgram(const QStringList &candidates, const QStringList &) override
    {
        startedPrograms << candidates;
        return programsInstalled;
    }

private:
    TDesktop *m_previous = nullptr;
};
