#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for the whole program. Tests pin the clock so that record numbers of the
// day, default dates and print dates are deterministic.
QDateTime HrmNow();
QDate HrmToday();
void PinClock(const QDateTime &moment);   // an invalid moment releases the pin
