/*
 * Shows each listed action when the trimmed code is the system operator or dmData holds its
 * permission; null actions are skipped.
 */
#include "security/Limits.h"

#include "data/DataDm.h"

#include <QAction>

void ApplyLimits(const QString &operatorCode, const TLimitActions &actions)
{
    const bool system = operatorCode.trimmed() == QLatin1String(kSystemOperator);
    for (const TLimitAction &a : actions) {
        if (a.action)
            a.action->setVisible(system || (dmData && dmData->HasLimit(a.code)));
    }
}
