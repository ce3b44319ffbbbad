#include "widgets/Caption.h"

#include <QLabel>
#include <QRegularExpression>

void SetCaption(QLabel *label, QWidget *input)
{
    label->setBuddy(input);
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    name.remove(QRegularExpression(QStringLiteral("\\s")));
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    input->setAccessibleName(name);
}
