/*
 * Keeps an ordered list of form fields, each pairing a control with a column, a kind and a
 * parameter name, and drives every record operation from that list. The declaring methods append
 * through add and return the table for chaining, and Param renames the field declared last. Load
 * and Clear write into the controls by kind. ValueOf reads a control back into the value that Bind
 * or Params sets under the field's parameter. InsertSql and UpdateSql list columns and parameters
 * in the same field order.
 */
#include "widgets/FieldTable.h"

#include "widgets/Caption.h"

#include "storage/Clock.h"
#include "storage/RecordSet.h"
#include "storage/SqlDialect.h"
#include "widgets/DateCheckEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {

// Stored dates whose text sorts before this one load as no date; with equalIsEmpty this one does
// too.
const QString kFirstRealDate = QStringLiteral("1901-08-14");
// Written for an unticked picker; as text it sorts before kFirstRealDate, so a saved empty date
// loads back unticked.
const QString kEmptyDateText = QStringLiteral("1900-08-14");

// The text cut to at most `size` characters, never between the halves of a surrogate pair.
QString cutText(const QString &text, int size)
{
    if (text.size() <= size)
        return text;
    qsizetype n = size;
    // A high surrogate in the last kept position would lose its low half, so it is dropped as
    // well: "ab" followed by one two-unit character, cut to 3, gives "ab".
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Plain decimal text of a value with at most `decimals` decimals and no trailing zeros.
QString plainNumber(double value, int decimals)
{
    // Fixed notation avoids exponent forms; 4500.5 with four decimals gives "4500.5000", which is
    // trimmed below to "4500.5".
    QString t = QString::number(value, 'f', decimals);
    // Zeros are stripped only after a dot, so integer text such as "4500" keeps its zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // A tiny negative value rounds to "-0.0000", which the trimming leaves as "-0"; it is shown as
    // "0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

QString parameterOf(const QString &name)
{
    return QLatin1Char(':') + name;
}

} // namespace

TFieldTable::TFieldTable(const QString &table)
    : m_table(table)
{
}

// --- declaring ------------------------------------------------------------------------------

TFieldTable &TFieldTable::add(QWidget *control, const QString &column, TKind kind, int size, bool trimmed,
                              int decimals, bool equalIsEmpty)
{
    // The column is passed twice, so the parameter is named after the column until Param renames
    // it.
    m_fields.append({control, column, column, kind, size, trimmed, decimals, equalIsEmpty, {}});
    return *this;
}

TFieldTable &TFieldTable::Param(const QString &parameter)
{
    // Applies to the field declared most recently, so it must follow a declaration in the chain.
    m_fields.last().parameter = parameter;
    return *this;
}

TFieldTable &TFieldTable::Text(QWidget *control, const QString &column, int size, bool trimmed)
{
    return add(control, column, TKind::Text, size, trimmed);
}

TFieldTable &TFieldTable::Date(TDateCheckEdit *picker, const QString &column, bool equalIsEmpty)
{
    return add(picker, column, TKind::Date, 0, false, 0, equalIsEmpty);
}

TFieldTable &TFieldTable::DateTime(QDateTimeEdit *box, const QString &column)
{
    return add(box, column, TKind::DateTime);
}

TFieldTable &TFieldTable::Money(QLineEdit *edit, const QString &column)
{
    return add(edit, column, TKind::Money);
}

TFieldTable &TFieldTable::Number(QLineEdit *edit, const QString &column, int decimals)
{
    return add(edit, column, TKind::Number, 0, false, decimals);
}

TFieldTable &TFieldTable::Integer(QSpinBox *box, const QString &column)
{
    return add(box, column, TKind::Integer);
}

TFieldTable &TFieldTable::Check(QCheckBox *box, const QString &column)
{
    return add(box, column, TKind::Check);
}

TFieldTable &TFieldTable::Choice(QComboBox *box, const QString &column)
{
    return add(box, column, TKind::Choice);
}

TFieldTable &TFieldTable::Value(const QString &column, std::function<QVariant()> value)
{
    // With no control, Load and Clear skip this field and ValueOf calls the function when binding.
    add(nullptr, column, TKind::Value);
    m_fields.last().value = std::move(value);
    return *this;
}

// --- using ----------------------------------------------------------------------------------

QStringList TFieldTable::Columns() const
{
    QStringList columns;
    for (const TField &f : m_fields)
        columns << f.column;
    return columns;
}

QHash<QString, QString> TFieldTable::Captions() const
{
    QHash<QString, QString> captions;
    for (const TField &f : m_fields)
        AddColumnCaption(captions, f.column, f.control);
    return captions;
}

void TFieldTable::Load(const TRecordSet &row) const
{
    for (const TField &f : m_fields) {
        // Value fields have no column in the row, so nothing is read for them.
        const QVariant stored = f.kind == TKind::Value ? QVariant() : row.FieldValue(f.column);
        switch (f.kind) {
        case TKind::Text:
            // Text takes the row's string form rather than the raw variant.
            SetTextOf(f.control, row.AsString(f.column));
            break;
        case TKind::Date:
            LoadDate(static_cast<TDateCheckEdit *>(f.control), stored, f.equalIsEmpty);
            break;
        case TKind::DateTime: {
            const QDateTime at = stored.toDateTime();
            // A null or unparsable stored value gives an invalid QDateTime, which falls back to
            // HrmNow().
            static_cast<QDateTimeEdit *>(f.control)->setDateTime(at.isValid() ? at : HrmNow());
            break;
        }
        case TKind::Money:
            SetMoney(static_cast<QLineEdit *>(f.control), stored);
            break;
        case TKind::Number:
            SetNumber(static_cast<QLineEdit *>(f.control), stored.toDouble(), f.decimals);
            break;
        case TKind::Integer:
            static_cast<QSpinBox *>(f.control)->setValue(stored.toInt());
            break;
        case TKind::Check:
            static_cast<QCheckBox *>(f.control)->setChecked(stored.toBool());
            break;
        case TKind::Choice:
            // A true value selects the first item and any other value the second.
            static_cast<QComboBox *>(f.control)->setCurrentIndex(stored.toBool() ? 0 : 1);
            break;
        case TKind::Value:
            break;
        }
    }
}

void TFieldTable::Clear() const
{
    for (const TField &f : m_fields) {
        switch (f.kind) {
        case TKind::Text:
            SetTextOf(f.control, QString());
            break;
        case TKind::Date:
            ClearDate(static_cast<TDateCheckEdit *>(f.control));
            break;
        case TKind::DateTime:
            static_cast<QDateTimeEdit *>(f.control)->setDateTime(HrmNow());
            break;
        case TKind::Money:
            SetMoney(static_cast<QLineEdit *>(f.control), QVariant());
            break;
        case TKind::Number:
            SetNumber(static_cast<QLineEdit *>(f.control), 0.0, f.decimals);
            break;
        case TKind::Integer:
            static_cast<QSpinBox *>(f.control)->setValue(0);
            break;
        case TKind::Check:
            static_cast<QCheckBox *>(f.control)->setChecked(false);
            break;
        case TKind::Choice:
            static_cast<QComboBox *>(f.control)->setCurrentIndex(-1);
            break;
        case TKind::Value:
            break;
        }
    }
}

// Reads a field in the form it is bound with: text as typed or trimmed, dates as text, money as
// decimal text, and Choice as whether the first item is chosen.
QVariant TFieldTable::ValueOf(const TField &f)
{
    switch (f.kind) {
    case TKind::Text: {
        const QString text = TextOf(f.control);
        return f.trimmed ? text.trimmed() : text;
    }
    case TKind::Date:
        return DateParam(static_cast<const TDateCheckEdit *>(f.control));
    case TKind::DateTime:
        return static_cast<const QDateTimeEdit *>(f.control)->dateTime();
    case TKind::Money:
        return MoneyText(static_cast<const QLineEdit *>(f.control));
    case TKind::Number:
        return NumberValue(static_cast<const QLineEdit *>(f.control));
    case TKind::Integer:
        return static_cast<const QSpinBox *>(f.control)->value();
    case TKind::Check:
        return static_cast<const QCheckBox *>(f.control)->isChecked();
    case TKind::Choice:
        return static_cast<const QComboBox *>(f.control)->currentIndex() == 0;
    case TKind::Value:
        return f.value ? f.value() : QVariant();
    }
    return {};
}

void TFieldTable::Bind(TRecordSet *statement) const
{
    // Binds each field under its parameter name, which carries no colon.
    for (const TField &f : m_fields)
        statement->SetParam(f.parameter, ValueOf(f));
}

TParams TFieldTable::Params() const
{
    TParams params;
    for (const TField &f : m_fields)
        params.insert(f.parameter, ValueOf(f));
    return params;
}

QString TFieldTable::InsertSql(const QList<TKeyColumn> &extra) const
{
    QStringList columns, parameters;
    // Columns and parameters are appended in the same loops, so position i of each list belongs
    // together; extra {F_ID, ID} and one field F_Name on table T give "Insert into T(F_ID,F_Name)
    // Values(:ID,:F_Name)".
    for (const TKeyColumn &c : extra) {
        columns << c.column;
        parameters << parameterOf(c.parameter);
    }
    for (const TField &f : m_fields) {
        columns << f.column;
        parameters << parameterOf(f.parameter);
    }
    return QStringLiteral("Insert into %1(%2) Values(%3)")
        .arg(m_table, columns.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
}

QString TFieldTable::UpdateSql(const TKeyColumn &key) const
{
    QStringList sets;
    for (const TField &f : m_fields)
        sets << f.column + QStringLiteral(" = ") + parameterOf(f.parameter);
    QString sql = QStringLiteral("Update %1 Set %2").arg(m_table, sets.join(QLatin1Char(',')));
    // An empty key column gives no Where clause, so the statement updates every row.
    if (!key.column.isEmpty())
        sql += QStringLiteral(" Where %1 = %2").arg(key.column, parameterOf(key.parameter));
    return sql;
}

QStringList TFieldTable::FitTexts() const
{
    QStringList cut;
    for (const TField &f : m_fields) {
        if (f.kind != TKind::Text || f.size <= 0)
            continue;
        const QString text = TextOf(f.control);
        // Length is measured on the text as it would be written, so a trimmed field is also cut
        // and shown trimmed.
        const QString stored = f.trimmed ? text.trimmed() : text;
        if (stored.size() <= f.size)
            continue;
        SetTextOf(f.control, cutText(stored, f.size));
        // Each line names the control by its accessible name, followed by the size.
        cut << QStringLiteral("%1（最多%2个字）").arg(f.control->accessibleName()).arg(f.size);
    }
    return cut;
}

// --- values of controls ---------------------------------------------------------------------

QString TFieldTable::TextOf(const QWidget *control)
{
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(control))
        return c->currentText();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(control))
        return m->toPlainText();
    return {};
}

