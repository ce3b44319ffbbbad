/*
 * Supplies the real desktop behind the TDesktop interface: file and folder dialogs go straight to
 * QFileDialog, addresses to QDesktopServices, and programs are started detached. Desktop() returns
 * the installed replacement if there is one and otherwise the static real instance, so callers
 * always get a reference.
 */
#include "widgets/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>

namespace {

class TRealDesktop final : public TDesktop
{
public:
    QString GetOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }

    QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                            const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }

    QString GetExistingDirectory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }

    bool OpenUrl(const QUrl &url) override
    {
        // Opening a local file needs xdg-open on the search path; without it the call reports
        // failure without trying QDesktopServices.
        if (url.isLocalFile() && QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            return false;
        return QDesktopServices::openUrl(url);
    }

    bool StartProgram(const QStringList &candidates, const QStringList &arguments) override
    {
        // Candidates are tried in order; one that is found but fails to start lets the next be
        // tried.
        for (const QString &program : candidates) {
            const QString path = QStandardPaths::findExecutable(program);
            if (!path.isEmpty() && QProcess::startDetached(path, arguments))
                return true;
        }
        return false;
    }
};

TRealDesktop g_realDesktop;
TDesktop *g_desktop = nullptr;

} // namespace

TDesktop &Desktop()
{
    return g_desktop ? *g_desktop : g_realDesktop;
}

TDesktop *SetDesktop(TDesktop *desktop)
{
    TDesktop *previous = g_desktop;
    g_desktop = desktop;
    return previous;
}
