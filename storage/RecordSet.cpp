/*
 * Implements TRecordSet's cursor over a shared TRowStore. load runs the statement through LoadRows
 * and indexes field names; Open and Requery install the new store and rebuild the sort order and
 * filter view. Navigation works on visible rows, which StoreRow maps back to store rows, and
 * m_row, m_bof and m_eof change together in moveTo and SetRecNo, which emit AfterScroll. A linked
 * master supplies a parameter before each load.
 */
#include "storage/RecordSet.h"

#include "storage/Connection.h"
#include "storage/DbError.h"
#include "storage/RowLoader.h"
#include "storage/RowValues.h"

#include <QDateTime>
#include <QSqlQuery>

using namespace RowValues;

// ---------------------------------------------------------------------------------------------
// TRecordSet

TRecordSet::TRecordSet(TConnection *connection, QObject *parent)
    : QObject(parent), m_cnn(connection)
{
}

TRecordSet::~TRecordSet() = default;

void TRecordSet::SetSQL(const QString &sql)
{
    Close();
    m_sql = sql;
}

void TRecordSet::SetParam(const QString &name, const QVariant &value)
{
    // Names are lower-cased and lose one leading colon, so ":Name", "name" and "NAME" set the same
    // parameter; Param normalizes the same way.
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

QVariant TRecordSet::Param(const QString &name) const
{
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    return m_params.value(key);
}

bool TRecordSet::masterHasRow() const
{
    // An open master without a current row (RecNo -1, as when it is empty) counts as having none.
    return m_master && m_master->Active() && m_master->RecNo() >= 0;
}

std::shared_ptr<TRowStore> TRecordSet::load(bool emptyResult)
{
    if (!m_cnn)
        throw TDbError(QStringLiteral("没有数据库连接"));
    auto store = std::make_shared<TRowStore>();
    // emptyResult is passed on for a master without a current row, whose detail opens empty.
    LoadRows(*m_cnn, m_sql, m_params, emptyResult, *store);
    // With duplicate column names the first keeps the lower-case key, so FieldIndex finds the
    // leftmost.
    for (int c = 0; c < int(store->fields.size()); ++c) {
        const QString key = store->fields[size_t(c)].name.toLower();
        if (!store->index.contains(key))
            store->index.insert(key, c);
    }
    return store;
}

void TRecordSet::Open()
{
    Close();
    bool empty = false;
    if (m_master) {
        empty = !masterHasRow();
        // A missing master row binds a null parameter rather than leaving the previous master's
        // value bound.
        SetParam(m_masterParam, empty ? QVariant() : m_master->FieldValue(m_masterField));
    }
    // If load throws, the set stays closed, because Close has already run.
    m_store = load(empty);
    m_active = true;
    // The cursor stays at -1 while order and view are rebuilt, so AfterOpen listeners see no
    // current row; moveTo then picks the first visible row and emits AfterScroll.
    m_row = -1;
    m_eof = m_bof = true;
    rebuildOrder();
    rebuildView();
    emit AfterOpen();
    moveTo(RecordCount() > 0 ? 0 : -1);
}

void TRecordSet::Requery()
{
    // The current record's key is taken before reloading, and only when there is a key column and
    // a current row.
    const int keyCol = FieldIndex(m_keyField);
    const QVariant key = m_active && m_row >= 0 && keyCol >= 0 ? FieldValue(keyCol) : QVariant();
    const int oldRow = m_active ? m_row : 0;
    bool empty = false;
    if (m_master) {
        empty = !masterHasRow();
        SetParam(m_masterParam, empty ? QVariant() : m_master->FieldValue(m_masterField));
    }
    // Requery does not close first: if load throws, the old rows, view and cursor stay as they
    // were and no AfterClose is emitted.
    std::shared_ptr<const TRowStore> store = load(empty);
    m_store = std::move(store);
    m_active = true;
    rebuildOrder();
    rebuildView();
    const int count = RecordCount();
    int row = key.isValid() ? RowOf(m_keyField, key) : -1;
    // The fallback clamps the old position into range: old row 7 with 5 rows left lands on row 4;
    // an empty result gives -1.
    if (row < 0)
        row = count == 0 ? -1 : std::clamp(oldRow, 0, count - 1);
    m_row = -1;
    emit AfterOpen();
    moveTo(row);
}

void TRecordSet::Close()
{
    // Closing a closed set does nothing and emits no AfterClose.
    if (!m_active)
        return;
    m_active = false;
    m_store.reset();
    m_order.reset();
    m_view.reset();
    m_row = -1;
    m_eof = m_bof = true;
    emit AfterClose();
}

int TRecordSet::ExecSQL()
{
    Close();
    if (!m_cnn)
        throw TDbError(QStringLiteral("没有数据库连接"));
    QSqlDatabase db = m_cnn->Database();
    QSqlQuery query(db);
    RunStatement(*m_cnn, query, m_sql, m_params);
    // The count is what QSqlQuery reports, -1 when the driver cannot tell.
    return query.numRowsAffected();
}

int TRecordSet::FieldCount() const
{
    return m_store ? int(m_store->fields.size()) : 0;
}

QString TRecordSet::FieldName(int column) const
{
    return m_store && column >= 0 && column < FieldCount() ? m_store->fields[size_t(column)].name : QString();
}

TFieldKind TRecordSet::FieldKind(int column) const
{
    return m_store && column >= 0 && column < FieldCount() ? m_store->fields[size_t(column)].kind
                                                           : TFieldKind::Unknown;
}

bool TRecordSet::IsMemo(int column) const
{
    return m_store && column >= 0 && column < FieldCount() && m_store->fields[size_t(column)].memo;
}

int TRecordSet::FieldIndex(const QString &name) const
{
    return m_store ? m_store->FieldIndex(name) : -1;
}

QStringList TRecordSet::FieldNames() const
{
    QStringList names;
    for (int c = 0; c < FieldCount(); ++c)
        names << FieldName(c);
    return names;
}

int TRecordSet::RecordCount() const
{
    if (!m_store)
        return 0;
    // A sort alone leaves the count unchanged; only the filter view changes it.
    if (m_view)
        return int(m_view->size());
    return m_store->rowCount;
}

int TRecordSet::StoreRow(int row) const
{
    if (!m_store || row < 0 || row >= RecordCount())
        return -1;
    // The view is already in sorted order, so it is consulted before m_order.
    if (m_view)
        return (*m_view)[size_t(row)];
    if (m_order)
        return (*m_order)[size_t(row)];
    return row;
}

int TRecordSet::visibleRowOf(int storeRow) const
{
    if (!m_store || storeRow < 0)
        return -1;
    const std::vector<int> *rows = m_view ? m_view.get() : m_order.get();
    if (!rows)
        return storeRow < m_store->rowCount ? storeRow : -1;
    const auto it = std::find(rows->begin(), rows->end(), storeRow);
    return it == rows->end() ? -1 : int(it - rows->begin());
}

void TRecordSet::moveTo(int row)
{
    m_row = row;
    // Unlike SetRecNo, moveTo accepts -1 for no row and then sets both Bof and Eof.
    m_bof = m_eof = (row < 0);
    emit AfterScroll();
}

bool TRecordSet::SetRecNo(int row)
{
    if (row < 0 || row >= RecordCount())
        return false;
    m_row = row;
    m_bof = m_eof = false;
    emit AfterScroll();
    return true;
}

void TRecordSet::First()
{
    moveTo(RecordCount() > 0 ? 0 : -1);
}

void TRecordSet::Last()
{
    moveTo(RecordCount() - 1);
}

void TRecordSet::Next()
{
    if (m_row + 1 < RecordCount()) {
        SetRecNo(m_row + 1);
    } else {
        // At the last row Next only sets Eof; the row stays and no AfterScroll is emitted, so a
        // loop on Eof ends after the last record.
        m_eof = true;
    }
}

void TRecordSet::Prior()
{
    if (m_row > 0) {
        SetRecNo(m_row - 1);
    } else {
        m_bof = true;
    }
}

int TRecordSet::RowOf(const QString &field, const QVariant &value) const
{
    const int col = FieldIndex(field);
    if (col < 0)
        return -1;
    const int count = RecordCount();
    const TColumnData &c = m_store->columns[size_t(col)];
    if (c.storage == TColumnData::Storage::Text && value.isValid()
        && (value.typeId() == QMetaType::QString || variantClass(value) == 1)) {
        // Texts compare without making a copy of every cell; a null cell equals empty text.
        const QString target = value.toString();
        for (int r = 0; r < count; ++r) {
            const QStringView t = m_store->Text(StoreRow(r), col);
            if (t.size() == target.size() && t == QStringView(target))
                return r;
        }
        return -1;
    }
    const QString valueText = ValueText(value);
    for (int r = 0; r < count; ++r) {
        const QVariant cell = m_store->Cell(StoreRow(r), col);
        // Otherwise a cell matches by equal variants, equal toString texts, or equal display texts
        // when neither is null; a midnight QDateTime cell thus matches a QDate of the same day.
        if (cell == value || cell.toString() == value.toString()
            || (!cell.isNull() && !value.isNull() && ValueText(cell) == valueText))
            return r;
    }
    return -1;
}

bool TRecordSet::Locate(const QString &field, const QVariant &value)
{
    const int row = RowOf(field, value);
    if (row < 0)
        return false;
    SetRecNo(row);
    return true;
}

QVariant TRecordSet::FieldValue(const QString &name) const
{
    return FieldValue(FieldIndex(name));
}

QVariant TRecordSet::FieldValue(int column) const
{
    return Value(m_row, column);
}

QVariant TRecordSet::Value(int row, int column) const
{
    if (!m_store || column < 0 || column >= FieldCount())
        return {};
    const int storeRow = StoreRow(row);
    if (storeRow < 0)
        return {};
    return m_store->Cell(storeRow, column);
}

QVariant TRecordSet::Value(int row, const QString &field) const
{
    return Value(row, FieldIndex(field));
}

QString TRecordSet::AsString(const QString &name) const
{
    const QVariant v = FieldValue(name);
    // Only date-times are reformatted; everything else uses plain toString, so booleans come back
    // as true/false, not 是/否.
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return v.toString();
}

QString TRecordSet::ValueText(const QVariant &value, TFieldKind kind)
{
    if (kind != TFieldKind::Currency || value.isNull())
        return ValueText(value);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that does not convert to a number is shown the general way.
    if (!ok)
        return ValueText(value);
    QString text = QString::number(number, 'f', 4);
    // Zeros are chopped only while more than two decimals remain: "4500.5000" becomes "4500.50",
    // while "12.3456" stays.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}

QString TRecordSet::ValueText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::Double: {
        QString text = QString::number(value.toDouble(), 'f', 4);
        qsizetype end = text.size();
        // Example: "4500.5000" becomes "4500.5", and "3.0000" also loses its dot, giving "3"; 'f'
        // with 4 decimals always writes a dot, so the loop stops there.
        while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
            --end;
        text.truncate(end);
        return text;
    }
    default:
        return value.toString();
    }
}
