/*
 * Saves and deletes operators (OperList) and roles (PartList), with each role's permission codes
 * in PartLimit. Every public function writes inside one TTransaction, records an audit row through
 * RecordAudit and then commits. Passwords arrive already scrambled and are never put in the trail:
 * withoutPassword removes them and, when one changed, adds a masked entry instead. A role's
 * permissions are keyed by its code, replaced as a whole on each save, and audited as a sorted
 * comma-joined list so that reordering alone does not show as a change.
 */
#include "rules/OperatorRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"

namespace {

const QString kOperList = QStringLiteral("OperList");
const QString kPartList = QStringLiteral("PartList");
// Lower-case, as the keys of the row maps read here are spelled.
const QString kPassword = QStringLiteral("f_password");

// The trail never shows a password, scrambled or not: only that it changed.
TAuditChanges withoutPassword(TAuditChanges changes, bool changed, bool inserted)
{
    changes.removeIf([](const TAuditChange &c) { return c.column == kPassword; });
    if (changed)
        changes.append({kPassword, inserted ? QVariant() : QVariant(QStringLiteral("******")),
                        QStringLiteral("****** (已更改)")});
    return changes;
}

// Sorted by permission code so that the list can be compared with the sorted list a save produces.
QStringList roleLimits(TConnection &cnn, const QString &code)
{
    TRecordSet q(&cnn);
    q.SetSQL(QStringLiteral("Select F_LmtCode From PartLimit Where F_PartCode = :PartCode Order By F_LmtCode"));
    q.SetParam(QStringLiteral("PartCode"), code);
    q.Open();
    QStringList codes;
    for (int r = 0; r < q.RecordCount(); ++r)
        codes << q.Value(r, 0).toString();
    return codes;
}


} // namespace

// editedId above 0 updates that row by F_ID and leaves the operator's code untouched; otherwise a
// new row is inserted. Returns the rows ExecBound reports as written.
int SaveOperator(TConnection &cnn, const TOperatorRow &row, int editedId)
{
    TTransaction tr(cnn);
    const TParams params{{QStringLiteral("Code"), row.code},
                         {QStringLiteral("Name"), row.name},
                         {QStringLiteral("PassWord"), row.scrambledPassword},
                         {QStringLiteral("PartCode"), row.partCode},
                         {QStringLiteral("Mem"), row.mem},
                         {QStringLiteral("Flag"), row.flag},
                         {QStringLiteral("ID"), editedId}};
    int affected = 0;
    if (editedId > 0) {
        const QVariantMap before = ReadRow(cnn, kOperList, QStringLiteral("F_ID"), editedId);
        TParams update = params;
        // The update has no :Code placeholder, so Code is removed from the bound parameters.
        update.remove(QStringLiteral("Code"));
        affected = ExecBound(cnn,
                             QStringLiteral("Update OperList Set F_Name = :Name,F_PassWord = :PassWord, F_PartCode = "
                                            ":PartCode,F_Mem = :Mem,F_Flag = :Flag Where F_ID = :ID"),
                             update);
        const QVariantMap after = ReadRow(cnn, kOperList, QStringLiteral("F_ID"), editedId);
        RecordAudit(cnn, kOperList, before.value(QStringLiteral("f_code")).toString(), QString::fromUtf8(kAuditUpdate),
                    withoutPassword(DiffRow(before, after), row.passwordChanged, false));
    } else {
        TParams insert = params;
        // A new row has no :ID placeholder.
        insert.remove(QStringLiteral("ID"));
        affected = ExecBound(cnn,
                             QStringLiteral("Insert Into OperList(F_Code,F_Name,F_PassWord,F_PartCode,F_Mem,F_Flag) "
                                            "Values(:Code,:Name,:PassWord,:PartCode,:Mem,:Flag)"),
                             insert);
        // The new row's F_ID is not known here, so it is read back by code, and f_id is left out
        // of what the trail shows.
        const QVariantMap after = ReadRow(cnn, kOperList, QStringLiteral("F_Code"), row.code);
        QVariantMap shown = after;
        shown.remove(QStringLiteral("f_id"));
        RecordAudit(cnn, kOperList, row.code, QString::fromUtf8(kAuditInsert),
                    withoutPassword(DiffRow({}, shown), !row.scrambledPassword.isEmpty(), true));
    }
    tr.Commit();
    return affected;
}

