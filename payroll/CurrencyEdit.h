#pragma once

#include "storage/Money.h"

#include <QLineEdit>

// An amount of money typed in yuan with at most two decimals, right-aligned. The value is
// whole cents; text that does not read as money counts as 0.
class TCurrencyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget *parent = nullptr);

    TMoney Value() const;
    // Shows the amount with two decimals; emits ValueChanged when it differs from the shown one.
    void SetValue(TMoney value);

signals:
    // The amount changed, by typing or by SetValue.
    void ValueChanged();

private:
    TMoney m_last;
};
