/*
 * Converts stored day numbers and time values to QDate and QTime and back, counting days from a
 * fixed Sunday and time in hundredths of a second plus one; 0 and values out of range map to an
 * invalid date or time, and those map back to 0.
 */
#include "store/Dates.h"

#include <ctime>

namespace store::dates {

namespace {

// Day 0 of the count: Sunday 28 December 1800.
const QDate &epoch()
{
    static const QDate day0(1800, 12, 28);
    return day0;
}

} // namespace

QDate toDate(qint64 dayNumber)
{
    if (dayNumber < FirstDay)
        return {};
    return epoch().addDays(dayNumber);
}

qint64 dayNumber(const QDate &date)
{
    if (!date.isValid())
        return 0;
    const qint64 n = epoch().daysTo(date);
    return n < FirstDay ? 0 : n;
}

QTime toTime(qint64 timeValue)
{
    if (timeValue <= 0)
        return {};
    // Subtracting the one before the modulo makes 1 midnight, and 8640001 wraps to 0 hundredths,
    // midnight again; 4320001 gives noon.
    const qint64 hundredths = (timeValue - 1) % HundredthsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(hundredths * 10));
}

qint64 timeValue(const QTime &time)
{
    if (!time.isValid())
        return 0;
    return time.msecsSinceStartOfDay() / 10 + 1;
}

int currentYear()
{
    thread_local int year = 0;
    thread_local std::time_t readAt = 0;
    const std::time_t now = std::time(nullptr);
    // The year is read again on the first call, when a minute has passed, or when the clock has
    // gone back.
    if (year == 0 || now < readAt || now - readAt >= 60) {
        year = QDate::currentDate().year();
        readAt = now;
    }
    return year;
}

} // namespace store::dates
