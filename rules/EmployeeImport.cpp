/*
 * Turns a staff list (a header row of titles, then data rows of cells) into new Employee rows.
 * MapEmpImportColumns matches each title to the fixed field table through normalized captions,
 * column names, a few aliases and the titles stored in cfg_grid, giving one field index per file
 * column. CheckEmployeeImport reads the stored codes, departments and code tables, converts each
 * cell by its field kind and lists problems per row, collecting the departments and code values
 * that good rows need. ImportEmployees then writes, in one transaction, the missing departments
 * and code values when asked, and every good row with an audit record. It trusts the plan's
 * values, so the check must come first.
 */
#include "rules/EmployeeImport.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/Money.h"
#include "storage/Statement.h"
#include "storage/IdCard.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace {

// The stored text of an empty date (the edit form writes the same).
const QString kNoDate = QStringLiteral("1900-08-14");

// Drops every whitespace character, ASCII colons and the two other listed characters, then
// lowercases, so a title typed as "F_Code :" and the column name "f_code" give the same key.
QString normalTitle(const QString &title)
{
    QString t;
    for (const QChar c : title)
        if (!c.isSpace() && c != QChar(0x3000) && c != QLatin1Char(':') && c != QChar(0xFF1A))
            t += c;
    return t.toLower();
}

// A date as stored: "yyyy-MM-dd".
QString dateText(const QDate &d)
{
    const int y = d.year();
    // The digit arithmetic below assumes exactly four year digits, so years below 1000 or above
    // 9999 fall back to QDate::toString.
    if (y < 1000 || y > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    const int m = d.month(), day = d.day();
    // Builds the ten characters digit by digit without a format parser; month 7 gives '0','7', and
    // day 12 gives '1','2'.
    const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   u'-',
                               char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                               u'-',                      char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

// The text of a cell: numbers without a needless fraction, dates in year-month-day form.
QString cellText(const QVariant &v)
{
    // Null and invalid variants give empty text, which the callers read as an empty cell.
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole doubles under 1e15 in magnitude print as integers, so a number cell 1001.0 reads
        // "1001" and matches a stored code; other doubles keep 15 significant digits.
        if (std::fabs(d) < 1e15 && d == std::floor(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return dateText(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at midnight shows only its date, so date cells and plain dates print alike.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        // These two words are in cellBool's yes and no lists, so a Bool cell read back as text
        // keeps its value.
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return v.toString().trimmed();
    }
}

// Whether a cell's text (cellText) would be empty, without making the text.
bool cellEmpty(const QVariant &v)
{
    // Gives the same answer as cellText(v).isEmpty() but avoids building text for the common
    // types. A non-null double or bool always prints as something, so it is empty only when null.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString: {
        if (v.isNull())
            return true;
        // Whitespace-only strings count as empty, matching the trimming cellText does.
        const QString &s = *static_cast<const QString *>(v.constData());
        for (const QChar c : s)
            if (!c.isSpace())
                return false;
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.isNull();
    default:
        return cellText(v).isEmpty();
    }
}

// A date cell or text; an invalid QDate when it is neither empty nor a date.
std::optional<QDate> cellDate(const QVariant &v, bool *empty)
{
    *empty = false;
    // Date and date-time cells are returned as they are. An invalid one is reported by the caller
    // because *empty stays false.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = cellText(v);
    // An empty cell is no problem: *empty tells the caller to keep the field's default.
    if (text.isEmpty()) {
        *empty = true;
        return std::nullopt;
    }
    // Formats are tried in order, each first as a date-time and then as a plain date. A number
    // cell holding eight digits prints without a fraction and can match "yyyyMMdd".
    static const char *const formats[] = {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd", "yyyy年M月d日",
                                          "yyyy-M-d h:m:s", "yyyy/M/d h:m:s", "yyyy-M-dTh:m:s"};
    for (const char *f : formats) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(f));
        if (dt.isValid())
            return dt.date();
        const QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    // No format matched while the text was not empty, so the caller reports the cell as not a
    // date.
    return std::nullopt;
}

// Reads a yes/no cell. Bool cells pass through, empty text is false, and with sex set the two sex
// words are tried first. Text is lowercased before the list lookups, so "YES" and "True" match.
// Anything unlisted gives nullopt, which the caller reports.
std::optional<bool> cellBool(const QVariant &v, bool sex)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = cellText(v).toLower();
    if (t.isEmpty())
        return false;
    static const QStringList yes = {QStringLiteral("是"), QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("y"),
                                    QStringLiteral("yes"), QStringLiteral("√"), QStringLiteral("已婚"), QStringLiteral("有"),
                                    QStringLiteral("离职")};
    static const QStringList no = {QStringLiteral("否"), QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("n"),
                                   QStringLiteral("no"), QStringLiteral("未婚"), QStringLiteral("无"), QStringLiteral("在职")};
    if (sex) {
        if (t == QStringLiteral("男"))
            return true;
        if (t == QStringLiteral("女"))
            return false;
    }
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

// Returns the first column of every result row, trimmed, as a set, so duplicates collapse. A
// failing query throws TDbError.
QSet<QString> columnValues(TConnection &cnn, const QString &sql)
{
    QSet<QString> values;
    QSqlQuery q(cnn.Database());
    if (!q.exec(sql))
        throw TDbError(q.lastError().text());
    while (q.next())
        values.insert(q.value(0).toString().trimmed());
    return values;
}

// A free top-level department code: the first two-digit number (or longer) not yet taken.
QString freeDepartmentCode(QSet<QString> &taken)
{
    // Counts from 1 with at least two digits ("01" … "99", then "100"). The chosen code goes into
    // taken, so repeated calls in one loop never return the same code.
    for (int n = 1;; ++n) {
        const QString code = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!taken.contains(code)) {
            taken.insert(code);
            return code;
        }
    }
}

} // namespace

