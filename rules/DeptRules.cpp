/*
 * Saves and deletes departments and keeps the places that store a department's code or name in
 * step. SaveDepartment locks DepartMent, checks the guard and code uniqueness, then inserts or
 * updates. When an update changes the code, the children's F_Parent follows. When it changes the
 * name and no remaining department has the old one, every column in kDeptColumns follows, each row
 * through carry with its own audit record. DeleteDepartment refuses while child departments or
 * employees depend on the department, and each call runs in one transaction.
 */
#include "rules/DeptRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"

namespace {

// Columns that hold a department's name.
struct TDeptColumn
{
    const char *table;
    const char *column;
};
// Each pair is a table and a column that stores a department by its name; DdRec appears twice, for
// the old and the new department.
const TDeptColumn kDeptColumns[] = {
    {"Employee", "F_Bm"},       {"AWardRec", "F_department"}, {"Holiday", "F_department"},
    {"PxRec", "F_department"},  {"KhRec", "F_department"},    {"DdRec", "F_OldDept"},
    {"DdRec", "F_Dept"},        {"Compact", "F_Dept"},        {"SalaryD", "F_Bm"},
};

// Sets column := newValue in every row of the table where it equals oldValue, one row at a
// time so that each change is in the trail; returns the rows changed.
int carry(TConnection &cnn, const QString &table, const QString &column, const QString &keyColumn,
          const QString &oldValue, const QString &newValue)
{
    TRecordSet q(&cnn);
    // The second selected column is the audit key; the row's F_ID stands in when it is empty.
    q.SetSQL(QStringLiteral("select F_ID, %1 from %2 where %3 = :Old").arg(keyColumn, table, column));
    q.SetParam(QStringLiteral("Old"), oldValue);
    q.Open();
    int changed = 0;
    for (int r = 0; r < q.RecordCount(); ++r) {
        changed += ExecBound(cnn, QStringLiteral("update %1 set %2 = :New where F_ID = :ID").arg(table, column),
                             {{QStringLiteral("New"), newValue}, {QStringLiteral("ID"), q.Value(r, 0)}});
        const QString key = q.Value(r, 1).toString();
        RecordAudit(cnn, table, key.isEmpty() ? q.Value(r, 0).toString() : key, QString::fromUtf8(kAuditUpdate),
                    {{column, oldValue, newValue}});
    }
    return changed;
}

} // namespace

