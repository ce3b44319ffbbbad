#pragma once

#include <QString>

// True when the executable runs from an installed place (.../usr/bin or .../usr/local/bin).
bool IsInstalledProgram(const QString &executableDir);

// The folder of the program's own files (Config.ini, the database, photos): beside the
// executable for a copy run where it was built or unpacked, the user's data folder (created
// when missing) for an installed program, which never writes under /usr.
QString ProgramDataDir();
QString ProgramDataDir(const QString &executableDir);
