#include "scheduler/Occurrence.h"

#include "scheduler/CalendarMath.h"
#include "store/MessagePresenter.h"

#include <algorithm>

namespace scheduler {

using namespace calendar;

namespace {

constexpr qint64 DayLength = HundredthsPerDay;
constexpr qint64 Minute = 6000;
constexpr qint64 Hour = 360000;
constexpr qint64 MostDaysPerStep = 255;

bool weekdaySelected(const Schedule &s, qint64 day)
{
    return s.weekdays.test(size_t(weekday(day)));
}

// Day of Month: the date's week of the month (1st to 4th, or the last seven days) is one the
// schedule takes.
bool weekFlagMatches(const Schedule &s, qint64 day)
{
    const int week = weekOfMonth(day);
    if (week >= 1 && s.weeksOfMonth.test(size_t(week - 1)))
        return true;
    return s.lastWeek && inLastWeek(day);
}

// A schedule without any week takes every week.
bool weekAccepted(const Schedule &s, qint64 day)
{
    return (!s.lastWeek && s.weeksOfMonth.none()) || weekFlagMatches(s, day);
}

// The next day, or the next selected weekday when any is selected.
qint64 nextCandidate(const Schedule &s, qint64 day)
{
    ++day;
    while (s.weekdays.any() && !weekdaySelected(s, day))
        ++day;
    return day;
}

qint64 monthEnd(qint64 date, qint64 reference)
{
    const qint64 end = lastDayOfMonth(std::max(date, reference));
    return end > reference ? end : lastDayOfMonth(end + 1);
}

// One step of a repetition in minutes or hours; `perDay` units make a day.
void addTimeStep(qint64 &date, qint64 &time, qint64 count, qint64 unit, qint64 perDay)
{
    if (count > perDay) {
        date += std::min(count / perDay, MostDaysPerStep);
        time += (count % perDay) * unit;
    } else {
        time += count * unit;
    }
    while (time > DayLength) {
        time -= DayLength;
        ++date;
    }
}

qint64 stepLength(qint64 count, qint64 unit, qint64 perDay)
{
    return count > perDay
               ? std::min(count / perDay, MostDaysPerStep) * DayLength + (count % perDay) * unit
               : count * unit;
}

int compareCounts(qint64 date1, qint64 time1, qint64 date2, qint64 time2)
{
    if (date1 != date2)
        return date1 < date2 ? -1 : 1;
    if (time1 != time2)
        return time1 < time2 ? -1 : 1;
    return 0;
}

qint64 monthsOn(qint64 date, qint64 reference, int months)
{
    // Until the day no longer carries (29 to 31), go as the rule goes; a carried day is at most
    // 3 and never carries again, so from then on the months can be counted.
    while (date <= reference && ymd(date).day > 28) {
        const Ymd d = ymd(date);
        date = buildDate(d.month + months, d.day, d.year);
    }
    if (date > reference)
        return date;
    const Ymd a = ymd(date);
    const Ymd r = ymd(reference);
    const qint64 month = qint64(a.year) * 12 + a.month - 1;
    const qint64 referenceMonth = qint64(r.year) * 12 + r.month - 1;
    // The first month in which the kept day falls after the reference.
    const qint64 target = a.day > r.day ? referenceMonth : referenceMonth + 1;
    const qint64 steps = (target - month + months - 1) / months;
    return buildDate(int(a.month + steps * months), a.day, a.year);
}

// A repetition in minutes or hours from (date, time) to the first moment at or after the
// reference (R, T).
void stepWithinDays(qint64 &date, qint64 &time, qint64 count, Unit unit, qint64 R, qint64 T)
{
    if (compareCounts(date, time, R, T) >= 0)
        return;
    const qint64 length = unit == Unit::Minutes ? Minute : Hour;
    const qint64 perDay = unit == Unit::Minutes ? 1440 : 24;
    addTimeStep(date, time, count, length, perDay);
    if (time < 1) {
        // A task without a time: the steps never bring it within the day, so go as the rule
        // goes.
        while (compareCounts(date, time, R, T) < 0)
            addTimeStep(date, time, count, length, perDay);
        return;
    }
    // Each step adds the same length to date * day + time, which carrying keeps; the moment is
    // earlier than the reference exactly while that sum is below `limit`.
    const qint64 limit = R * DayLength + std::clamp<qint64>(T, 1, DayLength + 1);
    qint64 moment = date * DayLength + time;
    if (moment < limit) {
        const qint64 step = stepLength(count, length, perDay);
        moment += (limit - moment + step - 1) / step * step;
    }
    date = (moment - 1) / DayLength;
    time = moment - date * DayLength;
}

} // namespace

int CompareDateTime(const Moment &first, const Moment &second)
{
    return compareCounts(dayOf(first.date), hundredthsOf(first.time), dayOf(second.date),
                         hundredthsOf(second.time));
}

void reportInvalidUnits(store::MessagePresenter &messages)
{
    messages.notify(QStringLiteral("Invalid Units"),
                    QStringLiteral("Custom repetition is not set up properly.  Select units."));
}

NextStep NextOccurrence(const Task &task, const Moment &reference)
{
    NextStep out{task};
    Schedule &s = out.task.schedule;
    if (s.repeat == Repeat::Once) {
        out.task.completed = true;
        return out;
    }
    qint64 date = dayOf(task.next.date);
    qint64 time = hundredthsOf(task.next.time);
    const qint64 R = dayOf(reference.date);
    const qint64 T = hundredthsOf(reference.time);
    switch (s.repeat) {
    case Repeat::Once:
        break;
    case Repeat::Monthly:
        date = monthsOn(date, R, 1);
        break;
    case Repeat::Yearly:
        date = monthsOn(date, R, 12);
        break;
    case Repeat::DaysOfWeek:
        if (date <= R)
            date = nextCandidate(s, R);
        break;
    case Repeat::DayOfMonth:
        if (s.lastDayOfMonth) {
            date = monthEnd(date, R);
            break;
        }
        // The first acceptable candidate after the later of the task's date and the reference.
        do
            date = nextCandidate(s, std::max(date, R));
        while (!weekAccepted(s, date));
        break;
    case Repeat::Every:
    case Repeat::Unset: {
        s.every = std::max<qint64>(s.every, 1);
        switch (s.unit) {
        case Unit::Minutes:
        case Unit::Hours:
            stepWithinDays(date, time, s.every, s.unit, R, T);
            break;
        case Unit::Days:
        case Unit::Weeks: {
            const qint64 step = s.unit == Unit::Days ? s.every : 7 * s.every;
            if (date <= R)
                date += ((R - date) / step + 1) * step;
            break;
        }
        case Unit::Months:
            date = monthsOn(date, R, int(s.every));
            break;
        case Unit::Years:
            date = monthsOn(date, R, int(12 * s.every));
            break;
        case Unit::Unknown:
            date = std::max(date, R + 1);
            out.unitKnown = false;
            break;
        }
        break;
    }
    }
    out.task.next = {dateOf(date), timeOf(time)};
    return out;
}

NextStep FirstOccurrenceAfter(const Task &task, const Moment &now)
{
    if (task.schedule.withinDays()) {
        const bool restartsToday = now.date > task.next.date && task.skipIfMissed;
        return NextOccurrence(task, {now.date, restartsToday ? QTime() : now.time});
    }
    // Rules that keep the time of day step whole days past a reference date: from yesterday,
    // today's occurrence is kept when it is still to come.
    NextStep step = NextOccurrence(task, {now.date.addDays(-1), QTime()});
    if (!step.task.completed && CompareDateTime(step.task.next, now) <= 0) {
        NextStep later = NextOccurrence(step.task, now);
        later.unitKnown = later.unitKnown && step.unitKnown;
        return later;
    }
    return step;
}

bool DateFitsSchedule(const Schedule &s, const QDate &date)
{
    const qint64 day = dayOf(date);
    switch (s.repeat) {
    case Repeat::DaysOfWeek:
        return weekdaySelected(s, day);
    case Repeat::DayOfMonth:
        if (s.lastDayOfMonth)
            return day == lastDayOfMonth(day);
        return weekdaySelected(s, day) && weekFlagMatches(s, day);
    default:
        return true;
    }
}

} // namespace scheduler