void TFieldTable::SetTextOf(QWidget *control, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(control)) {
        // An editable drop-down takes the text as typed; a fixed one selects the item whose text
        // matches.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        m->setPlainText(text);
}

void TFieldTable::LoadDate(TDateCheckEdit *picker, const QVariant &stored, bool equalIsEmpty)
{
    const QString text = DateText(stored);
    // Dates compare as yyyy-MM-dd text, which orders them by date.
    const bool empty = text.isEmpty() || text < kFirstRealDate || (equalIsEmpty && text == kFirstRealDate);
    if (empty) {
        ClearDate(picker);
        return;
    }
    // Only a date at or after kFirstRealDate reaches here and ticks the picker.
    picker->SetDate(QDate::fromString(text, Qt::ISODate));
    picker->SetChecked(true);
}

void TFieldTable::ClearDate(TDateCheckEdit *picker)
{
    // An unticked picker still holds HrmToday() as its date.
    picker->SetDate(HrmToday());
    picker->SetChecked(false);
}

QString TFieldTable::DateParam(const TDateCheckEdit *picker)
{
    return picker->Checked() ? picker->Date().toString(QStringLiteral("yyyy-MM-dd")) : kEmptyDateText;
}

void TFieldTable::SetMoney(QLineEdit *edit, const QVariant &value)
{
    // Money comes back rounded to four decimals; at least two are shown.
    QString t = plainNumber(value.isNull() ? 0.0 : value.toDouble(), 4);
    // Pads to two decimals: 4500.5 gives "4500.5" and then "4500.50", 12 gives "12.00", and 1.2345
    // keeps its four.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        t += QStringLiteral(".00");
    else if (t.size() - dot - 1 < 2)
        t += QString(2 - (t.size() - dot - 1), QLatin1Char('0'));
    edit->setText(t);
}

QString TFieldTable::MoneyText(const QLineEdit *edit)
{
    // Tidies typed text: " 12. " gives "12" and ".5" gives "0.5". An empty box or a lone dot gives
    // "0", and other text passes through unchanged.
    QString t = edit->text().trimmed();
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    if (t.isEmpty())
        return QStringLiteral("0");
    return t;
}

void TFieldTable::SetNumber(QLineEdit *edit, double value, int decimals)
{
    QString t = plainNumber(value, decimals);
    // The sign is taken off first, so "-123456" is grouped as "-123,456" rather than "-,123,456".
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    qsizetype end = t.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = t.size();
    // Commas go in from the right so earlier positions stay valid: "1234567.89" gets one at 4 and
    // then at 1, giving "1,234,567.89".
    for (qsizetype i = end - 3; i > 0; i -= 3)
        t.insert(i, QLatin1Char(','));
    edit->setText(negative ? QLatin1Char('-') + t : t);
}

double TFieldTable::NumberValue(const QLineEdit *edit)
{
    QString t = edit->text();
    // Group commas are removed before parsing; text that still does not parse gives 0.
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}
