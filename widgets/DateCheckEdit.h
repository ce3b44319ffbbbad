#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

// A date picker with a check box: unchecked means "no date" and the box beside it is empty. The
// picker is usable only while the box is ticked; its date is kept for the tick.
class TDateCheckEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TDateCheckEdit(QWidget *parent = nullptr);

    bool Checked() const;
    void SetChecked(bool checked);
    QDate Date() const;
    void SetDate(const QDate &date);
    void SetDisplayFormat(const QString &format);   // "yyyy-MM-dd", "yyyy-MM", "yyyy"
    QString DisplayFormat() const;
    // The text the picker shows (empty while unticked).
    QString ShownText() const;

    QCheckBox *CheckBox() const { return m_check; }
    QDateEdit *Editor() const { return m_edit; }

signals:
    void Changed();

private:
    void showDate();

    QCheckBox *m_check;
    QDateEdit *m_edit;
    QDate m_date;
    bool m_showing = false;
};
