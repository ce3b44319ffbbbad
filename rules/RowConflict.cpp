/*
 * Tells whether a row changed since a window loaded it, and who changed it. canonical and
 * SameStoredValue compare values that the two engines store in different forms: booleans, dates
 * and numbers. FindRowConflict compares the loaded map with the current row and reads the newest
 * AuditLog entry for that row to name the operator and time. GuardRow locks the row with a no-op
 * update, runs the check and throws TRowConflictError; the error's text comes from
 * RowConflictQuestion.
 */
#include "rules/RowConflict.h"

#include "rules/Audit.h"
#include "storage/Connection.h"
#include "storage/RecordSet.h"
#include "storage/Statement.h"

#include <cmath>

namespace {

QString canonical(const QVariant &v)
{
    // Null and invalid values both become the empty string, so they compare equal to each other.
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // A date gets a midnight time so that it matches the same date stored as a datetime.
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    default:
        break;
    }
    const QString text = v.toString();
    // Text shaped like "yyyy-MM-dd…" is cut to 19 characters with 'T' turned into a space;
    // date-only text gets " 00:00:00", so both engines' date text compares equal.
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        const QString iso = text.left(19).replace(QLatin1Char('T'), QLatin1Char(' '));
        const QDateTime dt = QDateTime::fromString(iso.size() == 10 ? iso + QStringLiteral(" 00:00:00") : iso,
                                                   QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Text that is not a date, or does not parse as one, is compared as it stands.
    return text;
}

} // namespace

bool SameStoredValue(const QVariant &a, const QVariant &b)
{
    const QString x = canonical(a), y = canonical(b);
    if (x == y)
        return true;
    bool okX = false, okY = false;
    // Numbers match within 0.00005, so "12.34" and "12.3400001" count as the same, as do "1" and
    // "1.0".
    const double dx = x.toDouble(&okX), dy = y.toDouble(&okY);
    if (okX && okY)
        return std::fabs(dx - dy) < 0.00005;
    // Booleans stored as 0/1 on one engine and true/false on the other.
    auto boolText = [](const QString &s) {
        return s == QLatin1String("true") ? QStringLiteral("1") : s == QLatin1String("false") ? QStringLiteral("0") : s;
    };
    return boolText(x) == boolText(y);
}

TRowConflict FindRowConflict(TConnection &cnn, const QString &table, const QString &keyColumn,
                             const QVariant &key, const QVariantMap &loaded, const QString &auditKeyColumn)
{
    TRowConflict c;
    const QVariantMap now = ReadRow(cnn, table, keyColumn, key);
    // A vanished row counts as both changed and deleted.
    if (now.isEmpty()) {
        c.changed = c.deleted = true;
    } else {
        for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it) {
            // Loaded names are lower-cased to match ReadRow's keys; loaded columns the row no
            // longer has are skipped.
            const QString column = it.key().toLower();
            if (now.contains(column) && !SameStoredValue(now.value(column), it.value()))
                c.columns << column;
        }
        c.changed = !c.columns.isEmpty();
    }
    if (c.changed) {
        QString before = key.toString(), after = before;
        // The key is read from both the loaded and the current row so the trail search finds
        // entries under the old or the new number.
        if (!auditKeyColumn.isEmpty()) {
            const QString column = auditKeyColumn.toLower();
            for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it)
                if (it.key().toLower() == column)
                    before = it.value().toString().trimmed();
            after = now.isEmpty() ? before : now.value(column).toString().trimmed();
        }
        // The newest trail entry for either key names who made the change; without one, operCode
        // and when stay empty.
        const QVariant last = ScalarBound(cnn,
                                          QStringLiteral("select max(F_ID) from AuditLog where F_Table = :t "
                                                         "and (F_Key = :k1 or F_Key = :k2)"),
                                          {{QStringLiteral("t"), table},
                                           {QStringLiteral("k1"), before},
                                           {QStringLiteral("k2"), after}});
        if (!last.isNull()) {
            const QVariantMap entry = ReadRow(cnn, QStringLiteral("AuditLog"), QStringLiteral("F_ID"), last);
            c.operCode = entry.value(QStringLiteral("f_opercode")).toString();
            c.operName = entry.value(QStringLiteral("f_opername")).toString();
            const QVariant t = entry.value(QStringLiteral("f_time"));
            // f_time may come back as a datetime or as text; text is tried in the fixed format
            // first, then as ISO.
            c.when = t.typeId() == QMetaType::QDateTime ? t.toDateTime()
                                                         : QDateTime::fromString(t.toString().left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (!c.when.isValid())
                c.when = QDateTime::fromString(t.toString().left(19), Qt::ISODate);
        }
    }
    return c;
}

QVariantMap LoadedRow(const TRecordSet &rs, const QStringList &columns)
{
    QVariantMap row;
    // An empty column list keeps every field of the record set.
    for (const QString &f : columns.isEmpty() ? rs.FieldNames() : columns)
        row.insert(f, rs.FieldValue(f));
    return row;
}

TRowConflictError::TRowConflictError(const TRowConflict &conflict)
    : TDbError(RowConflictQuestion(conflict)), m_conflict(conflict)
{
}

void GuardRow(TConnection &cnn, const TRowGuard &guard, const QString &table, const QString &keyColumn,
              const QVariant &key, const QString &auditKeyColumn)
{
    // An inactive guard skips the check entirely, so an unguarded save overwrites without asking.
    if (!guard.Active())
        return;
    // A write that changes nothing takes the row's lock (the database's write lock on a file),
    // so no other workstation can change the row between this check and the save.
    ExecBound(cnn, QStringLiteral("update %1 set %2 = %2 where %2 = :key").arg(table, keyColumn),
              {{QStringLiteral("key"), key}});
    const TRowConflict c = FindRowConflict(cnn, table, keyColumn, key, guard.loaded, auditKeyColumn);
    // A deleted row always throws, even when overwrite is set; a changed one throws only without
    // overwrite.
    if (c.deleted || (c.changed && !guard.overwrite))
        throw TRowConflictError(c);
}

QString RowConflictQuestion(const TRowConflict &c, const QHash<QString, QString> &captions)
{
    QString who;
    // With no operator or time known from the trail, the message speaks of another workstation.
    if (!c.operCode.isEmpty() || c.when.isValid()) {
        const QString name = c.operName.isEmpty() ? c.operCode : QStringLiteral("%1（%2）").arg(c.operName, c.operCode);
        who = QStringLiteral("操作员 %1 于 %2 ").arg(name, c.when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    } else {
        who = QStringLiteral("另一个工作站");
    }
    QStringList named;
    for (const QString &column : c.columns)
        named << captions.value(column.toLower(), column);
    if (c.deleted)
        return who + QStringLiteral("已删除了这条记录，您的修改无法保存。\n您输入的内容仍保留在窗口中。");
    return who + QStringLiteral("修改了这条记录（%1）。\n选择“确定”用您的内容覆盖对方的修改，选择“取消”重新读取这条记录。")
                     .arg(named.join(QStringLiteral("、")));
}
