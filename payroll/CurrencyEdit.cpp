/*
 * Right-aligned money input whose validator allows an optional minus, up to thirteen digits and
 * two decimals; ValueChanged fires only when the parsed amount changes.
 */
#include "payroll/CurrencyEdit.h"

#include <QRegularExpressionValidator>

TCurrencyEdit::TCurrencyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,13}(\\.\\d{0,2})?")), this));
    setText(TMoney().ToString());
    connect(this, &QLineEdit::textChanged, this, [this] {
        const TMoney now = Value();
        // Typing "1.5" and then "1.50" changes the text but not the amount, so no signal.
        if (now != m_last) {
            m_last = now;
            emit ValueChanged();
        }
    });
}

TMoney TCurrencyEdit::Value() const
{
    return TMoney::Parse(text()).value_or(TMoney());
}

void TCurrencyEdit::SetValue(TMoney value)
{
    setText(value.ToString());
}
