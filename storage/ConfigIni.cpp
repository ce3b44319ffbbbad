/*
 * Keeps an INI file as its list of text lines, read once in the constructor, and edits that list
 * in place. Reads and writes first find the section header, then scan up to the next header for
 * the key. Each write saves the whole list through QSaveFile. Blank lines, other lines and their
 * order are kept, apart from trailing blank lines, which are dropped on load.
 */
#include "storage/ConfigIni.h"

#include <QFile>
#include <QSaveFile>

TIniFile *ConfigIni = nullptr;

namespace {

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

} // namespace

TIniFile::TIniFile(const QString &fileName)
    : m_fileName(fileName)
{
    QFile file(fileName);
    // A missing or unreadable file leaves no lines. Every read then returns its default, and the
    // first write creates the file.
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_lines = text.split(QLatin1Char('\n'));
        // Trailing blank lines are dropped, so a section appended later is preceded by exactly one
        // blank line.
        while (!m_lines.isEmpty() && m_lines.constLast().trimmed().isEmpty())
            m_lines.removeLast();
    }
}

int TIniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        // When a section header appears twice, the first match wins.
        if (isSectionLine(m_lines.at(i))
            && sectionName(m_lines.at(i)).compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TIniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < m_lines.size() && !isSectionLine(m_lines.at(i)))
        ++i;
    return i;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The check eq > 0 skips lines without '=' and lines that start with '=', so a key is
        // never empty. The value is everything after the first '=', returned untrimmed.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return defaultValue;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QString clean = value;
    // A line break inside the value would split the entry into separate lines, so newlines become
    // spaces and carriage returns are removed.
    clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    const QString entry = key + QLatin1Char('=') + clean;
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty())
            m_lines << QString();
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return save();
    }
    const int end = sectionEnd(s);
    int lastEntry = s;
    for (int i = s + 1; i < end; ++i) {
        const QString &line = m_lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            m_lines[i] = entry;
            return save();
        }
        if (!line.trimmed().isEmpty())
            lastEntry = i;
    }
    // A new key goes after the section's last non-blank line, which is before the blank line
    // separating it from the next section. In an empty section it goes right after the header.
    m_lines.insert(lastEntry + 1, entry);
    return save();
}

bool TIniFile::save() const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(m_lines.join(QLatin1Char('\n')).toUtf8());
    file.write("\n");
    return file.commit();
}
