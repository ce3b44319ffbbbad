/*
 * Writes one row of a daily record table for its form. writeRow locks the table, checks a guarded
 * change, swaps a taken number for nextCode() on a new row, runs the caller's statement, finds the
 * row's F_ID and records a trail entry from the row before and after. SaveRecordRow runs writeRow
 * in its own transaction. SaveTransfer runs it in a transaction too and, in that same transaction,
 * copies the transfer's department, position and pay to the employee when the saved record is that
 * person's newest transfer.
 */
#include "rules/RecordRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"

namespace {

TRecordSaveResult writeRow(TConnection &cnn, const TRecordSave &save, int *affected)
{
    TRecordSaveResult result;
    result.code = save.code.trimmed();
    // No other workstation draws or writes a number of this table until the save ends.
    LockTableForWrite(cnn, save.table);
    // The guard runs under the table lock and before the row is read, so the diff starts from the
    // row as it stands when locked.
    if (save.id > 0)
        GuardRow(cnn, save.guard, save.table, QStringLiteral("F_ID"), save.id, QStringLiteral("F_Code"));
    const QVariantMap before = save.id > 0 ? ReadRow(cnn, save.table, QStringLiteral("F_ID"), save.id) : QVariantMap();
    TParams params = save.params;
    if (save.id > 0) {
        params.insert(QStringLiteral("ID"), save.id);
    } else {
        const QString taken = QStringLiteral("select count(*) from %1 where F_Code = :Code").arg(save.table);
        // The taken check runs only when nextCode is set; without it the given number is kept even
        // if another row uses it.
        if (save.nextCode && ScalarBound(cnn, taken, {{QStringLiteral("Code"), result.code}}).toInt() > 0)
            result.code = save.nextCode();
        // The lower-case name serves the ":code" placeholder of the caller's insert statement.
        params.insert(QStringLiteral("code"), result.code);
    }
    *affected += ExecBound(cnn, save.sql, params);
    // A new row's F_ID is the largest one under its number; the table lock keeps other
    // workstations from adding a row with that number meanwhile.
    const int id = save.id > 0 ? save.id
                               : ScalarBound(cnn, QStringLiteral("select max(F_ID) from %1 where F_Code = :Code").arg(save.table),
                                             {{QStringLiteral("Code"), result.code}})
                                     .toInt();
    const QVariantMap after = ReadRow(cnn, save.table, QStringLiteral("F_ID"), id);
    // The trail key is the stored number of the written row, so a replaced number appears there
    // rather than save.code.
    RecordAudit(cnn, save.table, after.value(QStringLiteral("f_code")).toString(),
                QString::fromUtf8(save.id > 0 ? kAuditUpdate : kAuditInsert), DiffRow(before, after));
    result.id = id;
    return result;
}

} // namespace

TRecordSaveResult SaveRecordRow(TConnection &cnn, const TRecordSave &save)
{
    int affected = 0;
    TTransaction tr(cnn);
    const TRecordSaveResult result = writeRow(cnn, save, &affected);
    tr.Commit();
    return result;
}

TTransferResult SaveTransfer(TConnection &cnn, const TTransferSave &save)
{
    TTransferResult result;
    TTransaction tr(cnn);
    const TRecordSaveResult row = writeRow(cnn, save.record, &result.affected);
    result.id = row.id;
    result.code = row.code;
    if (save.employeeId > 0) {
        const QVariantMap before = ReadRow(cnn, QStringLiteral("Employee"), QStringLiteral("F_ID"), save.employeeId);
        // The employee is matched to transfers by name: F_Dsr in DdRec holds the name read from
        // the Employee row.
        const QString name = before.value(QStringLiteral("f_name")).toString();
        TRecordSet latest(&cnn);
        latest.SetSQL(QStringLiteral("select F_ID from DdRec where F_Dsr = :Name order by F_DdDate desc, F_Code desc, F_ID desc"));
        latest.SetParam(QStringLiteral("Name"), name);
        latest.Open();
        // Moves the employee only when the row exists and the newest transfer for that name
        // (latest F_DdDate, then F_Code, then F_ID) is the row just saved; saving an older
        // transfer leaves the employee as is.
        if (!before.isEmpty() && !latest.IsEmpty() && latest.Value(0, 0).toInt() == result.id) {
            const int n = ExecBound(cnn, QStringLiteral("update Employee set F_Bm = :Bm, F_Zw = :Zw, F_JbGz = :Pay where F_ID = :ID"),
                                    {{QStringLiteral("Bm"), save.dept}, {QStringLiteral("Zw"), save.zw},
                                     {QStringLiteral("Pay"), save.pay}, {QStringLiteral("ID"), save.employeeId}});
            const QVariantMap after = ReadRow(cnn, QStringLiteral("Employee"), QStringLiteral("F_ID"), save.employeeId);
            RecordAudit(cnn, QStringLiteral("Employee"), after.value(QStringLiteral("f_code")).toString(),
                        QString::fromUtf8(kAuditUpdate), DiffRow(before, after));
            result.affected += n;
            // employeeMoved is true only when the update touched a row.
            result.employeeMoved = n > 0;
        }
    }
    tr.Commit();
    return result;
}
