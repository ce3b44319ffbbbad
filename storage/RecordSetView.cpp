/*
 * Maintains the record set's visible rows over a loaded row store. Sorting builds m_order, a
 * permutation of store rows, and filtering builds m_view, the passing store rows taken in that
 * order. Any change to the filter, the filter switch or the sort rebuilds these in order-then-view
 * sequence and moves the cursor back to the same store row where it can. A record set can also
 * follow a master set and reopen itself whenever the master scrolls or closes.
 */
#include "storage/RecordSet.h"

#include "storage/DbError.h"
#include "storage/RowValues.h"

#include <algorithm>
#include <numeric>

using namespace RowValues;

// ---------------------------------------------------------------------------------------------
// Views: clone, filter, sort

void TRecordSet::Clone(const TRecordSet &source)
{
    // Cloning onto itself would Close the set before reading its own fields, so it returns at
    // once.
    if (&source == this)
        return;
    // Close comes first so the old data and cursor are dropped before any setting is overwritten.
    Close();
    m_cnn = source.m_cnn;
    m_sql = source.m_sql;
    m_params = source.m_params;
    m_keyField = source.m_keyField;
    m_filter = source.m_filter;
    m_filtered = source.m_filtered;
    m_sortText = source.m_sortText;
    m_sortKeys = source.m_sortKeys;
    // An inactive source passes on only its settings: the clone stays closed, with no store, order
    // or view.
    if (!source.m_active)
        return;
    m_store = source.m_store;
    m_order = source.m_order;
    m_view = source.m_view;
    m_active = true;
    // The cursor starts at -1 so that moveTo starts from no row. The source's row is kept only
    // while it lies inside this set's RecordCount; otherwise the cursor stays at -1.
    m_row = -1;
    emit AfterOpen();
    moveTo(source.m_row < RecordCount() ? source.m_row : -1);
}

// Sorts the store's row numbers by precomputed per-column qint64 keys instead of comparing cell
// values. A null m_order means the rows keep store order.
void TRecordSet::rebuildOrder()
{
    m_order.reset();
    if (!m_store || m_sortKeys.empty())
        return;
    struct TKey
    {
        const std::vector<qint64> *keys;
        bool descending;
    };
    std::vector<TKey> keys;
    for (const TSortKey &k : m_sortKeys) {
        // Sort fields that the store does not have are skipped. If none remain, the order stays
        // null.
        const int col = m_store->FieldIndex(k.field);
        if (col >= 0)
            keys.push_back({&m_store->SortKeys(col), k.descending});
    }
    if (keys.empty())
        return;
    // Starts from 0..rowCount-1. stable_sort keeps store order among rows with equal keys.
    auto order = std::make_shared<std::vector<int>>(size_t(m_store->rowCount));
    std::iota(order->begin(), order->end(), 0);
    // With a single key, the comparison avoids the loop over keys.
    if (keys.size() == 1) {
        const std::vector<qint64> &k = *keys.front().keys;
        if (keys.front().descending)
            std::stable_sort(order->begin(), order->end(), [&k](int a, int b) { return k[size_t(a)] > k[size_t(b)]; });
        else
            std::stable_sort(order->begin(), order->end(), [&k](int a, int b) { return k[size_t(a)] < k[size_t(b)]; });
    } else {
        // The first key whose values differ decides the order. For example, with keys (A asc, B
        // desc) and rows x=(1,5), y=(1,9), A ties and B puts y first. Rows equal on every key
        // compare false, so their store order is kept.
        std::stable_sort(order->begin(), order->end(), [&keys](int a, int b) {
            for (const TKey &key : keys) {
                const qint64 x = (*key.keys)[size_t(a)];
                const qint64 y = (*key.keys)[size_t(b)];
                if (x != y)
                    return key.descending ? x > y : x < y;
            }
            return false;
        });
    }
    m_order = std::move(order);
}

// A view exists only while filtering is on and a filter is set. Otherwise m_view is null and every
// row, in m_order or store order, is visible.
void TRecordSet::rebuildView()
{
    m_view.reset();
    if (!m_store || !m_filtered || !m_filter)
        return;
    auto view = std::make_shared<std::vector<int>>();
    const TRowStore &store = *m_store;
    // The reservation covers the case where every row passes. shrink_to_fit then drops the excess.
    view->reserve(size_t(store.rowCount));
    // Walking m_order keeps the filtered rows sorted, so the order must be rebuilt before the
    // view.
    if (m_order) {
        for (int r : *m_order)
            if (m_filter(store, r))
                view->push_back(r);
    } else {
        for (int r = 0; r < store.rowCount; ++r)
            if (m_filter(store, r))
                view->push_back(r);
    }
    view->shrink_to_fit();
    m_view = std::move(view);
}

// Takes a store row captured before the rebuild. If that row is still visible, the cursor stays on
// it; otherwise it goes to the first visible row, or to -1 when none remain.
void TRecordSet::applyViewChange(int keepStoreRow)
{
    int row = visibleRowOf(keepStoreRow);
    if (row < 0)
        row = RecordCount() > 0 ? 0 : -1;
    // m_row is set before RowsChanged is emitted, so listeners already see the new position.
    m_row = row;
    emit RowsChanged();
    moveTo(row);
}

