#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TConnection;

enum class TFieldKind { Unknown, Text, Integer, Float, Currency, Boolean, DateTime, Blob };

struct TFieldDef
{
    QString name;
    TFieldKind kind = TFieldKind::Unknown;
    bool memo = false;                    // long text without a declared size
};

// The values of one column, kept by kind: numbers, dates and booleans as plain numbers, texts
// as indexes into a dictionary of the column's texts (repeated texts are kept once), anything
// else as variants.
struct TColumnData
{
    enum class Storage : quint8 { Int, Real, Bool, Date, Text, Variant };
    static constexpr qint64 kNullInt = std::numeric_limits<qint64>::min();

    Storage storage = Storage::Variant;
    TFieldKind kind = TFieldKind::Unknown;
    std::vector<qint64> ints;             // Int; Date as Julian day * 86400000 + msecs of the day
    std::vector<double> reals;            // Real; null is NaN
    std::vector<qint8> bools;             // Bool: -1 null, 0, 1
    std::vector<quint32> ids;             // Text: 0 null, else 1 + dictionary entry
    std::vector<quint32> starts;          // Text: entry i spans chars[starts[i], starts[i + 1])
    std::vector<char16_t> chars;
    std::vector<QVariant> vars;           // Variant
};

// The rows of one opened statement, shared by a record set and its clones. Rows are kept in
// the order the statement returned them; filters and sorts are views of the record sets.
struct TRowStore
{
    std::vector<TFieldDef> fields;
    QHash<QString, int> index;            // lower-case field name -> column
    std::vector<TColumnData> columns;
    int rowCount = 0;

    int FieldIndex(const QString &name) const { return index.value(name.toLower(), -1); }
    // A value, typed by its field: dates as QDateTime, booleans as bool, money as double
    // rounded to 4 decimals, whole numbers as int (qlonglong when larger), null as QVariant().
    QVariant Cell(int row, int col) const;
    bool IsNull(int row, int col) const;
    // The text of a text cell without copying it; empty for null and for other kinds.
    QStringView Text(int row, int col) const;
    // Bytes held by the rows (values, dictionaries, variants; not the field definitions).
    size_t MemoryUsage() const;

    // Sort ranks of a column, one per row: equal values share a rank, nulls rank lowest.
    const std::vector<qint64> &SortKeys(int col) const;

private:
    mutable std::vector<std::shared_ptr<std::vector<qint64>>> m_sortKeys;
};

// A static, client-side result of a statement on the shared connection, with a current row.
// Field names match without regard to letter case. Statements are written in the program's
// SQL forms and may carry ":Name" parameters, which match without regard to case; a parameter
// left without a value is an error, never a silent null.
//
// A filter and a sort make a view of the rows: RecordCount(), RecNo(), Value(row, col),
// navigation and Locate address the visible rows in their visible order. Clones share the rows
// and have a cursor of their own. A detail record set linked to a master takes a parameter
// from the master's current row and opens again on every move of the master.
class TRecordSet : public QObject
{
    Q_OBJECT
public:
    explicit TRecordSet(TConnection *connection = nullptr, QObject *parent = nullptr);
    ~TRecordSet() override;

    void SetConnection(TConnection *connection) { m_cnn = connection; }
    TConnection *Connection() const { return m_cnn; }

    QString SQL() const { return m_sql; }
    void SetSQL(const QString &sql);                 // closes the set; keeps parameter values
    void SetParam(const QString &name, const QVariant &value);
    QVariant Param(const QString &name) const;
    void ClearParams() { m_params.clear(); }
    // Every parameter value set, by lower-case name.
    QHash<QString, QVariant> Params() const { return m_params; }

    void Open();                                     // throws TDbError
    void Close();
    int ExecSQL();                                   // a statement without rows; throws TDbError
    bool Active() const { return m_active; }
    // Runs the last statement again with the present parameters, keeping filter and sort; the
    // current row stays on the record with the same key (KeyField) when it is still there,
    // else on the same position. Emits AfterOpen and AfterScroll. Throws TDbError.
    void Requery();
    // The field that identifies a record for Requery and filter changes; "F_ID" unless set.
    void SetKeyField(const QString &field) { m_keyField = field; }
    QString KeyField() const { return m_keyField; }

    int FieldCount() const;
    QString FieldName(int column) const;
    TFieldKind FieldKind(int column) const;
    bool IsMemo(int column) const;                   // long text without a declared size
    int FieldIndex(const QString &name) const;       // -1 when there is no such field
    QStringList FieldNames() const;

