/*
 * Saves and deletes labour contracts in the Compact table. SaveContract locks the table and checks
 * the guard on a change. It refuses a number another contract already has, both trimmed. Otherwise
 * it inserts or updates through the fixed statements with parameters from paramsOf and audits the
 * difference between the row before and after. DeleteContract reads the row first, so the audit
 * keeps the deleted values.
 */
#include "rules/ContractRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/Statement.h"

namespace {

const QString kTable = QStringLiteral("Compact");

const QString kInsert = QStringLiteral(
    "Insert into compact(f_Compactcode,f_Dept,f_compactType,F_Date, f_begDate,f_endDate,f_dsr,f_fzr,f_EffectDate,"
    "F_TryOutDate,f_NomalPay, F_TryOutPay,f_Flag,F_Mem) Values(:CompactCode,:Dept,:CompactType,:Date, :begDate,"
    ":EndDate,:dsr,:fzr,:EffectDate,:TryOutDate,:NomalPay, :TryOutPay,:flag,:mem) ");

const QString kUpdate = QStringLiteral(
    "Update Compact Set F_CompactCode = :CompactCode,f_Dept = :Dept, f_CompactType = :CompactType,F_Date = :Date,"
    "f_BegDate = :BegDate,F_EndDate = :EndDate, F_dsr = :dsr,f_fzr = :fzr,F_EffectDate = :EffectDate,"
    "F_TryOutDate = :TryOutDate, F_NomalPay = :NomalPay,F_TryOutPay = :TryOutPay,F_Flag = :Flag, F_Mem = :Mem "
    "Where f_ID = :ID ");

TParams paramsOf(const TContractValues &v, const QString &code)
{
    // The code passed in is already trimmed; party and person in charge are trimmed here, the
    // other texts go as given, and pay amounts go through ToSql.
    return {{QStringLiteral("CompactCode"), code},
            {QStringLiteral("Dept"), v.dept},
            {QStringLiteral("CompactType"), v.type},
            {QStringLiteral("Date"), v.date},
            {QStringLiteral("BegDate"), v.begDate},
            {QStringLiteral("EndDate"), v.endDate},
            {QStringLiteral("dsr"), v.party.trimmed()},
            {QStringLiteral("fzr"), v.inCharge.trimmed()},
            {QStringLiteral("EffectDate"), v.effectYears},
            {QStringLiteral("TryOutDate"), v.tryOutMonths},
            {QStringLiteral("NomalPay"), v.nomalPay.ToSql()},
            {QStringLiteral("TryOutPay"), v.tryOutPay.ToSql()},
            {QStringLiteral("Flag"), v.flag},
            {QStringLiteral("Mem"), v.mem}};
}

} // namespace

TContractSave SaveContract(TConnection &cnn, const TContractValues &values, qint64 id, const TRowGuard &guard)
{
    const QString code = values.code.trimmed();
    TContractSave result;
    TTransaction tr(cnn);
    LockTableForWrite(cnn, kTable);
    // An add, id 0, has no stored row to guard.
    if (id != 0)
        GuardRow(cnn, guard, kTable, QStringLiteral("F_ID"), id, QStringLiteral("F_CompactCode"));
    // With id 0 the F_ID <> :ID test excludes no contract, so an add is compared with every one,
    // and a change skips its own row; trimming makes "HT01 " and "HT01" the same number.
    const QVariant other = ScalarBound(cnn,
                                       QStringLiteral("select F_ID from Compact where trim(F_CompactCode) = :Code "
                                                      "and F_ID <> :ID"),
                                       {{QStringLiteral("Code"), code}, {QStringLiteral("ID"), id}});
    if (!other.isNull()) {
        result.duplicate = true;
        return result;   // rolled back: nothing was written
    }
    TParams params = paramsOf(values, code);
    if (id == 0) {
        ExecBound(cnn, kInsert, params);
        // The new row is taken as the highest F_ID with this number, which the lock and the
        // duplicate check leave as the row just inserted.
        result.id = ScalarBound(cnn, QStringLiteral("select max(F_ID) from Compact where trim(F_CompactCode) = :Code"),
                                {{QStringLiteral("Code"), code}})
                        .toLongLong();
        const QVariantMap after = ReadRow(cnn, kTable, QStringLiteral("F_ID"), result.id);
        // Diffing from an empty map lists every column of the new row as changed from null.
        RecordAudit(cnn, kTable, code, QString::fromUtf8(kAuditInsert), DiffRow({}, after));
    } else {
        const QVariantMap before = ReadRow(cnn, kTable, QStringLiteral("F_ID"), id);
        // A change to a contract that no longer exists throws before the update runs.
        if (before.isEmpty())
            throw TDbError(QStringLiteral("合同已被删除"));
        params.insert(QStringLiteral("ID"), id);
        ExecBound(cnn, kUpdate, params);
        const QVariantMap after = ReadRow(cnn, kTable, QStringLiteral("F_ID"), id);
        RecordAudit(cnn, kTable, code, QString::fromUtf8(kAuditUpdate), DiffRow(before, after));
        result.id = id;
    }
    tr.Commit();
    return result;
}

int DeleteContract(TConnection &cnn, qint64 id)
{
    TTransaction tr(cnn);
    const QVariantMap before = ReadRow(cnn, kTable, QStringLiteral("F_ID"), id);
    // rows is 0 when the contract is already gone; then no audit is written.
    const int rows = ExecBound(cnn, QStringLiteral("Delete From Compact Where F_ID = :ID"), {{QStringLiteral("ID"), id}});
    if (rows > 0)
        RecordAudit(cnn, kTable, before.value(QStringLiteral("f_compactcode")).toString().trimmed(),
                    QString::fromUtf8(kAuditDelete), DiffRow(before, {}));
    tr.Commit();
    return rows;
}