// Built once. A field's position here is its index in mappings and in TEmpImportRow::values, so
// reordering changes every index.
const QList<TEmpImportField> &EmpImportFields()
{
    using K = TEmpFieldKind;
    static const QList<TEmpImportField> fields = {
        {QStringLiteral("F_Code"), QStringLiteral("员工编号"), K::Text, {}},
        {QStringLiteral("F_Name"), QStringLiteral("姓名"), K::Text, {}},
        {QStringLiteral("F_Bm"), QStringLiteral("部门"), K::Department, {}},
        {QStringLiteral("F_Sex"), QStringLiteral("性别"), K::Sex, {}},
        {QStringLiteral("F_Zw"), QStringLiteral("职务"), K::Code, QStringLiteral("zw")},
        {QStringLiteral("F_RsBz"), QStringLiteral("人事编制"), K::Code, QStringLiteral("rsbz")},
        {QStringLiteral("F_educate"), QStringLiteral("学历"), K::Code, QStringLiteral("education")},
        {QStringLiteral("F_Grade"), QStringLiteral("技术职称"), K::Code, QStringLiteral("Grade")},
        {QStringLiteral("F_BegDate"), QStringLiteral("入职时间"), K::Date, {}},
        {QStringLiteral("F_zzdate"), QStringLiteral("转正日期"), K::Date, {}},
        {QStringLiteral("F_Birthday"), QStringLiteral("出生日期"), K::Date, {}},
        {QStringLiteral("F_sfz"), QStringLiteral("身份证号"), K::Text, {}},
        {QStringLiteral("F_HandPhone"), QStringLiteral("手机"), K::Text, {}},
        {QStringLiteral("F_Folk"), QStringLiteral("民族"), K::Code, QStringLiteral("Folk")},
        {QStringLiteral("F_ZzMm"), QStringLiteral("政治面貌"), K::Code, QStringLiteral("ZzMm")},
        {QStringLiteral("F_JbGz"), QStringLiteral("基本工资"), K::Money, {}},
        {QStringLiteral("F_Flag"), QStringLiteral("离职"), K::Bool, {}},
        {QStringLiteral("F_EndDate"), QStringLiteral("离职时间"), K::Date, {}},
        {QStringLiteral("F_xltype"), QStringLiteral("学历类别"), K::Code, QStringLiteral("xltype")},
        {QStringLiteral("F_foreign"), QStringLiteral("掌握外语"), K::Code, QStringLiteral("Foreigns")},
        {QStringLiteral("F_college"), QStringLiteral("毕业院校"), K::Text, {}},
        {QStringLiteral("F_zy"), QStringLiteral("专业"), K::Text, {}},
        {QStringLiteral("F_byDate"), QStringLiteral("毕业时间"), K::Date, {}},
        {QStringLiteral("F_GL"), QStringLiteral("工龄"), K::Number, {}},
        {QStringLiteral("F_ZyZs"), QStringLiteral("获专业证书"), K::Text, {}},
        {QStringLiteral("F_Degree"), QStringLiteral("本人身份"), K::Code, QStringLiteral("DeGree")},
        {QStringLiteral("F_Address"), QStringLiteral("籍贯"), K::Text, {}},
        {QStringLiteral("F_Native"), QStringLiteral("家庭住址"), K::Text, {}},
        {QStringLiteral("F_Context"), QStringLiteral("户口性质"), K::Code, QStringLiteral("Context")},
        {QStringLiteral("F_Phone"), QStringLiteral("家庭电话"), K::Text, {}},
        {QStringLiteral("F_PostCode"), QStringLiteral("邮编"), K::Text, {}},
        {QStringLiteral("F_Character"), QStringLiteral("性格"), K::Text, {}},
        {QStringLiteral("F_MarryIF"), QStringLiteral("婚否"), K::Bool, {}},
        {QStringLiteral("F_IfChild"), QStringLiteral("有无子女"), K::Bool, {}},
        {QStringLiteral("F_Child"), QStringLiteral("子女状况"), K::Text, {}},
        {QStringLiteral("F_Relation"), QStringLiteral("人生信条"), K::Text, {}},
        {QStringLiteral("F_ZhPj"), QStringLiteral("其他技能"), K::Text, {}},
        {QStringLiteral("F_Speciality"), QStringLiteral("特长"), K::Text, {}},
        {QStringLiteral("F_Mem"), QStringLiteral("备注"), K::Text, {}},
    };
    return fields;
}

