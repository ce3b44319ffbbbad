/*
 * Reads tabular files into rows of QVariant cells: workbook archives through libzip and Qt's XML
 * stream reader, and delimited text through a decoder and a small parser. For a workbook the order
 * is fixed by what the sheet needs: the first sheet's part is found from the workbook and its
 * relationships, then the shared strings and the per-style date flags are read, and only then is
 * the sheet streamed cell by cell, each cell's type and style choosing text, number, boolean or
 * date. Text files are decoded as UTF-8 or GB18030, a separator is chosen from the first line, and
 * the text is split by a quote-aware state machine. Every failure is thrown as TDbError naming the
 * file.
 */
#include "storage/TableFile.h"

#include "storage/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <zip.h>

namespace {

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw TDbError(QStringLiteral("无法读取文件 %1：%2").arg(QDir::toNativeSeparators(path), why));
}

// An open workbook archive, closed when it goes.
class TZipArchive
{
public:
    // A failed open throws at once, so an existing object always holds an open archive.
    explicit TZipArchive(const QString &path) : m_path(path)
    {
        int error = 0;
        const QByteArray name = QFile::encodeName(path);
        m_zip = zip_open(name.constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            fail(path, why);
        }
    }
    // Discarding closes without writing anything back, matching the read-only open.
    ~TZipArchive() { zip_discard(m_zip); }
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    bool Has(const QString &entry) const
    {
        return zip_name_locate(m_zip, entry.toUtf8().constData(), 0) >= 0;
    }

    // The whole entry; empty when it is not there and not required.
    QByteArray Read(const QString &entry, bool required) const
    {
        const QByteArray name = entry.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // A missing optional entry returns empty data; an XML reader on it finds no elements, so
        // the caller's loop reads nothing.
        if (zip_stat(m_zip, name.constData(), 0, &st) != 0) {
            if (required)
                fail(m_path, QStringLiteral("不是有效的 Excel 工作簿（缺少 %1）").arg(entry));
            return {};
        }
        zip_file_t *file = zip_fopen(m_zip, name.constData(), 0);
        if (!file)
            fail(m_path, QString::fromUtf8(zip_strerror(m_zip)));
        QByteArray data;
        // Reserving when the archive states the size avoids regrowing; the loop still reads until
        // zip_fread returns 0.
        if (st.valid & ZIP_STAT_SIZE)
            data.reserve(qsizetype(st.size));
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            // The entry is closed before the throw so its handle is not left open.
            if (n < 0) {
                const QString why = QString::fromUtf8(zip_error_strerror(zip_file_get_error(file)));
                zip_fclose(file);
                fail(m_path, why);
            }
            if (n == 0)
                break;
            data.append(buffer, qsizetype(n));
        }
        zip_fclose(file);
        return data;
    }

private:
    QString m_path;
    zip_t *m_zip = nullptr;
};

QString attribute(const QXmlStreamReader &xml, QLatin1String name)
{
    // Attributes are matched by local name: "r:id" and "id" alike.
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == name)
            return a.value().toString();
    // Empty when no attribute has that local name; the comparison is case-sensitive, so "Id" and
    // "id" differ.
    return {};
}

// The part that holds the first worksheet, e.g. "xl/worksheets/sheet1.xml".
QString firstSheetPart(const TZipArchive &zip)
{
    QString relationId;
    {
        QXmlStreamReader xml(zip.Read(QStringLiteral("xl/workbook.xml"), true));
        // Only the first sheet element counts: the loop stops as soon as one id is found.
        while (!xml.atEnd() && relationId.isEmpty())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
                relationId = attribute(xml, QLatin1String("id"));
    }
    QXmlStreamReader xml(zip.Read(QStringLiteral("xl/_rels/workbook.xml.rels"), false));
    // An empty id skips the search and the default part is returned.
    while (!relationId.isEmpty() && !xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship")
            || attribute(xml, QLatin1String("Id")) != relationId)
            continue;
        const QString target = attribute(xml, QLatin1String("Target"));
        // Targets are relative to xl/ unless absolute: "worksheets/sheet2.xml" and
        // "/xl/worksheets/sheet2.xml" both give "xl/worksheets/sheet2.xml".
        return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    }
    // Used when the workbook names no sheet id or no relationship matches it.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

QStringList sharedStrings(const TZipArchive &zip)
{
    QStringList strings;
    QXmlStreamReader xml(zip.Read(QStringLiteral("xl/sharedStrings.xml"), false));
    QString current;
    int phonetic = 0;   // inside <rPh>: reading aids, not part of the text
    // Rich-text runs are joined: every t outside a phonetic block is appended, however deep inside
    // its si; readElementText consumes each t through its end, so only si and rPh ends reach the
    // EndElement branch.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("si"))
                current.clear();
            else if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                current += xml.readElementText();
            break;
        case QXmlStreamReader::EndElement:
            // A string's index in the list is its position among the si elements, which is the
            // number a cell of type s holds.
            if (xml.name() == QLatin1String("si"))
                strings.append(current);
            else if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            break;
        default:
            break;
        }
    }
    return strings;
}

