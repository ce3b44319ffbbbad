#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class TConnection;
class TPreparedStatement;

// One column of a row as it was and as it became.
struct TAuditChange
{
    QString column;
    QVariant before;
    QVariant after;
};
using TAuditChanges = QList<TAuditChange>;

// The actions the trail records.
inline constexpr char kAuditInsert[] = "新增";
inline constexpr char kAuditUpdate[] = "修改";
inline constexpr char kAuditDelete[] = "删除";

// Records one insert, update or delete in AuditLog, with the logged-in operator and the clock's
// time, as a statement of the caller's transaction (so it is kept or rolled back with the change).
void RecordAudit(TConnection &cnn, const QString &table, const QString &key, const QString &action,
                 const TAuditChanges &changes = {});

// The same for a write that records many rows (an import): the insert into AuditLog is
// prepared once and run once per Record, each a row of its own, as RecordAudit writes it.
class TAuditWriter
{
public:
    explicit TAuditWriter(TConnection &cnn);
    ~TAuditWriter();
    TAuditWriter(const TAuditWriter &) = delete;
    TAuditWriter &operator=(const TAuditWriter &) = delete;
    void Record(const QString &table, const QString &key, const QString &action, const TAuditChanges &changes = {});

private:
    std::unique_ptr<TPreparedStatement> m_insert;
    int m_table = -1, m_key = -1, m_action = -1, m_changes = -1, m_time = -1;
};

// The columns whose values differ between two versions of a row (compared as text; a column
// missing on one side counts as null there).
TAuditChanges DiffRow(const QVariantMap &before, const QVariantMap &after);

// Every column of the first row whose keyColumn equals key (column names in lower case);
// empty when there is none.
QVariantMap ReadRow(TConnection &cnn, const QString &table, const QString &keyColumn, const QVariant &key);

// The stored text of a change list: one "列：旧值 → 新值" line per column.
QString FormatAuditChanges(const TAuditChanges &changes);
