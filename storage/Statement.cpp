#include "storage/Statement.h"

#include "storage/Connection.h"
#include "storage/RecordSet.h"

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
