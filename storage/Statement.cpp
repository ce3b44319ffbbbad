#include "storage/Statement.h"

#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/SqlDialect.h"

#include <QSqlQuery>

namespace {

TParams lowerKeys(const TParams &params)
{
    TParams out;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        QString key = it.key().toLower();
        if (key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        out.insert(key, it.value());
    }
    return out;
}

} // namespace

int ExecBound(TConnection &cnn, const QString &sql, const TParams &params)
{
    QSqlDatabase db = cnn.Database();
    QSqlQuery query(db);
    RunStatement(cnn, query, sql, lowerKeys(params));
    return query.numRowsAffected();
}

QVariant ScalarBound(TConnection &cnn, const QString &sql, const TParams &params)
{
    TRecordSet query(&cnn);
    query.SetSQL(sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        query.SetParam(it.key(), it.value());
    query.Open();
    return query.IsEmpty() ? QVariant() : query.FieldValue(0);
}

void LockTableForWrite(TConnection &cnn, const QString &table)
{
    // PostgreSQL: a mode that conflicts with itself and with every write but not with reads.
    // SQLite: a write that changes nothing takes the file's write lock.
    if (cnn.Dialect().IsPostgres())
        ExecBound(cnn, QStringLiteral("lock table %1 in share row exclusive mode").arg(table));
    else
        ExecBound(cnn, QStringLiteral("update %1 set F_ID = F_ID where F_ID < 0").arg(table));
}
