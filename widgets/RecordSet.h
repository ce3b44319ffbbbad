#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TConnection;

enum class TFieldKind { Unknown, Text, Integer, Float, Currency, Boolean, DateTime, Blob };

struct TFieldDef
{
    QString name;
    TFieldKind kind = TFieldKind::Unknown;
};

// The rows of one opened statement, shared by a record set and its clones.
struct TRowStore
{
    std::vector<TFieldDef> fields;
    QHash<QString, int> index;            // lower-case field name -> column
    std::vector<QVariant> cells;          // row-major
    int rowCount = 0;

    int FieldIndex(const QString &name) const { return index.value(name.toLower(), -1); }
    const QVariant &Cell(int row, int col) const { return cells[size_t(row) * fields.size() + size_t(col)]; }
};

// A static, client-side result of a statement on the shared connection, with a current row.
// Field names match without regard to letter case. Statements are written in the program's
// SQL forms and may carry ":Name" parameters, which match without regard to case; a parameter
// left without a value is an error, never a silent null.
class TRecordSet : public QObject
{
    Q_OBJECT
public:
    explicit TRecordSet(TConnection *connection = nullptr, QObject *parent = nullptr);

    void SetConnection(TConnection *connection) { m_cnn = connection; }
    TConnection *Connection() const { return m_cnn; }

    QString SQL() const { return m_sql; }
    void SetSQL(const QString &sql);                 // closes the set; keeps parameter values
    void SetParam(const QString &name, const QVariant &value);
    void ClearParams() { m_params.clear(); }

    void Open();                                     // throws TDbError
    void Close();
    int ExecSQL();                                   // a statement without rows; throws TDbError
    bool Active() const { return m_active; }

    int FieldCount() const;
    QString FieldName(int column) const;
    TFieldKind FieldKind(int column) const;
    int FieldIndex(const QString &name) const;       // -1 when there is no such field
    QStringList FieldNames() const;

    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const { return m_row; }              // current row, -1 when there is none
    bool SetRecNo(int row);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool Locate(const QString &field, const QVariant &value);

    QVariant FieldValue(const QString &name) const;  // current row; invalid when no row
    QVariant FieldValue(int column) const;
    QVariant Value(int row, int column) const;
    QString AsString(const QString &name) const;
    // A value as text the way fields show it: dates as yyyy-MM-dd (with the time when it is
    // not midnight), booleans as 是/否, numbers in plain decimal form, null as empty text.
    static QString ValueText(const QVariant &value);

    std::shared_ptr<const TRowStore> Store() const { return m_store; }

signals:
    void AfterOpen();
    void AfterClose();
    void AfterScroll();

private:
    void moveTo(int row);

    TConnection *m_cnn = nullptr;
    QString m_sql;
    QHash<QString, QVariant> m_params;   // lower-case name -> value
    std::shared_ptr<TRowStore> m_store;
    bool m_active = false;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
};

// Prepares and runs a statement of the program's SQL forms with named parameters on the
// connection; used by the record set and by the data module's helpers.
class QSqlQuery;
void RunStatement(TConnection &cnn, QSqlQuery &query, const QString &sql,
                  const QHash<QString, QVariant> &params);
