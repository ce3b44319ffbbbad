/*
 * Ties caption labels to their inputs for keyboard access and accessibility, and turns those
 * captions into lookups by column name for messages.
 */
#include "widgets/Caption.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

void SetCaption(QLabel *label, QWidget *input)
{
    label->setBuddy(input);
    QString name = label->text();
    // Example: "&Code :" loses its mnemonic marker, then all whitespace, then trailing colons, and
    // becomes "Code". The loop also removes repeated colons of either width.
    name.remove(QLatin1Char('&'));
    name.remove(QRegularExpression(QStringLiteral("\\s")));
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    input->setAccessibleName(name);
    // A composite input (a date with its check box) names its focusable parts too.
    const QList<QWidget *> parts = input->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *part : parts) {
        // Only direct children reachable by Tab that have no name yet take the caption, so a
        // part's own name is kept.
        if ((part->focusPolicy() & Qt::TabFocus) && part->accessibleName().isEmpty())
            part->setAccessibleName(name);
    }
}

void AddColumnCaption(QHash<QString, QString> &captions, const QString &column, const QWidget *input)
{
    // Keys are lower-cased so lookups ignore case; a later input for the same column replaces the
    // earlier caption.
    if (input && !input->accessibleName().isEmpty())
        captions.insert(column.toLower(), input->accessibleName());
}

QHash<QString, QString> ColumnCaptions(std::initializer_list<std::pair<const char *, const QWidget *>> inputs)
{
    QHash<QString, QString> captions;
    for (const auto &[column, input] : inputs)
        AddColumnCaption(captions, QString::fromLatin1(column), input);
    return captions;
}
