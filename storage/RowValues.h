#pragma once

// The values of the row store: field kinds from declared and driver types, the stored form of a
// value, time stamps, and the orders in which cells sort. Used by the store, the loaders and
// the record set; nothing outside storage/ needs them.

#include "storage/RecordSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <QVariant>

namespace RowValues {

inline constexpr qint64 kMsecsPerDay = 86400000;

TFieldKind kindFromDeclType(const QByteArray &decl);
bool memoFromDeclType(const QByteArray &decl);
TFieldKind kindFromMetaType(int typeId);
// Money read back from a binary column: rounded to four decimals.
double roundMoney(double d);
// A driver's value in the stored form of its kind.
QVariant normalise(const QVariant &v, TFieldKind kind);
qint64 stampOf(const QDate &date, const QTime &time);
QDateTime dateTimeOf(qint64 stamp);
// "yyyy-MM-dd[ hh:mm:ss]" text to a stamp; false when it is no such text.
bool parseStamp(const char16_t *p, qsizetype n, qint64 *out);
// Text order of the grids: by code point, letter case ignored for Latin letters.
int compareText(QStringView a, QStringView b);
// 0 null, 1 number or boolean, 2 date, 3 text: nulls first, then by class.
int variantClass(const QVariant &v);
int compareVariant(const QVariant &a, const QVariant &b);
qint64 realKey(double d);
QVariant cellOf(const TColumnData &c, int row);

} // namespace RowValues