int EmpImportFieldOf(const QString &title, const QMap<QString, QString> &extraTitles)
{
    // Built on first use. Each field is reached by its normalized caption and its normalized
    // column name, plus the aliases below.
    static const QHash<QString, int> byTitle = [] {
        QHash<QString, int> h;
        const QList<TEmpImportField> &fields = EmpImportFields();
        for (int i = 0; i < fields.size(); ++i) {
            h.insert(normalTitle(fields.at(i).caption), i);
            h.insert(normalTitle(fields.at(i).column), i);
        }
        // Other names the edit form and older lists use.
        h.insert(normalTitle(QStringLiteral("编号")), 0);
        h.insert(normalTitle(QStringLiteral("工号")), 0);
        // The lookups use the raw captions, which equal their normalized keys because they hold no
        // blanks or Latin letters.
        h.insert(normalTitle(QStringLiteral("性恪")), h.value(QStringLiteral("性格")));
        h.insert(normalTitle(QStringLiteral("身份证")), h.value(QStringLiteral("身份证号")));
        return h;
    }();
    const QString t = normalTitle(title);
    if (t.isEmpty())
        return -1;
    // Built-in titles win over the stored layout titles.
    const auto found = byTitle.constFind(t);
    if (found != byTitle.constEnd())
        return found.value();
    // The first stored title matching in map order decides. Its column name is looked up again,
    // giving -1 when that column is not importable.
    for (auto it = extraTitles.constBegin(); it != extraTitles.constEnd(); ++it)
        if (normalTitle(it.key()) == t)
            return byTitle.value(normalTitle(it.value()), -1);
    return -1;
}

