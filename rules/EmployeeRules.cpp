/*
 * Keeps an employee's records in step with his name, since the record tables point to a person
 * only by the name held in the columns PersonColumns lists. rowsNaming finds the rows naming a
 * person in one table, and for participant lists it uses ReplaceParticipant to confirm a
 * whole-name match; RecordsNaming, DeleteEmployee and RenamePersonRecords all go through it.
 * DeleteEmployee and SaveEmployee each open one TTransaction, do every write and RecordAudit call
 * inside it, and commit last, while RenamePersonRecords writes inside its caller's transaction.
 * Each changed row is written to the audit trail with its old and new values.
 */
#include "rules/EmployeeRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/RecordSet.h"

#include <QRegularExpression>

namespace {

// Turns a UTF-8 literal, such as a caption in PersonColumns, into a QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The rows of a table whose column names the person (for a participant list: contains it).
struct TNamedRow
{
    QVariant id;
    QString code;
    QString value;
};

// Returns the rows of pc.table whose pc.column holds name, as id, code and column value (result
// columns 0, 1 and 2). A plain column is compared for equality. For a list column the LIKE only
// narrows the candidates, and ReplaceParticipant then drops rows where name is merely part of a
// longer name: searching "Li" matches "Li Ming,Wang" in SQL, but the trimmed parts "Li Ming" and
// "Wang" both differ from "Li", so the row is skipped.
QList<TNamedRow> rowsNaming(TConnection &cnn, const TPersonColumn &pc, const QString &name)
{
    TRecordSet q(&cnn);
    // Compact keeps its code in F_CompactCode; every other table listed uses F_Code.
    const QString codeColumn = QLatin1String(pc.table) == QLatin1String("Compact") ? QStringLiteral("F_CompactCode")
                                                                                   : QStringLiteral("F_Code");
    if (pc.list) {
        q.SetSQL(QStringLiteral("select F_ID, %1, %2 from %3 where %2 like :Name escape '\\'")
                     .arg(codeColumn, QLatin1String(pc.column), QLatin1String(pc.table)));
        // The backslash is escaped first, then % and _, so a name such as "50%" becomes the
        // literal pattern "50\%" rather than a wildcard; escaping the backslash afterwards would
        // double the backslashes just added.
        QString pattern = name;
        pattern.replace(QLatin1String("\\"), QLatin1String("\\\\"))
            .replace(QLatin1String("%"), QLatin1String("\\%"))
            .replace(QLatin1String("_"), QLatin1String("\\_"));
        q.SetParam(QStringLiteral("Name"), QStringLiteral("%") + pattern + QStringLiteral("%"));
    } else {
        q.SetSQL(QStringLiteral("select F_ID, %1, %2 from %3 where %2 = :Name")
                     .arg(codeColumn, QLatin1String(pc.column), QLatin1String(pc.table)));
        q.SetParam(QStringLiteral("Name"), name);
    }
    q.Open();
    QList<TNamedRow> rows;
    for (int r = 0; r < q.RecordCount(); ++r) {
        const QString value = q.Value(r, 2).toString();
        if (pc.list) {
            bool found = false;
            ReplaceParticipant(value, name, QString(), &found);
            if (!found)
                continue;
        }
        rows.append({q.Value(r, 0), q.Value(r, 1).toString(), value});
    }
    return rows;
}

// The audit key is the row's code, or its F_ID when the code is empty.
QString auditKey(const TNamedRow &row)
{
    return row.code.isEmpty() ? row.id.toString() : row.code;
}

} // namespace

// Each entry gives the table, the column holding the name, the caption used in messages and
// whether the column is a participant list; of these tables only PxRec is a list.
const QList<TPersonColumn> &PersonColumns()
{
    static const QList<TPersonColumn> columns = {
        {"AWardRec", "F_Dsr", "奖惩记录", false},
        {"Holiday", "F_Dsr", "请假记录", false},
        {"PxRec", "F_Dsr", "培训记录", true},
        {"KhRec", "F_Dsr", "考核记录", false},
        {"DdRec", "F_Dsr", "调动记录", false},
        {"SalaryD", "F_EmpCode", "工资明细", false},
        {"Compact", "F_Dsr", "劳动合同", false},
    };
    return columns;
}

// Tables with no rows are skipped. Each remaining table becomes its caption followed by the count
// and the unit suffix, and the pieces are joined with the enumeration comma.
QString DescribeCounts(const TRecordCounts &counts)
{
    QStringList parts;
    for (const TRecordCount &c : counts)
        if (c.rows > 0)
            parts << QStringLiteral("%1%2条").arg(c.caption).arg(c.rows);
    return parts.join(QStringLiteral("、"));
}

