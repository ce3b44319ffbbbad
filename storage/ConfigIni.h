#pragma once

#include <QString>
#include <QStringList>

// An INI file: "[section]" lines and "key=value" lines. Section and key names are compared
// without regard to letter case; every write goes to disk at once.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);

    QString FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Writes the value and saves the file; false when the file could not be written.
    bool WriteString(const QString &section, const QString &key, const QString &value);

private:
    int findSection(const QString &section) const;   // index of the "[section]" line or -1
    int sectionEnd(int sectionLine) const;           // index of the next section line or size
    bool save() const;

    QString m_fileName;
    QStringList m_lines;
};

// The program's "Config.ini" beside the executable, created with the main window.
extern TIniFile *ConfigIni;
