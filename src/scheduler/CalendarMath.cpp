/*
 * Converts between day counts and calendar dates. The first four functions wrap store::dates; the
 * rest derive years, months and weeks from Julian days offset by day zero.
 */
#include "scheduler/CalendarMath.h"

#include "store/Dates.h"

#include <QDate>

namespace scheduler::calendar {

namespace {

// Day numbers count from Sunday 28 December 1800, whose Julian day is this.
const qint64 JulianOfDayZero = QDate(1800, 12, 28).toJulianDay();

} // namespace

qint64 dayOf(const QDate &date)
{
    return store::dates::dayNumber(date);
}

QDate dateOf(qint64 day)
{
    return store::dates::toDate(day);
}

qint64 hundredthsOf(const QTime &time)
{
    return store::dates::timeValue(time);
}

QTime timeOf(qint64 hundredths)
{
    return store::dates::toTime(hundredths);
}

Ymd ymd(qint64 day)
{
    const QDate d = QDate::fromJulianDay(JulianOfDayZero + day);
    return {d.year(), d.month(), d.day()};
}

qint64 buildDate(int month, int day, int year)
{
    // Months are counted from year 0 and split by floor division. Month 14 of 1997 gives 23977
    // months, which is year 1998, month 2; month 0 is December of the year before.
    const int months = year * 12 + (month - 1);
    const int y = months >= 0 ? months / 12 : (months - 11) / 12;
    const int m = months - y * 12 + 1;
    return QDate(y, m, 1).toJulianDay() - JulianOfDayZero + (day - 1);
}

qint64 lastDayOfMonth(qint64 day)
{
    const Ymd d = ymd(day);
    return buildDate(d.month + 1, 1, d.year) - 1;
}

int weekOfMonth(qint64 day)
{
    const int d = ymd(day).day;
    return d <= 28 ? (d - 1) / 7 + 1 : 0;
}

bool inLastWeek(qint64 day)
{
    // Jan 25 plus seven days is Feb 1, so Jan 25 is in the last week; Jan 24 plus seven is Jan 31,
    // so it is not.
    return ymd(day + 7).month != ymd(day).month;
}

} // namespace scheduler::calendar
