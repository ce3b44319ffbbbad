/*
 * Lets a date be absent by pairing a check box with a date editor. The real date lives in m_date.
 * The editor shows either that date or its minimum date, which the special value text turns into a
 * blank box. The showing flag lets showDate set the editor without the change handler storing the
 * blank date or emitting Changed. Ticking and SetDate emit Changed either directly or through the
 * editor.
 */
#include "widgets/DateCheckEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace {

// The lowest date of the editor stands for "no date": it shows an empty box.
const QDate kBlankDate(1900, 1, 1);

} // namespace

TDateCheckEdit::TDateCheckEdit(QWidget *parent)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateEdit(this)), m_date(QDate::currentDate())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_check);
    row->addWidget(m_edit, 1);
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setMinimumDate(kBlankDate);
    // The single space makes the minimum date appear blank; ShownText trims it down to an empty
    // string.
    m_edit->setSpecialValueText(QStringLiteral(" "));
    m_edit->setEnabled(false);
    showDate();
    setFocusProxy(m_check);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_edit->setEnabled(on);
        showDate();
        emit Changed();
    });
    connect(m_edit, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (m_showing)
            return;
        // A blank (minimum) date picked while ticked is not stored, so m_date keeps its earlier
        // value and returns on the next showDate.
        if (m_check->isChecked() && date != kBlankDate)
            m_date = date;
        emit Changed();
    });
}

// A ticked box shows the date; an unticked one shows nothing (the date is kept for the tick).
void TDateCheckEdit::showDate()
{
    m_showing = true;
    m_edit->setDate(m_check->isChecked() ? m_date : kBlankDate);
    m_showing = false;
}

bool TDateCheckEdit::Checked() const
{
    return m_check->isChecked();
}

void TDateCheckEdit::SetChecked(bool checked)
{
    m_check->setChecked(checked);
    m_edit->setEnabled(checked);
    showDate();
}

QDate TDateCheckEdit::Date() const
{
    return m_date;
}

void TDateCheckEdit::SetDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    // Dates up to the blank date are raised to the day after it, since the blank date itself would
    // display empty. For example, 1899-05-01 becomes 1900-01-02.
    m_date = date < kBlankDate.addDays(1) ? kBlankDate.addDays(1) : date;
    // While unticked the editor keeps showing the blank, so no dateChanged comes and Changed is
    // emitted here instead.
    if (m_check->isChecked())
        m_edit->setDate(m_date);   // Changed follows from the editor
    else
        emit Changed();
}

void TDateCheckEdit::SetDisplayFormat(const QString &format)
{
    m_edit->setDisplayFormat(format);
}

QString TDateCheckEdit::DisplayFormat() const
{
    return m_edit->displayFormat();
}

QString TDateCheckEdit::ShownText() const
{
    return m_edit->text().trimmed();
}