void TRecordSet::SetFilter(TRowFilter filter)
{
    m_filter = std::move(filter);
    // While closed or unfiltered, the filter is only stored; it takes effect when filtering is
    // switched on or the set is opened.
    if (!m_active || !m_filtered)
        return;
    // The store row is read through the old view, before rebuildView replaces it.
    const int keep = StoreRow(m_row);
    rebuildView();
    applyViewChange(keep);
}

void TRecordSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    // Without a filter, switching the flag changes nothing visible, so no rebuild is done.
    if (!m_active || !m_filter)
        return;
    const int keep = StoreRow(m_row);
    rebuildView();
    applyViewChange(keep);
}

// Builds a filter that matches rows whose field equals value. The column index is looked up once
// per store and cached in the mutable lambda state, and is looked up again when the filter is run
// on a different store. An unknown field matches no row.
TRecordSet::TRowFilter TRecordSet::FieldEquals(const QString &field, const QVariant &value)
{
    struct TState
    {
        const TRowStore *store = nullptr;
        int col = -1;
    };
    const QString valueText = value.toString();
    return [field, value, valueText, state = TState()](const TRowStore &store, int row) mutable {
        if (state.store != &store) {
            state.store = &store;
            state.col = store.FieldIndex(field);
        }
        if (state.col < 0)
            return false;
        const TColumnData &c = store.columns[size_t(state.col)];
        // On text columns the text is compared directly, without building a QVariant. A null value
        // matches no text cell, and null cells never match.
        if (c.storage == TColumnData::Storage::Text)
            return !value.isNull() && store.Text(row, state.col) == QStringView(valueText)
                && !store.IsNull(row, state.col);
        const QVariant cell = store.Cell(row, state.col);
        // Two nulls match, while a null and a non-null never match. Otherwise equal variants
        // match, and so do equal string forms: 5 matches "5".
        if (cell.isNull() || value.isNull())
            return cell.isNull() && value.isNull();
        return cell == value || cell.toString() == valueText;
    };
}

// Parses a comma list of "field [ASC|DESC]". For example "[Name] desc, Id" gives Name descending
// and Id ascending. Empty items are skipped, and an item of more than two words or with an unknown
// direction throws TDbError.
std::vector<TRecordSet::TSortKey> TRecordSet::parseSort(const QString &sort)
{
    std::vector<TSortKey> keys;
    const QStringList parts = sort.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.size() > 2)
            throw TDbError(QStringLiteral("排序条件“%1”无法识别").arg(part.trimmed()));
        TSortKey key;
        key.field = words.at(0);
        // One pair of surrounding brackets is stripped from the field name.
        if (key.field.startsWith(QLatin1Char('[')) && key.field.endsWith(QLatin1Char(']')))
            key.field = key.field.mid(1, key.field.size() - 2);
        if (words.size() == 2) {
            const QString dir = words.at(1).toUpper();
            if (dir == QLatin1String("DESC"))
                key.descending = true;
            else if (dir != QLatin1String("ASC"))
                throw TDbError(QStringLiteral("排序条件“%1”无法识别").arg(part.trimmed()));
        }
        keys.push_back(key);
    }
    return keys;
}

void TRecordSet::SetSort(const QString &sort)
{
    std::vector<TSortKey> keys = parseSort(sort);
    // Field names are checked only while open. The check throws before any state changes, so a
    // rejected sort leaves the previous sort in place.
    if (m_active) {
        for (const TSortKey &k : keys) {
            if (FieldIndex(k.field) < 0)
                throw TDbError(QStringLiteral("没有字段“%1”，无法排序").arg(k.field));
        }
    }
    m_sortText = sort.trimmed();
    m_sortKeys = std::move(keys);
    if (!m_active)
        return;
    const int keep = StoreRow(m_row);
    // The order is rebuilt before the view, because rebuildView walks m_order.
    rebuildOrder();
    rebuildView();
    applyViewChange(keep);
}

// ---------------------------------------------------------------------------------------------
// Master-detail

void TRecordSet::SetMasterSource(TRecordSet *master, const QString &masterField, const QString &paramName)
{
    // Connections to the previous master are cut first, so an old master no longer triggers
    // reopening.
    disconnect(m_masterScroll);
    disconnect(m_masterClose);
    // A set named as its own master is treated as having no master.
    if (master == this)
        master = nullptr;
    m_master = master;
    m_masterField = masterField;
    m_masterParam = paramName;
    if (!master)
        return;
    m_masterScroll = connect(master, &TRecordSet::AfterScroll, this, &TRecordSet::masterMoved);
    m_masterClose = connect(master, &TRecordSet::AfterClose, this, &TRecordSet::masterMoved);
    // Runs once straight away so that an open detail set follows the master's current row.
    masterMoved();
}

void TRecordSet::masterMoved()
{
    // A closed detail set is not opened by the master's movement.
    if (!m_active)
        return;
    // Runs inside the master's move, often a grid's event: the error must not leave it.
    try {
        Open();
    } catch (const TDbError &e) {
        // On failure the detail set is closed and the message is reported through OpenFailed
        // instead of the exception.
        Close();
        emit OpenFailed(e.Message());
    }
}
