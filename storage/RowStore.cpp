/*
 * Hands back the row store's columnar data as cells, null tests, text views, a memory estimate and
 * per-column sort keys. Each column has one storage form: 64-bit integers for whole numbers and
 * dates, doubles, signed bytes for booleans, dictionary ids into a shared character buffer for
 * text, or variants, and each form marks null its own way. SortKeys turns any form into integers
 * that order like the cells, builds them on the first request for a column and caches them in
 * m_sortKeys.
 */
#include "storage/RowValues.h"

#include <algorithm>
#include <numeric>

using namespace RowValues;

// ---------------------------------------------------------------------------------------------
// TRowStore

QVariant TRowStore::Cell(int row, int col) const
{
    return cellOf(columns[size_t(col)], row);
}

bool TRowStore::IsNull(int row, int col) const
{
    const TColumnData &c = columns[size_t(col)];
    const size_t r = size_t(row);
    // Null marks per form: the kNullInt sentinel for integers and dates, NaN for reals, a negative
    // byte for booleans, dictionary id 0 for text.
    switch (c.storage) {
    case TColumnData::Storage::Int:
    case TColumnData::Storage::Date:
        return c.ints[r] == TColumnData::kNullInt;
    case TColumnData::Storage::Real:
        return std::isnan(c.reals[r]);
    case TColumnData::Storage::Bool:
        return c.bools[r] < 0;
    case TColumnData::Storage::Text:
        return c.ids[r] == 0;
    case TColumnData::Storage::Variant:
        return c.vars[r].isNull();
    }
    return true;
}

QStringView TRowStore::Text(int row, int col) const
{
    const TColumnData &c = columns[size_t(col)];
    // The result points into the column's character buffer rather than copying it, so it holds
    // only while that buffer is not reallocated; non-text columns and null cells give an empty
    // view.
    if (c.storage != TColumnData::Storage::Text)
        return {};
    const quint32 id = c.ids[size_t(row)];
    if (id == 0)
        return {};
    // Dictionary ids start at 1, and entry id spans starts[id - 1] to starts[id]: with starts {0,
    // 3, 8}, id 2 is the five characters from offset 3.
    const quint32 from = c.starts[id - 1];
    return QStringView(c.chars.data() + from, qsizetype(c.starts[id] - from));
}

size_t TRowStore::MemoryUsage() const
{
    size_t bytes = 0;
    for (const TColumnData &c : columns) {
        bytes += c.ints.capacity() * sizeof(qint64) + c.reals.capacity() * sizeof(double)
            + c.bools.capacity() + c.ids.capacity() * sizeof(quint32) + c.starts.capacity() * sizeof(quint32)
            + c.chars.capacity() * sizeof(char16_t) + c.vars.capacity() * sizeof(QVariant);
        // Variant payloads are estimated at two bytes per string character or one per byte, plus
        // 24 bytes each.
        for (const QVariant &v : c.vars) {
            if (v.typeId() == QMetaType::QString)
                bytes += size_t(v.toString().capacity()) * 2 + 24;
            else if (v.typeId() == QMetaType::QByteArray)
                bytes += size_t(v.toByteArray().capacity()) + 24;
        }
    }
    for (const auto &keys : m_sortKeys)
        if (keys)
            bytes += keys->capacity() * sizeof(qint64);
    return bytes;
}

const std::vector<qint64> &TRowStore::SortKeys(int col) const
{
    // Slots are added lazily, one per column, so a column added after an earlier call still gets
    // its own slot.
    if (m_sortKeys.size() < columns.size())
        m_sortKeys.resize(columns.size());
    auto &slot = m_sortKeys[size_t(col)];
    if (slot)
        return *slot;
    auto keys = std::make_shared<std::vector<qint64>>(size_t(rowCount));
    const TColumnData &c = columns[size_t(col)];
    switch (c.storage) {
    case TColumnData::Storage::Int:
    case TColumnData::Storage::Date:
        std::copy(c.ints.begin(), c.ints.end(), keys->begin());
        break;
    case TColumnData::Storage::Real:
        for (int r = 0; r < rowCount; ++r)
            (*keys)[size_t(r)] = realKey(c.reals[size_t(r)]);
        break;
    case TColumnData::Storage::Bool:
        for (int r = 0; r < rowCount; ++r)
            (*keys)[size_t(r)] = c.bools[size_t(r)] < 0 ? TColumnData::kNullInt : c.bools[size_t(r)];
        break;
    case TColumnData::Storage::Text: {
        // Rank the dictionary once; rows take the rank of their text.
        const quint32 entries = quint32(c.starts.size() - 1);
        auto entryText = [&c](quint32 e) {
            return QStringView(c.chars.data() + c.starts[e], qsizetype(c.starts[e + 1] - c.starts[e]));
        };
        std::vector<quint32> order(entries);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [&](quint32 a, quint32 b) { return compareText(entryText(a), entryText(b)) < 0; });
        std::vector<qint64> rank(entries);
        qint64 next = 0;
        for (quint32 i = 0; i < entries; ++i) {
            // Equal texts held in different dictionary entries share a rank, and ranks start at 1:
            // sorted entries "a", "a", "b" get 1, 1, 2.
            if (i == 0 || compareText(entryText(order[i - 1]), entryText(order[i])) != 0)
                ++next;
            rank[order[i]] = next;
        }
        for (int r = 0; r < rowCount; ++r) {
            const quint32 id = c.ids[size_t(r)];
            (*keys)[size_t(r)] = id == 0 ? TColumnData::kNullInt : rank[id - 1];
        }
        break;
    }
    case TColumnData::Storage::Variant: {
        std::vector<int> order(static_cast<size_t>(rowCount));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return compareVariant(c.vars[size_t(a)], c.vars[size_t(b)]) < 0; });
        qint64 next = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const QVariant &v = c.vars[size_t(order[i])];
            // Rows ordered by compareVariant are numbered by distinct value, so equal variants
            // share a key; nulls come first as class 0 and get kNullInt rather than a number.
            if (i > 0 && compareVariant(c.vars[size_t(order[i - 1])], v) != 0)
                ++next;
            (*keys)[size_t(order[i])] = variantClass(v) == 0 ? TColumnData::kNullInt : next + 1;
        }
        break;
    }
    }
    slot = std::move(keys);
    return *slot;
}
