/*
 * Writes the audit trail: each insert, update or delete becomes one AuditLog row with operator,
 * time, table, key, action and a text of column changes. RecordAudit builds a TAuditWriter for a
 * single row. TAuditWriter prepares the insert once, binds the operator in its constructor and
 * rebinds the rest on each Record. ReadRow and DiffRow give callers a row's before and after
 * versions and the columns that differ, which FormatAuditChanges turns into the stored text.
 */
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
    // Dates and datetimes get a fixed format, so the stored text and DiffRow's comparison don't
    // rest on the variant's default conversion.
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
    TAuditWriter(cnn).Record(table, key, action, changes);
}

TAuditWriter::TAuditWriter(TConnection &cnn)
    : m_insert(std::make_unique<TPreparedStatement>(
          cnn, QStringLiteral("insert into AuditLog (F_OperCode, F_OperName, F_Time, F_Table, F_Key, F_Action, F_Changes) "
                              "values (:OperCode, :OperName, :Time, :Table, :Key, :Action, :Changes)")))
{
    // The operator's code and name are cut to 10 and 20 characters and bound once, being the same
    // for every row this writer records.
    m_insert->Set(QStringLiteral("OperCode"), CurrentOperatorCode.left(10));
    m_insert->Set(QStringLiteral("OperName"), CurrentOperatorName.left(20));
    // Record rebinds the per-row parameters through these slot indexes.
    m_time = m_insert->Slot(QStringLiteral("Time"));
    m_table = m_insert->Slot(QStringLiteral("Table"));
    m_key = m_insert->Slot(QStringLiteral("Key"));
    m_action = m_insert->Slot(QStringLiteral("Action"));
    m_changes = m_insert->Slot(QStringLiteral("Changes"));
}

TAuditWriter::~TAuditWriter() = default;

void TAuditWriter::Record(const QString &table, const QString &key, const QString &action, const TAuditChanges &changes)
{
    m_insert->Set(m_time, HrmNow());
    // Table and key are cut to 30 and 60 characters; action and changes are bound as given.
    m_insert->Set(m_table, table.left(30));
    m_insert->Set(m_key, key.left(60));
    m_insert->Set(m_action, action);
    m_insert->Set(m_changes, FormatAuditChanges(changes));
    m_insert->Exec();
}

TAuditChanges DiffRow(const QVariantMap &before, const QVariantMap &after)
{
    TAuditChanges out;
    QStringList columns = before.keys() + after.keys();
    columns.removeDuplicates();
    for (const QString &c : std::as_const(columns)) {
        const QVariant a = before.value(c), b = after.value(c);
        // The isNull test separates null from a text that reads like the null marker: a stored
        // "(空)" against null renders alike but still counts as changed.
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
    // Table and key column go into the SQL text; only the key value is bound.
    q.prepare(QStringLiteral("select * from %1 where %2 = :k").arg(table, keyColumn));
    q.bindValue(QStringLiteral(":k"), key);
    if (!q.exec())
        throw TDbError(q.lastError().text());
    // Only the first matching row is read; names are lowercased, so callers look up "f_name",
    // "f_code" and so on.
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toLower(), rec.value(i));
    }
    return row;
}

QString FormatAuditChanges(const TAuditChanges &changes)
{
    // "列：旧值 → 新值" per column, one line each (appended, an import formats many of them).
    QString text;
    for (const TAuditChange &c : changes) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += c.column;
        // The separator is the full-width colon.
        text += QChar(0xFF1A);
        text += auditText(c.before);
        text += QStringLiteral(" → ");
        text += auditText(c.after);
    }
    return text;
}