QMap<QString, QString> StoredEmployeeTitles(TConnection &cnn)
{
    QMap<QString, QString> titles;
    QSqlQuery q(cnn.Database());
    // Reads the captions the three stored list layouts give their columns. A caption used twice
    // keeps the field name of the last row read.
    if (!q.exec(QStringLiteral("select F_Caption, F_FieldName from cfg_grid where F_Name in ('empglyi','empgler','empglsan')")))
        throw TDbError(q.lastError().text());
    while (q.next())
        titles.insert(q.value(0).toString(), q.value(1).toString());
    return titles;
}

// One entry per header cell. A field goes to the first column that names it; a later column with
// the same field gets -1. For example, headers "编号" and "工号" both resolve to field 0, so the
// second is skipped.
QList<int> MapEmpImportColumns(const QVariantList &header, const QMap<QString, QString> &extraTitles)
{
    QList<int> mapping;
    QSet<int> taken;
    for (const QVariant &cell : header) {
        int field = EmpImportFieldOf(cellText(cell), extraTitles);
        if (field >= 0 && taken.contains(field))
            field = -1;
        if (field >= 0)
            taken.insert(field);
        mapping.append(field);
    }
    return mapping;
}

int TEmpImportPlan::GoodRows() const
{
    int n = 0;
    for (const TEmpImportRow &r : rows)
        n += r.Good() ? 1 : 0;
    return n;
}

namespace {

// The index into EmpImportFields() of a column.
int fieldIndex(const QString &column)
{
    // Linear search by exact column name; -1 when the column is not in the table.
    const QList<TEmpImportField> &fields = EmpImportFields();
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).column == column)
            return int(i);
    return -1;
}

} // namespace

