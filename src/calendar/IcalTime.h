#pragma once

#include <QDateTime>

#include <libical/ical.h>

namespace calendar {

// A time on a wall clock as libical holds it, without a zone: the property that carries it
// names the zone (TZID), or none for a floating time.
inline icaltimetype wallTime(const QDate &date, const QTime &time)
{
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    const QTime at = time.isValid() ? time : QTime(0, 0);
    t.hour = at.hour();
    t.minute = at.minute();
    t.second = at.second();
    return t;
}

} // namespace calendar
