/*
 * Decides where the program keeps its files: a copy run from its build or unpack folder uses that
 * folder, and an installed copy uses the per-user application data folder.
 */
#include "storage/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

bool IsInstalledProgram(const QString &executableDir)
{
    const QString dir = QDir::cleanPath(executableDir);
    // cleanPath drops a trailing '/', so '/usr/bin/' matches as well.
    return dir.endsWith(QLatin1String("/usr/bin")) || dir.endsWith(QLatin1String("/usr/local/bin"));
}

QString ProgramDataDir(const QString &executableDir)
{
    if (!IsInstalledProgram(executableDir))
        return QDir::cleanPath(executableDir);
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

QString ProgramDataDir()
{
    return ProgramDataDir(QCoreApplication::applicationDirPath());
}
