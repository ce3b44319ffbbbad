#include "rules/Audit.h"

#include "storage/Clock.h"
#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/Session.h"
#include "storage/Statement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString auditText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("(空)");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

} // namespace

void RecordAudit(TConnection &cnn, const QString &table, const QString &key, const QString &action,
                 const TAuditChanges &changes)
{
    ExecBound(cnn,
              QStringLiteral("insert into AuditLog (F_OperCode, F_OperName, F_Time, F_Table, F_Key, F_Action, F_Changes) "
                             "values (:OperCode, :OperName, :Time, :Table, :Key, :Action, :Changes)"),
              {{QStringLiteral("OperCode"), CurrentOperatorCode.left(10)},
               {QStringLiteral("OperName"), CurrentOperatorName.left(20)},
               {QStringLiteral("Time"), HrmNow()},
               {QStringLiteral("Table"), table.left(30)},
               {QStringLiteral("Key"), key.left(60)},
               {QStringLiteral("Action"), action},
               {QStringLiteral("Changes"), FormatAuditChanges(changes)}});
}

TAuditChanges DiffRow(const QVariantMap &before, const QVariantMap &after)
{
    TAuditChanges out;
    QStringList columns = before.keys() + after.keys();
    columns.removeDuplicates();
    for (const QString &c : std::as_const(columns)) {
        const QVariant a = before.value(c), b = after.value(c);
        if (a.isNull() != b.isNull() || auditText(a) != auditText(b))
            out.append({c, a, b});
    }
    return out;
}

QVariantMap ReadRow(TConnection &cnn, const QString &table, const QString &keyColumn, const QVariant &key)
{
    QVariantMap row;
    cnn.BeforeStatement();
    QSqlQuery q(cnn.Database());
    q.prepare(QStringLiteral("select * from %1 where %2 = :k").arg(table, keyColumn));
    q.bindValue(QStringLiteral(":k"), key);
    if (!q.exec())
        throw TDbError(q.lastError().text());
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toLower(), rec.value(i));
    }
    return row;
}

QString FormatAuditChanges(const TAuditChanges &changes)
{
    QStringList lines;
    for (const TAuditChange &c : changes)
        lines << QStringLiteral("%1：%2 → %3").arg(c.column, auditText(c.before), auditText(c.after));
    return lines.join(QLatin1Char('\n'));
}
