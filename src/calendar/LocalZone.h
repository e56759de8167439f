#pragma once

#include <QTimeZone>

#include <libical/ical.h>

// The local time zone as a VTIMEZONE of the rules it keeps now (its standard time, and its
// summer time as a yearly rule when it has one), the form calendar programs write and every
// reader takes; null when the zone has no name.
namespace calendar {

icalcomponent *vtimezoneOf(const QTimeZone &zone, int year);

} // namespace calendar
