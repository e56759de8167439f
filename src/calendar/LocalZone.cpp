#include "calendar/LocalZone.h"

#include "calendar/IcalTime.h"

#include <QDate>

namespace calendar {

namespace {

// A change of the clocks as the local time it happens at (before the change) and a yearly rule
// for the same weekday of the same week of the month.
icalcomponent *observance(icalcomponent_kind kind, const QTimeZone::OffsetData &before,
                          const QTimeZone::OffsetData &after, const QString &name)
{
    icalcomponent *part = icalcomponent_new(kind);
    icalcomponent_add_property(part, icalproperty_new_tzname(name.toUtf8().constData()));
    icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(before.offsetFromUtc));
    icalcomponent_add_property(part, icalproperty_new_tzoffsetto(after.offsetFromUtc));
    const QDateTime wall = after.atUtc.toOffsetFromUtc(before.offsetFromUtc);
    const QDate day = wall.date();
    // The first year of the rule, 1970, on the weekday of that week: the rule yields the rest.
    const int week = day.day() > day.daysInMonth() - 7 ? -1 : (day.day() - 1) / 7 + 1;
    static const char *const Days[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    QDate first(1970, day.month(), 1);
    if (week < 0)
        first = QDate(1970, day.month(), first.daysInMonth());
    while (first.dayOfWeek() != day.dayOfWeek())
        first = first.addDays(week < 0 ? -1 : 1);
    if (week > 0)
        first = first.addDays(7 * (week - 1));
    icalcomponent_add_property(part, icalproperty_new_dtstart(wallTime(first, wall.time())));
    const QByteArray rule = QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYDAY=%2%3")
                                .arg(day.month())
                                .arg(week)
                                .arg(QLatin1String(Days[day.dayOfWeek() - 1]))
                                .toLatin1();
    icalcomponent_add_property(
        part, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.constData())));
    return part;
}

} // namespace

icalcomponent *vtimezoneOf(const QTimeZone &zone, int year)
{
    if (!zone.isValid() || zone.id().isEmpty())
        return nullptr;
    icalcomponent *vtz = icalcomponent_new_vtimezone();
    icalcomponent_add_property(vtz, icalproperty_new_tzid(zone.id().constData()));
    const QDateTime start(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    const QTimeZone::OffsetData toSummer = zone.nextTransition(start); // or to winter, south
    const QTimeZone::OffsetData toWinter =
        toSummer.atUtc.isValid() ? zone.nextTransition(toSummer.atUtc) : QTimeZone::OffsetData();
    if (zone.hasDaylightTime() && toSummer.atUtc.isValid() && toWinter.atUtc.isValid() &&
        toSummer.atUtc.date().year() == year && toWinter.atUtc.date().year() == year) {
        // Where the year starts in summer time (the southern half of the world), its first
        // change is to standard time.
        const bool firstToSummer = toSummer.daylightTimeOffset != 0;
        const QTimeZone::OffsetData &daylight = firstToSummer ? toSummer : toWinter;
        const QTimeZone::OffsetData &standard = firstToSummer ? toWinter : toSummer;
        icalcomponent_add_component(
            vtz, observance(ICAL_XSTANDARD_COMPONENT, daylight, standard, standard.abbreviation));
        icalcomponent_add_component(
            vtz, observance(ICAL_XDAYLIGHT_COMPONENT, standard, daylight, daylight.abbreviation));
        return vtz;
    }
    // No summer time: one standard time.
    const QTimeZone::OffsetData now = zone.offsetData(start);
    icalcomponent *standard = icalcomponent_new_xstandard();
    icalcomponent_add_property(standard,
                               icalproperty_new_tzname(now.abbreviation.toUtf8().constData()));
    icalcomponent_add_property(standard, icalproperty_new_tzoffsetfrom(now.offsetFromUtc));
    icalcomponent_add_property(standard, icalproperty_new_tzoffsetto(now.offsetFromUtc));
    icalcomponent_add_property(standard,
                               icalproperty_new_dtstart(wallTime(QDate(1970, 1, 1), QTime(0, 0))));
    icalcomponent_add_component(vtz, standard);
    return vtz;
}

} // namespace calendar
