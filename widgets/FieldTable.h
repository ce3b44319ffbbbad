#pragma once

#include "storage/Statement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QSpinBox;
class QWidget;
class TDateCheckEdit;
class TRecordSet;

// The fields of a record form, each declared once: the control, the column it edits, how the
// value is shown and written, and how many characters the column holds. Showing a row, emptying
// the form, binding the statement, the insert and update statements themselves and the length
// check before a save all follow from the table.
//
// A field's parameter is named after its column (":F_Name") unless Param gives it a name of its
// own; parameter names match without regard to case.
class TFieldTable
{
public:
    enum class TKind {
        Text,       // edit box, editable drop-down or memo; written trimmed or as typed
        Date,       // date picker with a tick: the empty-date rule
        DateTime,   // date and time box, stored as it is; an empty form shows now
        Money,      // exact decimal text with up to four decimals, shown with at least two
        Number,     // number with a fixed count of decimals, shown with group separators
        Integer,    // spin box
        Check,      // check box: yes/no
        Choice,     // drop-down of two items: the first is yes, the second no
        Value,      // no control: a value worked out when the statement is bound
    };

    struct TField
    {
        QWidget *control = nullptr;
        QString column;
        QString parameter;          // without the colon
        TKind kind = TKind::Text;
        int size = 0;               // texts: characters the column holds, 0 for no limit
        bool trimmed = false;       // texts: written without leading and trailing blanks
        int decimals = 0;           // numbers
        bool equalIsEmpty = false;  // dates: the first real date counts as no date too
        std::function<QVariant()> value;
    };

    // A column the statement writes besides the fields, bound by the caller under `parameter`.
    struct TKeyColumn
    {
        QString column;
        QString parameter;
    };

    explicit TFieldTable(const QString &table = QString());

    QString Table() const { return m_table; }
    void SetTable(const QString &table) { m_table = table; }
    const QList<TField> &Fields() const { return m_fields; }
    // The columns the fields write.
    QStringList Columns() const;
    // Lower-case column names and the captions of their inputs (the inputs' accessible names).
    QHash<QString, QString> Captions() const;

    // --- declaring ----------------------------------------------------------------------------
    TFieldTable &Text(QWidget *control, const QString &column, int size = 0, bool trimmed = false);
    TFieldTable &Date(TDateCheckEdit *picker, const QString &column, bool equalIsEmpty = false);
    TFieldTable &DateTime(QDateTimeEdit *box, const QString &column);
    TFieldTable &Money(QLineEdit *edit, const QString &column);
    TFieldTable &Number(QLineEdit *edit, const QString &column, int decimals);
    TFieldTable &Integer(QSpinBox *box, const QString &column);
    TFieldTable &Check(QCheckBox *box, const QString &column);
    TFieldTable &Choice(QComboBox *box, const QString &column);
    TFieldTable &Value(const QString &column, std::function<QVariant()> value);
    // Names the parameter of the field declared last.
    TFieldTable &Param(const QString &parameter);

    // --- using --------------------------------------------------------------------------------
    // Fills every control from the current row.
    void Load(const TRecordSet &row) const;
    // Empties every control: no text, no date, zero, unticked, nothing chosen.
    void Clear() const;
    // Sets the parameter of every field.
    void Bind(TRecordSet *statement) const;
    // The parameters of every field, for a statement run by a writing function.
    TParams Params() const;
    // The value a field writes.
    static QVariant ValueOf(const TField &field);
    // "Insert into T(columns) Values(:parameters)"; the extra columns come first.
    QString InsertSql(const QList<TKeyColumn> &extra = {}) const;
    // "Update T Set column = :parameter, … Where key = :ID"; every row without a key column.
    QString UpdateSql(const TKeyColumn &key = {QStringLiteral("F_ID"), QStringLiteral("ID")}) const;
    // Texts longer than their column are cut to its size and shown cut; returns one line per
    // cut field: "部门（最多50个字）" (the caption of the control without blanks and colon).
    QStringList FitTexts() const;

    // --- values of controls -------------------------------------------------------------------
    // The text of an edit box, drop-down or memo.
    static QString TextOf(const QWidget *control);
    static void SetTextOf(QWidget *control, const QString &text);
    // The empty-date rule: the stored value's yyyy-MM-dd text before 1901-08-14 (or equal to it
    // when equalIsEmpty) is no date: the picker is unticked and set to today.
    static void LoadDate(TDateCheckEdit *picker, const QVariant &stored, bool equalIsEmpty = false);
    static void ClearDate(TDateCheckEdit *picker);
    // "yyyy-MM-dd" of a ticked picker, the empty date "1900-08-14" of an unticked one.
    static QString DateParam(const TDateCheckEdit *picker);
    static void SetMoney(QLineEdit *edit, const QVariant &value);
    // The amount as exact decimal text ("4500.50"; "0" when the box is empty).
    static QString MoneyText(const QLineEdit *edit);
    static void SetNumber(QLineEdit *edit, double value, int decimals);
    static double NumberValue(const QLineEdit *edit);

private:
    TFieldTable &add(QWidget *control, const QString &column, TKind kind, int size = 0, bool trimmed = false,
                     int decimals = 0, bool equalIsEmpty = false);

    QString m_table;
    QList<TField> m_fields;
};