int SaveRole(TConnection &cnn, const TRoleRow &row, int editedId)
{
    TTransaction tr(cnn);
    // The old permissions are read before anything is rewritten, looked up by the role's code.
    const QStringList limitsBefore = editedId > 0 ? roleLimits(cnn, row.code) : QStringList();
    int affected = 0;
    QVariantMap before;
    if (editedId > 0) {
        before = ReadRow(cnn, kPartList, QStringLiteral("F_ID"), editedId);
        affected = ExecBound(cnn,
                             QStringLiteral("Update PartList Set F_Name = :Name, F_Mem = :Mem,F_Flag = :Flag Where F_ID = :ID"),
                             {{QStringLiteral("Name"), row.name},
                              {QStringLiteral("Mem"), row.mem},
                              {QStringLiteral("Flag"), row.flag},
                              {QStringLiteral("ID"), editedId}});
    } else {
        affected = ExecBound(cnn,
                             QStringLiteral("Insert Into PartList(F_Code,F_Name,F_Mem,F_Flag) Values(:Code,:Name,:Mem,:Flag)"),
                             {{QStringLiteral("Code"), row.code},
                              {QStringLiteral("Name"), row.name},
                              {QStringLiteral("Mem"), row.mem},
                              {QStringLiteral("Flag"), row.flag}});
    }
    // The permissions are keyed by the saved row's code.
    ExecBound(cnn, QStringLiteral("Delete From PartLimit Where F_PartCode = :PartCode"),
              {{QStringLiteral("PartCode"), row.code}});
    for (const QString &limit : row.limitCodes)
        ExecBound(cnn, QStringLiteral("Insert into PartLimit(F_PartCode,F_LmtCode)Values(:PartCode, :LmtCode)"),
                  {{QStringLiteral("PartCode"), row.code}, {QStringLiteral("LmtCode"), limit}});

    QVariantMap after = ReadRow(cnn, kPartList, QStringLiteral("F_Code"), row.code);
    // A new role's F_ID is left out of the trail, as it is for operators.
    if (editedId <= 0)
        after.remove(QStringLiteral("f_id"));
    TAuditChanges changes = DiffRow(before, after);
    QStringList limitsAfter = row.limitCodes;
    // Sorting makes an equal set in another order match: an old list "A,B" and new codes {"B","A"}
    // add no entry.
    limitsAfter.sort();
    if (limitsAfter != limitsBefore)
        changes.append({QStringLiteral("权限"),
                        limitsBefore.isEmpty() ? QVariant() : QVariant(limitsBefore.join(QLatin1Char(','))),
                        limitsAfter.isEmpty() ? QVariant() : QVariant(limitsAfter.join(QLatin1Char(',')))});
    RecordAudit(cnn, kPartList, row.code, QString::fromUtf8(editedId > 0 ? kAuditUpdate : kAuditInsert), changes);
    tr.Commit();
    return affected;
}

// The audit entry carries only the masked marker. No row with that F_ID gives 0 affected and an
// empty code in the trail.
int ChangeOperatorPassword(TConnection &cnn, int operatorId, const QString &scrambledPassword)
{
    TTransaction tr(cnn);
    const QVariantMap before = ReadRow(cnn, kOperList, QStringLiteral("F_ID"), operatorId);
    const int affected = ExecBound(cnn, QStringLiteral("Update OperList Set F_PassWord = :PassWord Where F_ID = :ID"),
                                   {{QStringLiteral("PassWord"), scrambledPassword}, {QStringLiteral("ID"), operatorId}});
    RecordAudit(cnn, kOperList, before.value(QStringLiteral("f_code")).toString(), QString::fromUtf8(kAuditUpdate),
                withoutPassword({}, true, false));
    tr.Commit();
    return affected;
}

int DeleteOperator(TConnection &cnn, const QString &code)
{
    TTransaction tr(cnn);
    QVariantMap before = ReadRow(cnn, kOperList, QStringLiteral("F_Code"), code);
    const int affected = ExecBound(cnn, QStringLiteral("Delete from OperList Where F_Code = :Code"),
                                   {{QStringLiteral("Code"), code}});
    // The audit entry is written only when a row was actually deleted, and the password column is
    // masked there too.
    if (affected > 0) {
        before.remove(QStringLiteral("f_id"));
        RecordAudit(cnn, kOperList, code, QString::fromUtf8(kAuditDelete), withoutPassword(DiffRow(before, {}), false, false));
    }
    tr.Commit();
    return affected;
}

// The permission rows are deleted even when no role row exists. The audit entry is written when
// either existed and lists the permissions that were removed.
int DeleteRole(TConnection &cnn, const QString &code)
{
    TTransaction tr(cnn);
    QVariantMap before = ReadRow(cnn, kPartList, QStringLiteral("F_Code"), code);
    const QStringList limits = roleLimits(cnn, code);
    const int affected = ExecBound(cnn, QStringLiteral("Delete from PartList Where F_Code = :Code"),
                                   {{QStringLiteral("Code"), code}});
    ExecBound(cnn, QStringLiteral("Delete From PartLimit where F_PartCode = :Code"), {{QStringLiteral("Code"), code}});
    if (affected > 0 || !limits.isEmpty()) {
        before.remove(QStringLiteral("f_id"));
        TAuditChanges changes = DiffRow(before, {});
        if (!limits.isEmpty())
            changes.append({QStringLiteral("权限"), limits.join(QLatin1Char(',')), QVariant()});
        RecordAudit(cnn, kPartList, code, QString::fromUtf8(kAuditDelete), changes);
    }
    tr.Commit();
    return affected;
}

int RoleWithName(TConnection &cnn, const QString &name, int exceptId)
{
    // Yields the lowest F_ID of another role carrying this name, going by the Order By.
    return ScalarBound(cnn, QStringLiteral("Select F_ID from PartList Where F_Name = :Name And F_ID <> :ID Order By F_ID"),
                       {{QStringLiteral("Name"), name}, {QStringLiteral("ID"), exceptId}})
        .toInt();
}

// Counts operators whose F_PartCode is this role's code.
int OperatorsHoldingRole(TConnection &cnn, const QString &code)
{
    return ScalarBound(cnn, QStringLiteral("Select Count(*) from OperList Where F_PartCode = :Code"),
                       {{QStringLiteral("Code"), code}})
        .toInt();
}