// Splits at every ASCII or full-width comma and keeps each separator so it can be written back.
// For list "A，B,C", name "B" and an empty replacement, the parts are "A", "B", "C" and the
// separators "，" and ",". "B" is dropped, and "C" is joined with its own preceding separator ",",
// giving "A,C". *found becomes true whenever a part matches, whether it is removed or renamed.
QString ReplaceParticipant(const QString &list, const QString &name, const QString &replacement, bool *found)
{
    static const QRegularExpression sep(QStringLiteral("([,，])"));
    QStringList names;
    QStringList separators;
    qsizetype start = 0;
    QRegularExpressionMatchIterator it = sep.globalMatch(list);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        names << list.mid(start, m.capturedStart() - start);
        separators << m.captured(1);
        start = m.capturedEnd();
    }
    // The text after the last separator is the last part, so an empty list still yields one empty
    // part.
    names << list.mid(start);
    *found = false;
    const QString wanted = name.trimmed();
    QString out;
    bool first = true;
    for (int i = 0; i < names.size(); ++i) {
        QString part = names.at(i);
        if (part.trimmed() == wanted) {
            *found = true;
            if (replacement.isEmpty())
                continue;
            // Keep the blanks around the name.
            const qsizetype at = part.indexOf(wanted);
            // indexOf finds the trimmed name inside the untrimmed part, so renaming " B " to "D"
            // gives " D ".
            part.replace(at, wanted.size(), replacement);
        }
        // The first part kept gets no separator, even when earlier parts were removed; every later
        // part gets the separator that preceded it in the input.
        if (!first)
            out += separators.value(i - 1, QStringLiteral(","));
        out += part;
        first = false;
    }
    return out;
}

// Counts Employee rows named exactly name. The one whose F_ID is exceptId is left out, so with the
// default 0 only a row with F_ID 0 would be left out.
int EmployeesNamed(TConnection &cnn, const QString &name, int exceptId)
{
    return ScalarBound(cnn, QStringLiteral("select count(*) from Employee where F_Name = :Name and F_ID <> :ID"),
                       {{QStringLiteral("Name"), name}, {QStringLiteral("ID"), exceptId}})
        .toInt();
}

// Uses the same matching as DeleteEmployee, so these counts agree with the rows a deletion of an
// employee with this name would touch.
TRecordCounts RecordsNaming(TConnection &cnn, const QString &name)
{
    TRecordCounts counts;
    for (const TPersonColumn &pc : PersonColumns()) {
        const int n = int(rowsNaming(cnn, pc, name).size());
        if (n > 0)
            counts.append({QLatin1String(pc.table), u(pc.caption), n});
    }
    return counts;
}

// A missing row commits nothing and returns all zeros. The shared-name check runs before the
// delete and leaves out this employee's own row. When the name is shared, the records are only
// counted. Otherwise each matching record is either trimmed of his name, when it is a list with
// other participants left, or deleted.
TEmployeeDelete DeleteEmployee(TConnection &cnn, int id)
{
    TEmployeeDelete result;
    TTransaction tr(cnn);
    const QVariantMap row = ReadRow(cnn, QStringLiteral("Employee"), QStringLiteral("F_ID"), id);
    if (row.isEmpty()) {
        tr.Commit();
        return result;
    }
    const QString name = row.value(QStringLiteral("f_name")).toString();
    const QString code = row.value(QStringLiteral("f_code")).toString();
    // A blank name is never counted as shared.
    result.nameShared = !name.trimmed().isEmpty() && EmployeesNamed(cnn, name, id) > 0;
    result.employees = ExecBound(cnn, QStringLiteral("delete from Employee where F_ID = :ID"), {{QStringLiteral("ID"), id}});
    RecordAudit(cnn, QStringLiteral("Employee"), code, QString::fromUtf8(kAuditDelete),
                DiffRow(row, QVariantMap()));
    result.affected = result.employees;
    if (result.nameShared) {
        result.records = RecordsNaming(cnn, name);
        tr.Commit();
        return result;
    }
    for (const TPersonColumn &pc : PersonColumns()) {
        const QList<TNamedRow> rows = rowsNaming(cnn, pc, name);
        for (const TNamedRow &r : rows) {
            bool found = false;
            const QString rest = pc.list ? ReplaceParticipant(r.value, name, QString(), &found) : QString();
            // When removing him leaves only blanks, he was the sole participant, and the row is
            // deleted like a plain record.
            if (pc.list && !rest.trimmed().isEmpty()) {
                // A training of several participants stays for the others.
                result.affected += ExecBound(cnn, QStringLiteral("update %1 set %2 = :Dsr where F_ID = :ID")
                                                      .arg(QLatin1String(pc.table), QLatin1String(pc.column)),
                                             {{QStringLiteral("Dsr"), rest}, {QStringLiteral("ID"), r.id}});
                RecordAudit(cnn, QLatin1String(pc.table), auditKey(r), QString::fromUtf8(kAuditUpdate),
                            {{QLatin1String(pc.column), r.value, rest}});
                continue;
            }
            result.affected += ExecBound(cnn, QStringLiteral("delete from %1 where F_ID = :ID").arg(QLatin1String(pc.table)),
                                         {{QStringLiteral("ID"), r.id}});
            RecordAudit(cnn, QLatin1String(pc.table), auditKey(r), QString::fromUtf8(kAuditDelete),
                        {{QLatin1String(pc.column), r.value, QVariant()}});
        }
        // The count covers both the rows updated and the rows deleted in this table.
        if (!rows.isEmpty())
            result.records.append({QLatin1String(pc.table), u(pc.caption), int(rows.size())});
    }
    tr.Commit();
    return result;
}

