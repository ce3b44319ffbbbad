#include "rules/RecordRules.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"

namespace {

int writeRow(TConnection &cnn, const TRecordSave &save, int *affected)
{
    const QVariantMap before = save.id > 0 ? ReadRow(cnn, save.table, QStringLiteral("F_ID"), save.id) : QVariantMap();
    TParams params = save.params;
    if (save.id > 0)
        params.insert(QStringLiteral("ID"), save.id);
    else
        params.insert(QStringLiteral("code"), save.code);
    *affected += ExecBound(cnn, save.sql, params);
    const int id = save.id > 0 ? save.id
                               : ScalarBound(cnn, QStringLiteral("select max(F_ID) from %1 where F_Code = :Code").arg(save.table),
                                             {{QStringLiteral("Code"), save.code}})
                                     .toInt();
    const QVariantMap after = ReadRow(cnn, save.table, QStringLiteral("F_ID"), id);
    RecordAudit(cnn, save.table, after.value(QStringLiteral("f_code")).toString(),
                QString::fromUtf8(save.id > 0 ? kAuditUpdate : kAuditInsert), DiffRow(before, after));
    return id;
}

} // namespace

int SaveRecordRow(TConnection &cnn, const TRecordSave &save)
{
    int affected = 0;
    TTransaction tr(cnn);
    const int id = writeRow(cnn, save, &affected);
    tr.Commit();
    return id;
}

TTransferResult SaveTransfer(TConnection &cnn, const TTransferSave &save)
{
    TTransferResult result;
    TTransaction tr(cnn);
    result.id = writeRow(cnn, save.record, &result.affected);
    if (save.employeeId > 0) {
        const QVariantMap before = ReadRow(cnn, QStringLiteral("Employee"), QStringLiteral("F_ID"), save.employeeId);
        const QString name = before.value(QStringLiteral("f_name")).toString();
        TRecordSet latest(&cnn);
        latest.SetSQL(QStringLiteral("select F_ID from DdRec where F_Dsr = :Name order by F_DdDate desc, F_Code desc, F_ID desc"));
        latest.SetParam(QStringLiteral("Name"), name);
        latest.Open();
        if (!before.isEmpty() && !latest.IsEmpty() && latest.Value(0, 0).toInt() == result.id) {
            const int n = ExecBound(cnn, QStringLiteral("update Employee set F_Bm = :Bm, F_Zw = :Zw, F_JbGz = :Pay where F_ID = :ID"),
                                    {{QStringLiteral("Bm"), save.dept}, {QStringLiteral("Zw"), save.zw},
                                     {QStringLiteral("Pay"), save.pay}, {QStringLiteral("ID"), save.employeeId}});
            const QVariantMap after = ReadRow(cnn, QStringLiteral("Employee"), QStringLiteral("F_ID"), save.employeeId);
            RecordAudit(cnn, QStringLiteral("Employee"), after.value(QStringLiteral("f_code")).toString(),
                        QString::fromUtf8(kAuditUpdate), DiffRow(before, after));
            result.affected += n;
            result.employeeMoved = n > 0;
        }
    }
    tr.Commit();
    return result;
}
