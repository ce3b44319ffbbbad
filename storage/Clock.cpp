/*
 * Returns the pinned moment while one is set, and the system clock otherwise.
 */
#include "storage/Clock.h"

namespace {
QDateTime g_pinned;
}

QDateTime HrmNow()
{
    return g_pinned.isValid() ? g_pinned : QDateTime::currentDateTime();
}

QDate HrmToday()
{
    return HrmNow().date();
}

void PinClock(const QDateTime &moment)
{
    g_pinned = moment;
}
