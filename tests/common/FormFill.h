#pragma once

#include <QString>
#include <QVariant>

class QWidget;
class TTestDb;

// Filling and reading a form's controls by object name, in one text form for every kind of
// control: dates "yyyy-MM-dd" (empty: an unchecked date), check boxes "1"/"0", numbers and texts
// as typed.
QWidget *control(QWidget *form, const char *name);
void put(QWidget *form, const char *name, const QString &value);
QString shown(QWidget *form, const char *name);

// A stored value in the same text form: kind 'd' date, 'T' date and time, 'b' boolean, 'n'
// number, anything else text.
QString storedText(const QVariant &v, char kind);

// Every insert and update of the table fails from now on (a trigger raises an error).
void forceFailure(TTestDb &db, const QString &table);
