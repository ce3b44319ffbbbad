#include "widgets/DateCheckEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

TDateCheckEdit::TDateCheckEdit(QWidget *parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateEdit(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_check);
    row->addWidget(m_edit, 1);
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setMinimumDate(QDate(1900, 1, 1));
    m_edit->setEnabled(false);
    setFocusProxy(m_check);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_edit->setEnabled(on);
        emit Changed();
    });
    connect(m_edit, &QDateEdit::dateChanged, this, &TDateCheckEdit::Changed);
}

bool TDateCheckEdit::Checked() const
{
    return m_check->isChecked();
}

void TDateCheckEdit::SetChecked(bool checked)
{
    m_check->setChecked(checked);
    m_edit->setEnabled(checked);
}

QDate TDateCheckEdit::Date() const
{
    return m_edit->date();
}

void TDateCheckEdit::SetDate(const QDate &date)
{
    m_edit->setDate(date);
}

void TDateCheckEdit::SetDisplayFormat(const QString &format)
{
    m_edit->setDisplayFormat(format);
}

QString TDateCheckEdit::DisplayFormat() const
{
    return m_edit->displayFormat();
}
