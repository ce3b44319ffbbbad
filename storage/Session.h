#pragma once

#include <QString>

// The operator who logged in last (set by the login); the audit trail records him.
extern QString CurrentOperatorCode;
extern QString CurrentOperatorName;
extern QString CurrentRoleCode;