bool isDateFormatCode(const QString &code)
{
    // Quoted text and bracketed sections such as "[Red]" are passed over; any of y, m, d, h, s
    // elsewhere makes a date format. "0.00" gives false, "[Red]0" false, "yyyy-mm-dd" true.
    bool quoted = false;
    int bracket = 0;
    for (const QChar c : code) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++bracket;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = qMax(0, bracket - 1);
        else if (!quoted && bracket == 0 && QStringLiteral("ymdhsYMDHS").contains(c))
            return true;
    }
    return false;
}

bool isBuiltinDateFormat(int id)
{
    // Built-in format ids in these ranges are taken as dates; any other id without a custom numFmt
    // is not.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// For every cell style (the "s" attribute of a cell): whether its number format shows a date.
QList<bool> dateStyles(const TZipArchive &zip)
{
    // Relies on numFmt elements coming before cellXfs in the styles part, so the map is filled by
    // the time the xf entries are read.
    QHash<int, bool> customDate;
    QList<bool> styles;
    QXmlStreamReader xml(zip.Read(QStringLiteral("xl/styles.xml"), false));
    // xf elements also occur under cellStyleXfs; only those under cellXfs are cell styles,
    // numbered from 0 in order.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("numFmt"))
                customDate.insert(attribute(xml, QLatin1String("numFmtId")).toInt(),
                                  isDateFormatCode(attribute(xml, QLatin1String("formatCode"))));
            else if (xml.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = attribute(xml, QLatin1String("numFmtId")).toInt();
                // A custom format with the same id takes precedence over the built-in ranges.
                styles.append(customDate.contains(id) ? customDate.value(id) : isBuiltinDateFormat(id));
                xml.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return styles;
}

// "BC12" -> 54 (columns from 0); -1 when the reference holds no letters.
int columnOf(QStringView ref)
{
    // Letters are read as base-26 digits with A = 1 until the first non-letter: "A1" gives 1 - 1 =
    // 0, "AA3" gives 26 + 1 - 1 = 26.
    int column = 0;
    int letters = 0;
    for (const QChar c : ref) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            column = column * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            column = column * 26 + (u - u'a' + 1);
        else
            break;
        ++letters;
    }
    return letters ? column - 1 : -1;
}

// A serial day number of the 1900 date system as a date (with its time when it has one).
QVariant serialDate(double serial)
{
    // Non-finite, negative or too-large serials come back as the plain number, not a date.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0)
        return serial;
    double days = std::floor(serial);
    // The system counts a 29 February 1900 that never was.
    const QDate base = days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate date = base.addDays(qint64(days));
    // The day's fraction is rounded to the millisecond: 0.5 gives 43 200 000 ms, noon.
    const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
    if (ms <= 0)
        return date;
    // A fraction that rounds up to a whole day becomes the next day's date with no time.
    if (ms >= 86400000)
        return date.addDays(1);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

void trimRow(QVariantList &row)
{
    // Trailing nulls and empty strings are dropped, so a row ends at its last cell with content
    // and a row of nothing becomes an empty list.
    while (!row.isEmpty() && (row.constLast().isNull() || (row.constLast().typeId() == QMetaType::QString
                                                           && row.constLast().toString().isEmpty())))
        row.removeLast();
}

} // namespace

TTableFile ReadXlsxFile(const QString &path)
{
    const TZipArchive zip(path);
    const QString sheetPart = firstSheetPart(zip);
    const QStringList strings = sharedStrings(zip);
    const QList<bool> styles = dateStyles(zip);

    TTableFile table;
    QXmlStreamReader xml(zip.Read(sheetPart, true));
    QVariantList row;
    qsizetype width = 0;   // the longest row so far: room for the next one at once
    int rowNumber = 0;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) {
            trimRow(row);
            width = qMax(width, row.size());
            table.rows.append(row);
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            // Rows left out of the sheet are empty rows.
            const int number = xml.attributes().value(QLatin1String("r")).toInt();
            // Row r = 5 after row 2 first adds rows 3 and 4 as empty lists; a row without r
            // (number 0) adds no gap and simply takes the next number.
            while (number > 0 && rowNumber + 1 < number) {
                table.rows.append(QVariantList());
                ++rowNumber;
            }
            ++rowNumber;
            row.clear();
            row.reserve(width);
            nextColumn = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes attrs = xml.attributes();
        int column = columnOf(attrs.value(QLatin1String("r")));
        // A cell without a usable reference takes the column after the previous cell.
        if (column < 0)
            column = nextColumn;
        nextColumn = column + 1;
        const QStringView type = attrs.value(QLatin1String("t"));
        const int style = attrs.value(QLatin1String("s")).toInt();
        QString raw;
        bool inlineText = false;
        // Reads the children v and is; anything else, such as a formula, is skipped.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                raw = xml.readElementText();
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = true;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("t"))
                        raw += xml.readElementText();
                    else if (xml.name() == QLatin1String("r")) {
                        while (xml.readNextStartElement())
                            if (xml.name() == QLatin1String("t"))
                                raw += xml.readElementText();
                            else
                                xml.skipCurrentElement();
                    } else
                        xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        QVariant value;
        if (type == QLatin1String("s")) {
            const int index = raw.toInt();
            // Shared-string indexes outside the list leave the value null, so the cell is not
            // placed.
            if (index >= 0 && index < strings.size())
                value = strings.at(index);
        } else if (inlineText || type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
            value = raw;
        } else if (type == QLatin1String("b")) {
            // Booleans are stored as "1" or "0".
            value = raw.trimmed() == QLatin1String("1");
        } else if (type == QLatin1String("e")) {
            value = raw;
        } else if (!raw.isEmpty()) {
            bool ok = false;
            // Numbers become doubles, or dates when the cell's style is a date style; text that
            // does not parse as a number stays text.
            const double number = raw.toDouble(&ok);
            if (!ok)
                value = raw;
            else if (style >= 0 && style < styles.size() && styles.at(style))
                value = serialDate(number);
            else
                value = number;
        }
        // Empty cells are not placed; gaps before a placed cell fill with nulls, so cells A and C
        // give [A, null, C].
        if (value.isNull())
            continue;
        while (row.size() < column)
            row.append(QVariant());
        // A column met twice or out of order overwrites the cell already there.
        if (row.size() == column)
            row.append(value);
        else
            row[column] = value;
    }
    // Only the sheet's XML is checked for errors here.
    if (xml.hasError())
        fail(path, xml.errorString());
    // Trailing empty rows go, including those added for gaps.
    while (!table.rows.isEmpty() && table.rows.constLast().isEmpty())
        table.rows.removeLast();
    return table;
}