// Does nothing when the name is unchanged or the old name is blank. A plain column is overwritten
// with newName, while in a list column only the matching participant is replaced. The return value
// sums the counts ExecBound reports.
int RenamePersonRecords(TConnection &cnn, const QString &oldName, const QString &newName)
{
    int changed = 0;
    if (oldName == newName || oldName.trimmed().isEmpty())
        return 0;
    for (const TPersonColumn &pc : PersonColumns()) {
        for (const TNamedRow &r : rowsNaming(cnn, pc, oldName)) {
            bool found = false;
            const QString value = pc.list ? ReplaceParticipant(r.value, oldName, newName, &found) : newName;
            changed += ExecBound(cnn, QStringLiteral("update %1 set %2 = :Name where F_ID = :ID")
                                          .arg(QLatin1String(pc.table), QLatin1String(pc.column)),
                                 {{QStringLiteral("Name"), value}, {QStringLiteral("ID"), r.id}});
            RecordAudit(cnn, QLatin1String(pc.table), auditKey(r), QString::fromUtf8(kAuditUpdate),
                        {{QLatin1String(pc.column), r.value, value}});
        }
    }
    return changed;
}

TEmployeeSaveResult SaveEmployee(TConnection &cnn, const TEmployeeSave &save)
{
    TEmployeeSaveResult result;
    QString code;
    // The last key equal to "code" in any letter case wins. Without such a key the code stays
    // empty, and the duplicate check then looks for other employees with an empty F_Code.
    for (auto it = save.params.constBegin(); it != save.params.constEnd(); ++it)
        if (it.key().compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
            code = it.value().toString().trimmed();
    TParams params = save.params;
    TTransaction tr(cnn);
    // The number is checked while no other workstation can write an employee.
    LockTableForWrite(cnn, QStringLiteral("Employee"));
    if (save.id > 0)
        GuardRow(cnn, save.guard, QStringLiteral("Employee"), QStringLiteral("F_ID"), save.id, QStringLiteral("F_Code"));
    // For an insert save.id is 0, so the check covers every row whose F_ID is not 0.
    const int other = ScalarBound(cnn, QStringLiteral("select count(*) from Employee where F_Code = :Code and F_ID <> :ID"),
                                  {{QStringLiteral("Code"), code}, {QStringLiteral("ID"), save.id}})
                          .toInt();
    if (other > 0) {
        result.duplicateCode = true;
        return result;   // rolled back: nothing was written
    }
    // The row is read before the write so that DiffRow can show the old values; an insert is
    // compared against an empty map.
    const QVariantMap before = save.id > 0 ? ReadRow(cnn, QStringLiteral("Employee"), QStringLiteral("F_ID"), save.id)
                                           : QVariantMap();
    if (save.id > 0)
        params.insert(QStringLiteral("ID"), save.id);
    result.affected = ExecBound(cnn, save.sql, params);
    if (save.id > 0) {
        result.id = save.id;
    } else {
        // The check above found no other employee with this code while the table was locked, so
        // the highest F_ID carrying it is the row just inserted.
        result.id = ScalarBound(cnn, QStringLiteral("select max(F_ID) from Employee where F_Code = :Code"),
                                {{QStringLiteral("Code"), code}})
                        .toInt();
    }
    const QVariantMap after = ReadRow(cnn, QStringLiteral("Employee"), QStringLiteral("F_ID"), result.id);
    RecordAudit(cnn, QStringLiteral("Employee"), code,
                QString::fromUtf8(save.id > 0 ? kAuditUpdate : kAuditInsert), DiffRow(before, after));
    // The stored names from before and after the write are compared, so the records follow the
    // name as it actually landed in the table.
    if (save.id > 0 && save.carryRecords) {
        const QString oldName = before.value(QStringLiteral("f_name")).toString();
        const QString newName = after.value(QStringLiteral("f_name")).toString();
        if (oldName != newName) {
            result.carried = RenamePersonRecords(cnn, oldName, newName);
            result.affected += result.carried;
        }
    }
    // beforeCommit sees all the writes; if it throws, Commit is never reached.
    if (save.beforeCommit)
        save.beforeCommit();
    tr.Commit();
    return result;
}