    int RecordCount() const;                         // visible rows
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const { return m_row; }              // current visible row, -1 when there is none
    bool SetRecNo(int row);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // Moves to the first visible row whose field equals the value (as a value, or as text).
    bool Locate(const QString &field, const QVariant &value);
    // The first visible row whose field equals the value, without moving; -1 when none.
    int RowOf(const QString &field, const QVariant &value) const;

    QVariant FieldValue(const QString &name) const;  // current row; invalid when no row
    QVariant FieldValue(int column) const;
    QVariant Value(int row, int column) const;       // visible row
    QVariant Value(int row, const QString &field) const;
    QString AsString(const QString &name) const;
    // A value as text the way fields show it: dates as yyyy-MM-dd (with the time when it is
    // not midnight), booleans as 是/否, numbers in plain decimal form, null as empty text.
    static QString ValueText(const QVariant &value);
    // The same for a value of a field of the given kind: money always shows two decimals at
    // least ("4500.50"), up to its four.
    static QString ValueText(const QVariant &value, TFieldKind kind);

    // The rows as read, in the statement's order (not filtered or sorted); StoreRow maps a
    // visible row to its row there (-1 when out of range).
    std::shared_ptr<const TRowStore> Store() const { return m_store; }
    int StoreRow(int row) const;

    // Becomes a clone of the source: the same rows (not read again), statement, parameters,
    // filter and sort, and a cursor of its own that starts on the source's current row. A
    // closed source gives a closed clone. Emits AfterOpen and AfterScroll.
    void Clone(const TRecordSet &source);

    // Client-side filter: a predicate on a row of the store. SetFilter keeps the predicate;
    // SetFiltered switches it on and off. The current record stays current when it remains
    // visible, else the first visible row becomes current. Both emit RowsChanged and
    // AfterScroll when the set is open; both last across Open and Requery.
    using TRowFilter = std::function<bool(const TRowStore &store, int storeRow)>;
    void SetFilter(TRowFilter filter);
    void SetFiltered(bool on);
    bool Filtered() const { return m_filtered; }
    bool HasFilter() const { return bool(m_filter); }
    // A filter for rows whose field equals the value ("F_Flag = false").
    static TRowFilter FieldEquals(const QString &field, const QVariant &value);

    // Client-side sort: "F_Code ASC, F_EndDate DESC" (ASC when the direction is left out); an
    // empty text restores the statement's order. Nulls come first ascending; texts compare by
    // their Unicode code points, numbers, dates and booleans by value; equal rows keep their
    // order. The current record stays current. A field the open set lacks throws TDbError;
    // fields a later statement lacks are passed over.
    void SetSort(const QString &sort);
    QString Sort() const { return m_sortText; }

    // Master-detail link: while linked, the parameter paramName takes the master's current
    // value of masterField, and an open detail opens again after every move of the master
    // (and when the master closes). With no current master row the detail is open and empty.
    // A null master removes the link.
    void SetMasterSource(TRecordSet *master, const QString &masterField, const QString &paramName);
    TRecordSet *MasterSource() const { return m_master; }

signals:
    void AfterOpen();
    void AfterClose();
    void AfterScroll();
    // The visible rows changed their membership or order (filter, sort); AfterScroll follows.
    void RowsChanged();
    // A linked detail could not open again after a move of its master; it is closed now.
    void OpenFailed(const QString &message);

private:
    struct TSortKey
    {
        QString field;
        bool descending = false;
    };
    void moveTo(int row);
    std::shared_ptr<TRowStore> load(bool emptyResult);
    void rebuildOrder();
    void rebuildView();
    void applyViewChange(int keepStoreRow);
    int visibleRowOf(int storeRow) const;
    void masterMoved();
    bool masterHasRow() const;
    static std::vector<TSortKey> parseSort(const QString &sort);

    TConnection *m_cnn = nullptr;
    QString m_sql;
    QHash<QString, QVariant> m_params;   // lower-case name -> value
    std::shared_ptr<const TRowStore> m_store;
    bool m_active = false;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    QString m_keyField = QStringLiteral("F_ID");

    TRowFilter m_filter;
    bool m_filtered = false;
    QString m_sortText;
    std::vector<TSortKey> m_sortKeys;
    // Sorted store rows (none: the store's order), and the rows the filter lets through in that
    // order (none: no filter). Shared with clones.
    std::shared_ptr<const std::vector<int>> m_order;
    std::shared_ptr<const std::vector<int>> m_view;

    QPointer<TRecordSet> m_master;
    QString m_masterField;
    QString m_masterParam;
    QMetaObject::Connection m_masterScroll, m_masterClose;
};

// Prepares and runs a statement of the program's SQL forms with named parameters on the
// connection; used by the record set and by the data module's helpers.
class QSqlQuery;
void RunStatement(TConnection &cnn, QSqlQuery &query, const QString &sql,
                  const QHash<QString, QVariant> &params);
