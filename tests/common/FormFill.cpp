/*
 * Lets a test fill and read form controls by object name through one text convention, and turns
 * stored database values into the same text. put and shown both find the widget through control
 * and then branch on its kind, so a value put is read back the same way. storedText gives a
 * database value in the text that shown gives for a form, so the two compare directly.
 * forceFailure installs triggers for whichever engine TTestDb selects.
 */
#include "FormFill.h"

#include "TestDb.h"

#include "storage/SqlDialect.h"
#include "widgets/DateCheckEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

QWidget *control(QWidget *form, const char *name)
{
    // findChild searches all descendants recursively, so the first widget with that object name
    // anywhere under the form is taken.
    auto *w = form->findChild<QWidget *>(QLatin1String(name));
    // A missing control only warns. The null pointer then matches none of the casts, so put does
    // nothing and shown returns "<unknown>".
    if (!w)
        qWarning("no control %s", name);
    return w;
}

void put(QWidget *form, const char *name, const QString &value)
{
    QWidget *w = control(form, name);
    // The order of the casts decides which branch a widget takes. An empty value unchecks the date
    // and leaves the stored date as it was.
    if (auto *d = qobject_cast<TDateCheckEdit *>(w)) {
        d->SetChecked(!value.isEmpty());
        if (!value.isEmpty())
            d->SetDate(QDate::fromString(value, Qt::ISODate));
    } else if (auto *dt = qobject_cast<QDateTimeEdit *>(w))
        dt->setDateTime(QDateTime::fromString(value, Qt::ISODate));
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(value == QLatin1String("1"));
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // An editable combo takes the text as typed, even if it is not in the list. A fixed one
        // selects the matching item; findText gives -1 for an unknown text, which clears the
        // selection.
        if (c->isEditable())
            c->setEditText(value);
        else
            c->setCurrentIndex(c->findText(value));
    } else if (auto *s = qobject_cast<QSpinBox *>(w))
        s->setValue(value.toInt());
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(value);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(value);
}

QString shown(QWidget *form, const char *name)
{
    QWidget *w = control(form, name);
    if (auto *d = qobject_cast<TDateCheckEdit *>(w))
        return d->Checked() ? d->Date().toString(Qt::ISODate) : QString();
    if (auto *dt = qobject_cast<QDateTimeEdit *>(w))
        return dt->dateTime().toString(Qt::ISODate);
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return QString::number(s->value());
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    // Returned for a missing or unhandled control, so a comparison fails visibly instead of
    // matching an empty text.
    return QStringLiteral("<unknown>");
}

QString storedText(const QVariant &v, char kind)
{
    switch (kind) {
    case 'd':
        return DateText(v);
    case 'T':
        // Date-time values are formatted with a space instead of the ISO "T". Anything else is
        // passed through as its string form.
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                  : v.toString();
    case 'b':
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case 'n':
        // With 'g' and 15 significant digits, 12345678.91 stays 12345678.91 and 2.0 becomes 2, so
        // trailing zeros never spoil a comparison.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

void forceFailure(TTestDb &db, const QString &table)
{
    if (TTestDb::IsPostgres()) {
        // PostgreSQL triggers call a function, so one function raising the error serves every
        // table. CREATE OR REPLACE lets later calls redefine it without failing.
        db.Exec("CREATE OR REPLACE FUNCTION hrm_forced_failure() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                "'forced failure'; END $$ LANGUAGE plpgsql");
        db.Exec(QStringLiteral("CREATE TRIGGER hrm_forced_failure BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                               "EXECUTE FUNCTION hrm_forced_failure()")
                    .arg(table));
        return;
    }
    // SQLite needs one trigger per event, named after the event. RAISE(ABORT) makes the triggering
    // statement fail.
    for (const char *event : {"INSERT", "UPDATE"})
        db.Exec(QStringLiteral("CREATE TRIGGER hrm_fail_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                               "'forced failure'); END")
                    .arg(QLatin1String(event), table));
}
