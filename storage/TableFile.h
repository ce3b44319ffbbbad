#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The rows of the first worksheet of a workbook (.xlsx) or of a comma-separated text file
// (.csv, UTF-8 or GB18030), first row included. Cells are text, numbers (double), dates
// (QDate, or QDateTime when they carry a time), booleans, or null when empty. A row is as
// long as its last non-empty cell.
struct TTableFile
{
    QList<QVariantList> rows;
    QString encoding;   // csv only: "UTF-8" or "GB18030"
};

// Reads the file chosen by its extension (.xlsx, otherwise text). Throws TDbError with a
// message for the user when the file cannot be read.
TTableFile ReadTableFile(const QString &path);
TTableFile ReadXlsxFile(const QString &path);
TTableFile ReadCsvFile(const QString &path);
// The text of a csv file's bytes: UTF-8 (with or without its byte-order mark) when they are
// valid UTF-8, GB18030 otherwise.
QString DecodeCsvText(const QByteArray &bytes, QString *encoding = nullptr);
// Splits csv text into rows of text cells (quotes as usual: "" inside a quoted cell is one
// quote; a quoted cell may hold separators and line breaks). Empty cells are null.
QList<QVariantList> ParseCsvText(const QString &text, QChar separator = QLatin1Char(','));