TEmpImportPlan CheckEmployeeImport(TConnection &cnn, const QList<QVariantList> &rows, const QList<int> &mapping,
                                   bool createMissing)
{
    const QList<TEmpImportField> &fields = EmpImportFields();
    // Read once and compared against trimmed cell text. ImportEmployees reads the codes again
    // because they may change before the write.
    const QSet<QString> storedCodes = columnValues(cnn, QStringLiteral("select F_Code from Employee"));
    const QSet<QString> departments = columnValues(cnn, QStringLiteral("select F_Name from DepartMent"));
    QHash<QString, QSet<QString>> codeValues;
    // One query per distinct code table; fields sharing a table share its set.
    for (const TEmpImportField &f : fields)
        if (f.kind == TEmpFieldKind::Code && !codeValues.contains(f.codeTable))
            codeValues.insert(f.codeTable, columnValues(cnn, QStringLiteral("select F_Name from ") + f.codeTable));
    // The code table of every field that takes its values from one (null for the others).
    QList<const QSet<QString> *> codeTableOf(fields.size(), nullptr);
    // Pointers into codeValues stay valid because nothing is inserted into it after this point.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).kind == TEmpFieldKind::Code)
            codeTableOf[i] = &*codeValues.constFind(fields.at(i).codeTable);

    // Every field starts as the edit form would store an empty control.
    QVariantList emptyRow;
    emptyRow.reserve(fields.size());
    // Defaults match what the edit form stores for an empty control, so unmapped or empty cells
    // are written the same way the form would write them.
    for (const TEmpImportField &f : fields) {
        switch (f.kind) {
        case TEmpFieldKind::Date: emptyRow.append(kNoDate); break;
        case TEmpFieldKind::Number: emptyRow.append(0.0); break;
        case TEmpFieldKind::Money: emptyRow.append(TMoney().ToSql()); break;
        case TEmpFieldKind::Bool:
        case TEmpFieldKind::Sex: emptyRow.append(false); break;
        default: emptyRow.append(QString()); break;
        }
    }
    // All four columns are in the field table, so these indexes are never -1.
    const int codeField = fieldIndex(QStringLiteral("F_Code"));
    const int nameField = fieldIndex(QStringLiteral("F_Name"));
    const int sfzField = fieldIndex(QStringLiteral("F_sfz"));
    const int deptField = fieldIndex(QStringLiteral("F_Bm"));

    TEmpImportPlan plan;
    plan.rows.reserve(rows.size());
    // The line where each code was first seen, used to name the earlier line in a duplicate
    // report.
    QHash<QString, int> firstLineOfCode;
    firstLineOfCode.reserve(rows.size());
    QSet<QString> newDepartments;
    QHash<QString, QSet<QString>> newValues;
    for (int r = 1; r < rows.size(); ++r) {
        const QVariantList &cells = rows.at(r);
        // Rows whose every cell is empty are dropped without a plan entry or a problem.
        bool blank = true;
        for (const QVariant &c : cells)
            if (!cellEmpty(c)) {
                blank = false;
                break;
            }
        if (blank)
            continue;
        TEmpImportRow row;
        row.line = r + 1;
        row.values = emptyRow;
        // Cells beyond the mapping, and mapped columns beyond a short row, leave the defaults in
        // place.
        for (int c = 0; c < mapping.size() && c < cells.size(); ++c) {
            const int fi = mapping.at(c);
            if (fi < 0 || fi >= fields.size())
                continue;
            const TEmpImportField &f = fields.at(fi);
            const QVariant &cell = cells.at(c);
            switch (f.kind) {
            case TEmpFieldKind::Date: {
                bool empty = false;
                const std::optional<QDate> d = cellDate(cell, &empty);
                // An invalid date cell or unreadable text is a problem; an empty cell keeps
                // kNoDate.
                if (d && d->isValid())
                    row.values[fi] = dateText(*d);
                else if (!empty)
                    row.problems.append(QStringLiteral("%1“%2”不是日期").arg(f.caption, cellText(cell)));
                break;
            }
            case TEmpFieldKind::Number: {
                const QString text = cellText(cell);
                bool ok = true;
                // Empty text is 0. Unparsable text, infinities and NaN are problems.
                const double n = text.isEmpty() ? 0.0 : text.toDouble(&ok);
                if (ok && std::isfinite(n))
                    row.values[fi] = n;
                else
                    row.problems.append(QStringLiteral("%1“%2”不是数字").arg(f.caption, text));
                break;
            }
            case TEmpFieldKind::Money: {
                std::optional<TMoney> m;
                // Number cells go through FromVariant and text through Parse. Empty text gives a
                // default amount. An empty optional becomes a problem.
                if (cell.typeId() == QMetaType::Double)
                    m = TMoney::FromVariant(cell);
                else
                    m = cellText(cell).isEmpty() ? TMoney() : TMoney::Parse(cellText(cell));
                if (m)
                    row.values[fi] = m->ToSql();
                else
                    row.problems.append(QStringLiteral("%1“%2”不是金额").arg(f.caption, cellText(cell)));
                break;
            }
            case TEmpFieldKind::Bool:
            case TEmpFieldKind::Sex: {
                const std::optional<bool> b = cellBool(cell, f.kind == TEmpFieldKind::Sex);
                if (b)
                    row.values[fi] = *b;
                else
                    row.problems.append(QStringLiteral("%1“%2”无法识别").arg(f.caption, cellText(cell)));
                break;
            }
            // Text, Department and Code fields store the trimmed cell text; unknown code values
            // are collected below.
            default:
                row.values[fi] = cellText(cell);
                break;
            }
        }

        // Both checks prepend, and the name check runs second, so a row missing both lists the
        // missing name first and the missing code second.
        const QString code = row.values.at(codeField).toString();
        if (code.isEmpty())
            row.problems.prepend(QStringLiteral("缺少员工编号"));
        if (row.values.at(nameField).toString().isEmpty())
            row.problems.prepend(QStringLiteral("缺少姓名"));
        if (!code.isEmpty()) {
            if (storedCodes.contains(code))
                row.problems.append(QStringLiteral("员工编号 %1 在数据库中已存在").arg(code));
            else if (firstLineOfCode.contains(code))
                row.problems.append(QStringLiteral("员工编号 %1 与文件第 %2 行重复").arg(code).arg(firstLineOfCode.value(code)));
            else
                firstLineOfCode.insert(code, row.line);
        }
        const QString sfz = row.values.at(sfzField).toString();
        // The identity number is checked only when present. Format errors come before a wrong
        // check character, and the latter reports the expected one.
        if (!sfz.isEmpty()) {
            const TIdCard card = ParseIdCard(sfz);
            if (card.error != TIdCardError::None)
                row.problems.append(QStringLiteral("身份证号：") + IdCardErrorText(card.error));
            else if (card.hasCheck && !card.checkRight)
                row.problems.append(QStringLiteral("身份证号校验位错误（应为 %1）").arg(card.expectedCheck));
        }
        const QString dept = row.values.at(deptField).toString();
        // An unknown department blocks the row only without createMissing.
        const bool newDept = !dept.isEmpty() && !departments.contains(dept);
        if (newDept && !createMissing)
            row.problems.append(QStringLiteral("部门“%1”不存在").arg(dept));
        // Only rows that will be written bring new departments and code values along.
        if (row.Good()) {
            // Rows with problems add nothing, so the plan never lists a department or code value
            // that no written row uses.
            if (newDept)
                newDepartments.insert(dept);
            for (qsizetype fi = 0; fi < fields.size(); ++fi) {
                if (!codeTableOf.at(fi))
                    continue;
                const QString value = row.values.at(fi).toString();
                if (!value.isEmpty() && !codeTableOf.at(fi)->contains(value))
                    newValues[fields.at(fi).codeTable].insert(value);
            }
        }
        plan.rows.append(std::move(row));
    }
    // Sorted so that the lists appear in a stable order.
    plan.newDepartments = QStringList(newDepartments.cbegin(), newDepartments.cend());
    plan.newDepartments.sort();
    for (auto it = newValues.cbegin(); it != newValues.cend(); ++it) {
        QStringList values(it.value().cbegin(), it.value().cend());
        values.sort();
        plan.newCodeValues.insert(it.key(), values);
    }
    return plan;
}

