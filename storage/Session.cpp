/*
 * Holds the logged-in operator's code, name and role code.
 */
#include "storage/Session.h"

QString CurrentOperatorCode;
QString CurrentOperatorName;
QString CurrentRoleCode;
