#pragma once

#include <QHash>
#include <QString>
#include <initializer_list>
#include <utility>

class QLabel;
class QWidget;

// Makes the label the caption of the input: its buddy (Alt+letter reaches it) and the input's
// accessible name (the caption without blanks and trailing colon).
void SetCaption(QLabel *label, QWidget *input);

// Column captions for messages that name columns: the caption of `input` (its accessible name)
// under the lower-case column name; nothing when the input has no caption.
void AddColumnCaption(QHash<QString, QString> &captions, const QString &column, const QWidget *input);
QHash<QString, QString> ColumnCaptions(std::initializer_list<std::pair<const char *, const QWidget *>> inputs);