QString DecodeCsvText(const QByteArray &bytes, QString *encoding)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Pure ASCII is valid UTF-8 and is reported as UTF-8.
    if (!utf8.hasError()) {
        if (encoding)
            *encoding = QStringLiteral("UTF-8");
        // A leading U+FEFF is dropped so that it does not join the first header cell.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Any bytes that are not valid UTF-8 are decoded as GB18030, whatever they hold.
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        throw TDbError(QStringLiteral("本机不支持 GB18030 编码的文本文件。"));
    if (encoding)
        *encoding = QStringLiteral("GB18030");
    return gb.decode(bytes);
}

QList<QVariantList> ParseCsvText(const QString &text, QChar separator)
{
    QList<QVariantList> rows;
    QVariantList row;
    QString cell;
    bool quoted = false;      // inside a quoted cell
    bool wasQuoted = false;   // the current cell had quotes (an empty "" is empty text, not null)
    auto endCell = [&] {
        // A cell with no characters and no quotes is null, a quoted empty cell is empty text:
        // a,,"",b gives [a, null, "", b].
        row.append(cell.isEmpty() && !wasQuoted ? QVariant() : QVariant(cell));
        cell.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        trimRow(row);
        rows.append(row);
        row.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quoting is one quote; a single one ends the quoting, and
                // characters after it still join the cell.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = wasQuoted = true;
        } else if (c == separator) {
            endCell();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line end, a lone CR or LF ends a row too, and a blank line
            // becomes an empty row.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            cell += c;
        }
    }
    // Closes the last row when the text does not end with a line break; a trailing break has
    // already closed it.
    if (!cell.isEmpty() || wasQuoted || !row.isEmpty())
        endRow();
    // Trailing empty rows go; empty rows in the middle stay.
    while (!rows.isEmpty() && rows.constLast().isEmpty())
        rows.removeLast();
    return rows;
}

TTableFile ReadCsvFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    TTableFile table;
    const QString text = DecodeCsvText(file.readAll(), &table.encoding);
    // Spreadsheets saved in some regions separate with semicolons or tabs: the header decides.
    const QString header = text.left(text.indexOf(QLatin1Char('\n')));
    QChar separator = QLatin1Char(',');
    // A comma in the first line keeps the comma; otherwise tab is tried before semicolon, so
    // "code;name" picks ';' and a line with neither keeps ','.
    if (!header.contains(separator))
        for (const QChar other : {QLatin1Char('\t'), QLatin1Char(';')})
            if (header.contains(other)) {
                separator = other;
                break;
            }
    table.rows = ParseCsvText(text, separator);
    return table;
}

TTableFile ReadTableFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        fail(path, QStringLiteral("文件不存在"));
    // The extension is compared without case: "Data.XLSX" is read as a workbook, anything else,
    // .txt included, as text.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return ReadXlsxFile(path);
    return ReadCsvFile(path);
}
