#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// Everything that leaves the program: file and directory dialogs, and starting or opening with
// other programs. Tests replace it with a recording fake.
class TDesktop
{
public:
    virtual ~TDesktop() = default;

    virtual QString GetOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    virtual QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    virtual QString GetExistingDirectory(QWidget *parent, const QString &caption, const QString &dir) = 0;

    // Opens a document, web address or mail address with the program the desktop associates
    // with it. False when nothing could open it.
    virtual bool OpenUrl(const QUrl &url) = 0;

    // Starts the first of the candidate programs that is installed, detached. False when none is.
    virtual bool StartProgram(const QStringList &candidates, const QStringList &arguments = {}) = 0;
};

// The desktop in use; the real one unless a test installed another.
TDesktop &Desktop();

// Installs a replacement (not owned); nullptr restores the real desktop. Returns the previous one.
TDesktop *SetDesktop(TDesktop *desktop);