TEmpImportResult ImportEmployees(TConnection &cnn, const TEmpImportPlan &plan, bool createMissing,
                                 const std::function<bool(int, int)> &progress)
{
    TEmpImportResult result;
    const QList<TEmpImportField> &fields = EmpImportFields();
    QStringList columns;
    QStringList placeholders;
    // Column list and named placeholders come from the same table, e.g. "F_Code" and ":F_Code", so
    // values bind by field order.
    for (const TEmpImportField &f : fields) {
        columns.append(f.column);
        placeholders.append(QLatin1Char(':') + f.column);
    }
    const QString insert = QStringLiteral("insert into Employee(%1) values(%2)")
                               .arg(columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    // Only good rows are written and counted, so done reaches total on the last one.
    const int total = plan.GoodRows();

    TTransaction tr(cnn);
    if (createMissing) {
        // Read again inside the transaction, so departments created since the check are skipped
        // and new codes avoid every stored one.
        const QSet<QString> existing = columnValues(cnn, QStringLiteral("select F_Name from DepartMent"));
        QSet<QString> codes = columnValues(cnn, QStringLiteral("select F_Code from DepartMent"));
        for (const QString &name : plan.newDepartments) {
            if (existing.contains(name))
                continue;
            const QString code = freeDepartmentCode(codes);
            // New departments go in at top level under the fixed parent code, with a code from
            // freeDepartmentCode.
            ExecBound(cnn, QStringLiteral("insert into DepartMent(F_Code,F_Name,F_Parent) values(:code,:name,:parent)"),
                      {{QStringLiteral("code"), code}, {QStringLiteral("name"), name}, {QStringLiteral("parent"), QStringLiteral("000")}});
            RecordAudit(cnn, QStringLiteral("DepartMent"), code, QString::fromUtf8(kAuditInsert),
                        {{QStringLiteral("F_Name"), QVariant(), name}});
            ++result.departments;
        }
        for (auto it = plan.newCodeValues.cbegin(); it != plan.newCodeValues.cend(); ++it) {
            // Each code table is read again so that values added since the check are not inserted
            // twice.
            const QSet<QString> present = columnValues(cnn, QStringLiteral("select F_Name from ") + it.key());
            for (const QString &value : it.value()) {
                if (present.contains(value))
                    continue;
                ExecBound(cnn, QStringLiteral("insert into %1(F_Name) values(:name)").arg(it.key()),
                          {{QStringLiteral("name"), value}});
                RecordAudit(cnn, it.key(), value, QString::fromUtf8(kAuditInsert),
                            {{QStringLiteral("F_Name"), QVariant(), value}});
                ++result.codeValues;
            }
        }
    }
    // Another workstation may have used a code since the rows were checked.
    const QSet<QString> storedCodes = columnValues(cnn, QStringLiteral("select F_Code from Employee"));
    // One insert and one audit insert, prepared once and run for every row.
    TPreparedStatement insertRow(cnn, insert);
    // Prepared once before the loop; each row only rebinds values.
    TAuditWriter audit(cnn);
    QList<int> slotOf;
    slotOf.reserve(fields.size());
    for (const TEmpImportField &f : fields)
        slotOf.append(insertRow.Slot(f.column));
    const int codeField = fieldIndex(QStringLiteral("F_Code"));
    const QString table = QStringLiteral("Employee");
    const QString action = QString::fromUtf8(kAuditInsert);
    TAuditChanges changes;
    changes.reserve(fields.size());
    int done = 0;
    for (const TEmpImportRow &row : plan.rows) {
        if (!row.Good())
            continue;
        const QString code = row.values.at(codeField).toString();
        // storedCodes is not updated in the loop because the check already keeps file codes
        // unique. A clash throws before Commit, so nothing from this import is committed.
        if (storedCodes.contains(code))
            throw TDbError(QStringLiteral("员工编号 %1 已被他人录入，导入没有进行。").arg(code));
        // Cleared per row and reused, so the reserved capacity stays.
        changes.clear();
        for (qsizetype fi = 0; fi < fields.size(); ++fi) {
            const QVariant &v = row.values.at(fi);
            insertRow.Set(slotOf.at(fi), v);
            // The audit row lists the columns the file filled.
            bool unset = false;
            // False bools, zero numbers, empty texts and the empty-date text count as unfilled.
            // They are still inserted but are left out of the audit record.
            switch (v.typeId()) {
            case QMetaType::Bool: unset = !v.toBool(); break;
            case QMetaType::Double: unset = v.toDouble() == 0.0; break;
            case QMetaType::QString: {
                const QString &text = *static_cast<const QString *>(v.constData());
                unset = text.isEmpty() || (fields.at(fi).kind == TEmpFieldKind::Date && text == kNoDate);
                break;
            }
            default:
                unset = v.toString().isEmpty() || (fields.at(fi).kind == TEmpFieldKind::Date && v.toString() == kNoDate);
                break;
            }
            if (!unset)
                changes.append({fields.at(fi).column, QVariant(), v});
        }
        // The row goes in before its audit record, keyed by the employee code.
        insertRow.Exec();
        audit.Record(table, code, action, changes);
        ++done;
        // Progress is asked after each row. A false answer discards the counts, including created
        // departments and code values, and returns before Commit.
        if (progress && !progress(done, total)) {
            result = TEmpImportResult();
            result.cancelled = true;
            return result;   // the transaction rolls back as it goes
        }
    }
    // Commit happens only after every good row is written, so the counts returned match what was
    // stored.
    tr.Commit();
    result.employees = done;
    return result;
}
