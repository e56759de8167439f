/*
 * Computes a task's next occurrence strictly after a reference moment by stepping one period at a
 * time with QDate's own arithmetic. The anonymous-namespace helpers supply the steps: month
 * carrying, weekday candidates, the week-of-month test and millisecond times.
 * stepwiseNextOccurrence switches on the repeat kind and loops until the date, or for minute and
 * hour steps the date and time, passes the reference. It then writes the result into a copy of the
 * task. A Once task is only marked completed and keeps its date.
 */
#include "StepwiseOccurrence.h"

#include <algorithm>

using namespace scheduler;

namespace {

constexpr qint64 DayMs = 86400000;
// Caps the whole days added in a single step when an interval is longer than a day, so one addDays
// call never jumps more than 255 days.
constexpr qint64 MostDaysPerStep = 255;

// Day `day` of a month counted from `month` of `year`, carrying past the month's end: day 31
// of February is 3 March.
QDate carried(int year, int month, int day)
{
    // Counts months from year 0 and floors the division so months before it still map to a valid
    // year. For carried(2023, 13, 5), months is 24288, y is 2024 and the month is 1, giving 5
    // January 2024.
    const int months = year * 12 + month - 1;
    const int y = months >= 0 ? months / 12 : (months - 11) / 12;
    return QDate(y, months - y * 12 + 1, 1).addDays(day - 1);
}

int weekdayIndex(const QDate &d) // 0 Sunday
{
    // QDate numbers Monday 1 to Sunday 7, so the modulo turns Sunday into 0 and leaves the other
    // days as they are.
    return d.dayOfWeek() % 7;
}

QDate nextCandidate(const Schedule &s, QDate d)
{
    d = d.addDays(1);
    // With no weekday bits set, every day is a candidate, so the step is a single day.
    while (s.weekdays.any() && !s.weekdays.test(size_t(weekdayIndex(d))))
        d = d.addDays(1);
    return d;
}

bool weekAccepted(const Schedule &s, const QDate &d)
{
    if (s.weeksOfMonth.none() && !s.lastWeek)
        return true;
    // Days 1–7 are week 1, 8–14 week 2, up to 22–28 week 4; days 29–31 get 0 and can only match
    // through lastWeek. lastWeek holds for any day whose date seven days on falls in another
    // month, which means the month's last seven days.
    const int week = d.day() <= 28 ? (d.day() - 1) / 7 + 1 : 0;
    return (week >= 1 && s.weeksOfMonth.test(size_t(week - 1))) ||
           (s.lastWeek && d.addDays(7).month() != d.month());
}

QDate monthEnd(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// A moment in milliseconds from the task's start of day; a blank time is a hundredth before
// midnight, as the engine counts it.
qint64 msOf(const QTime &t)
{
    return t.isValid() ? t.msecsSinceStartOfDay() : -10;
}

bool before(const QDate &d, qint64 ms, const QDate &rd, qint64 rms)
{
    return d < rd || (d == rd && ms < rms);
}

} // namespace

// The reference's date is what the loops compare against, except for minute and hour steps, which
// also compare times. Steps continue while the date is on or before it, so the result always lies
// strictly after the reference day.
NextStep stepwiseNextOccurrence(const Task &task, const Moment &reference)
{
    NextStep out{task};
    Schedule &s = out.task.schedule;
    QDate d = task.next.date;
    const QDate r = reference.date;
    switch (s.repeat) {
    case Repeat::Once:
        out.task.completed = true;
        return out;
    case Repeat::Monthly:
        // Each step carries from the date reached, so a month-end day drifts. For example, 31
        // January 2023 becomes carried(2023, 2, 31), which is 3 March, and then 3 April.
        while (d <= r)
            d = carried(d.year(), d.month() + 1, d.day());
        break;
    case Repeat::Yearly:
        while (d <= r)
            d = carried(d.year() + 1, d.month(), d.day());
        break;
    case Repeat::DaysOfWeek:
        while (d <= r)
            d = nextCandidate(s, d);
        break;
    case Repeat::DayOfMonth:
        // The month end of the later of the two dates is taken first. If the reference is itself
        // that month end, for example 30 April, the result is not after it, so the end of the next
        // month, 31 May, is taken.
        if (s.lastDayOfMonth) {
            d = monthEnd(std::max(d, r));
            if (d <= r)
                d = monthEnd(d.addDays(1));
            break;
        }
        // At least one step is always taken, then the candidate is moved past the reference. The
        // whole step repeats until the week-of-month rule accepts the date.
        do {
            d = nextCandidate(s, d);
            while (d <= r)
                d = nextCandidate(s, d);
        } while (!weekAccepted(s, d));
        break;
    case Repeat::Every:
    case Repeat::Unset: {
        // A zero or negative interval is raised to 1 and written back into the result's schedule;
        // without this, the stepping loops below would never advance.
        s.every = std::max<qint64>(s.every, 1);
        const qint64 n = s.every;
        switch (s.unit) {
        case Unit::Minutes:
        case Unit::Hours: {
            const qint64 unitMs = s.unit == Unit::Minutes ? 60000 : 3600000;
            const qint64 perDay = s.unit == Unit::Minutes ? 1440 : 24;
            const qint64 rms = msOf(reference.time);
            qint64 ms = msOf(task.next.time);
            while (before(d, ms, r, rms)) {
                // When the interval exceeds a day, whole days go straight into the date and only
                // the remainder goes into the time. For example, every 30 hours adds one day plus
                // 6 × 3600000 ms.
                if (n > perDay) {
                    d = d.addDays(std::min(n / perDay, MostDaysPerStep));
                    ms += (n % perDay) * unitMs;
                } else {
                    ms += n * unitMs;
                }
                // Carries any time of a day or more into whole days, keeping ms within one day.
                while (ms >= DayMs) {
                    ms -= DayMs;
                    d = d.addDays(1);
                }
            }
            out.task.next.time = ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(int(ms));
            break;
        }
        case Unit::Days:
        case Unit::Weeks:
            while (d <= r)
                d = d.addDays(s.unit == Unit::Days ? n : 7 * n);
            break;
        case Unit::Months:
            while (d <= r)
                d = carried(d.year(), d.month() + int(n), d.day());
            break;
        case Unit::Years:
            while (d <= r)
                d = carried(d.year() + int(n), d.month(), d.day());
            break;
        case Unit::Unknown:
            // For an unknown unit, the date only moves to at least the day after the reference,
            // and the result is flagged so callers can tell the step was not a real period.
            d = std::max(d, r.addDays(1));
            out.unitKnown = false;
            break;
        }
        break;
    }
    }
    out.task.next.date = d;
    return out;
}
