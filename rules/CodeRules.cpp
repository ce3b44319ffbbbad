/*
 * Renames and deletes entries of a code table whose names are copied into another table.
 * RenameCode checks the guard and updates F_Name. In the same transaction it carries the new name
 * into each usedIn row that held the old one, auditing every change. DeleteCode counts the rows
 * using the name and deletes only when there are none. Both read the current name by F_ID and
 * treat a missing row as nothing to do.
 */
#include "rules/CodeRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"

namespace {

QString nameOf(TConnection &cnn, const TCodeUse &use, int id, bool *exists)
{
    // ReadRow gives an empty map when no row has this F_ID, which is how absence is found; its
    // keys are lowercase.
    const QVariantMap row = ReadRow(cnn, use.table, QStringLiteral("F_ID"), id);
    *exists = !row.isEmpty();
    return row.value(QStringLiteral("f_name")).toString();
}

} // namespace

TCodeRenameResult RenameCode(TConnection &cnn, const TCodeUse &use, int id, const QString &name, const TRowGuard &guard)
{
    TCodeRenameResult result;
    const QString newName = name.trimmed();
    TTransaction tr(cnn);
    // The guard is checked inside the transaction, before the current name is read.
    GuardRow(cnn, guard, use.table, QStringLiteral("F_ID"), id);
    bool exists = false;
    const QString oldName = nameOf(cnn, use, id, &exists);
    // The stored name is compared untrimmed with the trimmed new one, so "Sales " renamed to
    // "Sales" counts as a change; otherwise it commits with changed false.
    if (!exists || oldName == newName) {
        tr.Commit();
        return result;
    }
    ExecBound(cnn, QStringLiteral("update %1 set F_Name = :Name where F_ID = :ID").arg(use.table),
              {{QStringLiteral("Name"), newName}, {QStringLiteral("ID"), id}});
    RecordAudit(cnn, use.table, QString::number(id), QString::fromUtf8(kAuditUpdate), {{QStringLiteral("F_Name"), oldName, newName}});
    result.changed = true;
    // A blank name was never a code anybody could have chosen.
    if (!oldName.trimmed().isEmpty()) {
        TRecordSet q(&cnn);
        q.SetSQL(QStringLiteral("select F_ID from %1 where %2 = :Old").arg(use.usedIn, use.usedColumn));
        q.SetParam(QStringLiteral("Old"), oldName);
        q.Open();
        // Each using row is updated by its F_ID and audited on its own; carried sums the rows the
        // updates report.
        for (int r = 0; r < q.RecordCount(); ++r) {
            result.carried += ExecBound(cnn, QStringLiteral("update %1 set %2 = :New where F_ID = :ID").arg(use.usedIn, use.usedColumn),
                                        {{QStringLiteral("New"), newName}, {QStringLiteral("ID"), q.Value(r, 0)}});
            RecordAudit(cnn, use.usedIn, q.Value(r, 0).toString(), QString::fromUtf8(kAuditUpdate),
                        {{use.usedColumn, oldName, newName}});
        }
    }
    tr.Commit();
    return result;
}

TCodeDeleteResult DeleteCode(TConnection &cnn, const TCodeUse &use, int id)
{
    TCodeDeleteResult result;
    TTransaction tr(cnn);
    bool exists = false;
    const QString name = nameOf(cnn, use, id, &exists);
    if (!exists) {
        tr.Commit();
        return result;
    }
    result.used = ScalarBound(cnn, QStringLiteral("select count(*) from %1 where %2 = :Name").arg(use.usedIn, use.usedColumn),
                              {{QStringLiteral("Name"), name}})
                      .toInt();
    // A used name returns before anything is written or committed, with the count in used.
    if (result.used > 0)
        return result;
    ExecBound(cnn, QStringLiteral("delete from %1 where F_ID = :ID").arg(use.table), {{QStringLiteral("ID"), id}});
    RecordAudit(cnn, use.table, QString::number(id), QString::fromUtf8(kAuditDelete), {{QStringLiteral("F_Name"), name, QVariant()}});
    tr.Commit();
    result.deleted = true;
    return result;
}