TDeptSaveResult SaveDepartment(TConnection &cnn, const TDepartment &dept)
{
    TDeptSaveResult result;
    TTransaction tr(cnn);
    // The code is checked while no other workstation can write a department.
    LockTableForWrite(cnn, QStringLiteral("DepartMent"));
    // Only an existing department is guarded; with id 0 the count below covers every department.
    if (dept.id != 0)
        GuardRow(cnn, dept.guard, QStringLiteral("DepartMent"), QStringLiteral("F_ID"), dept.id, QStringLiteral("F_Code"));
    const int other = ScalarBound(cnn, QStringLiteral("select count(*) from DepartMent where F_Code = :Code and F_ID <> :ID"),
                                  {{QStringLiteral("Code"), dept.code}, {QStringLiteral("ID"), dept.id}})
                          .toInt();
    // A duplicate code returns before any write, with duplicateCode set.
    if (other > 0) {
        result.duplicateCode = true;
        return result;
    }
    const TParams values = {{QStringLiteral("Code"), dept.code},       {QStringLiteral("Name"), dept.name},
                            {QStringLiteral("Phone"), dept.phone},     {QStringLiteral("Dutyer"), dept.dutyer},
                            {QStringLiteral("Address"), dept.address}, {QStringLiteral("Mem"), dept.mem}};
    if (dept.id == 0) {
        TParams params = values;
        // F_Parent is written only on insert; the update below leaves it as it is.
        params.insert(QStringLiteral("Parent"), dept.parent);
        result.affected = ExecBound(cnn,
                                    QStringLiteral("Insert into DepartMent(F_Code,F_Name,F_Phone,F_Dutyer, F_Parent,F_Address,F_Mem) "
                                                   "Values(:Code,:Name,:Phone,:Dutyer, :Parent,:Address,:Mem) "),
                                    params);
        // The new row is taken as the highest F_ID with this code, which the lock and the
        // uniqueness check leave as the one just inserted.
        result.id = ScalarBound(cnn, QStringLiteral("select max(F_ID) from DepartMent where F_Code = :Code"),
                                {{QStringLiteral("Code"), dept.code}})
                        .toInt();
        RecordAudit(cnn, QStringLiteral("DepartMent"), dept.code, QString::fromUtf8(kAuditInsert),
                    DiffRow({}, ReadRow(cnn, QStringLiteral("DepartMent"), QStringLiteral("F_ID"), result.id)));
        tr.Commit();
        return result;
    }
    result.id = dept.id;
    // The row is read before and after the update, so the audit lists only the columns that
    // changed.
    const QVariantMap before = ReadRow(cnn, QStringLiteral("DepartMent"), QStringLiteral("F_ID"), dept.id);
    TParams params = values;
    params.insert(QStringLiteral("ID"), dept.id);
    result.affected = ExecBound(cnn,
                                QStringLiteral("Update DepartMent Set F_Code = :code,F_Name = :Name,F_Phone = :Phone,F_Dutyer = :Dutyer,"
                                               "F_Address = :Address,F_Mem = :Mem Where F_ID = :ID "),
                                params);
    const QVariantMap after = ReadRow(cnn, QStringLiteral("DepartMent"), QStringLiteral("F_ID"), dept.id);
    RecordAudit(cnn, QStringLiteral("DepartMent"), dept.code, QString::fromUtf8(kAuditUpdate), DiffRow(before, after));
    const QString oldCode = before.value(QStringLiteral("f_code")).toString().trimmed();
    const QString oldName = before.value(QStringLiteral("f_name")).toString();
    // The old code is compared trimmed, and a blank one carries nothing. For D01 renamed to D02,
    // children with F_Parent D01 get D02 and count in children and affected.
    if (!oldCode.isEmpty() && oldCode != dept.code) {
        result.children = carry(cnn, QStringLiteral("DepartMent"), QStringLiteral("F_Parent"), QStringLiteral("F_Code"),
                                oldCode, dept.code);
        result.affected += result.children;
    }
    if (!oldName.isEmpty() && oldName != dept.name) {
        // The count runs after the update, so the renamed row no longer matches; if another
        // department still has the old name, the stored names stay as they are.
        const int namesake = ScalarBound(cnn, QStringLiteral("select count(*) from DepartMent where F_Name = :Name"),
                                         {{QStringLiteral("Name"), oldName}})
                                 .toInt();
        if (namesake == 0) {
            for (const TDeptColumn &c : kDeptColumns) {
                const QString table = QLatin1String(c.table);
                // Compact rows are audited under their contract number, the other tables under
                // F_Code.
                const int n = carry(cnn, table, QLatin1String(c.column),
                                    table == QLatin1String("Compact") ? QStringLiteral("F_CompactCode") : QStringLiteral("F_Code"),
                                    oldName, dept.name);
                (table == QLatin1String("Employee") ? result.employees : result.records) += n;
                result.affected += n;
            }
        }
    }
    tr.Commit();
    return result;
}

TDeptDeleteResult DeleteDepartment(TConnection &cnn, int id)
{
    TDeptDeleteResult result;
    TTransaction tr(cnn);
    const QVariantMap row = ReadRow(cnn, QStringLiteral("DepartMent"), QStringLiteral("F_ID"), id);
    if (row.isEmpty()) {
        tr.Commit();
        return result;
    }
    const QString code = row.value(QStringLiteral("f_code")).toString().trimmed();
    const QString name = row.value(QStringLiteral("f_name")).toString();
    // Children are found by the trimmed code in F_Parent.
    result.children = ScalarBound(cnn, QStringLiteral("select count(*) from DepartMent where F_Parent = :Code"),
                                  {{QStringLiteral("Code"), code}})
                          .toInt();
    // Employees name their department; another department of the same name may be theirs.
    const int namesake = ScalarBound(cnn, QStringLiteral("select count(*) from DepartMent where F_Name = :Name and F_ID <> :ID"),
                                     {{QStringLiteral("Name"), name}, {QStringLiteral("ID"), id}})
                             .toInt();
    // When another department has the name, employees stays 0 and the employees do not block the
    // delete.
    if (namesake == 0)
        result.employees = ScalarBound(cnn, QStringLiteral("select count(*) from Employee where F_Bm = :Name"),
                                       {{QStringLiteral("Name"), name}})
                               .toInt();
    // A refused delete returns without writing or committing; the counts tell the caller why.
    if (result.children > 0 || result.employees > 0)
        return result;
    ExecBound(cnn, QStringLiteral("delete from DepartMent where F_ID = :ID"), {{QStringLiteral("ID"), id}});
    // Diffing the read row against an empty map records each column's old value.
    RecordAudit(cnn, QStringLiteral("DepartMent"), code, QString::fromUtf8(kAuditDelete), DiffRow(row, {}));
    tr.Commit();
    result.deleted = true;
    return result;
}
