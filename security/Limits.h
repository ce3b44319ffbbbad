#pragma once

#include <QList>
#include <QString>

class QAction;

// A main-window command under a permission code.
struct TLimitAction
{
    QString code;
    QAction *action = nullptr;
};
using TLimitActions = QList<TLimitAction>;

// The system operator sees every command whatever his role.
inline constexpr char kSystemOperator[] = "000";

// Shows or hides each command: all of them for the system operator, otherwise exactly those
// whose code the current role holds.
void ApplyLimits(const QString &operatorCode, const TLimitActions &actions);
