#include "scheduler/Exceptions.h"

#include "scheduler/CalendarMath.h"
#include "scheduler/Occurrence.h"
#include "scheduler/TaskRecord.h"
#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/Log.h"
#include "store/RecordContext.h"
#include "store/UnitOfWork.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"

#include <set>

namespace scheduler {

namespace SCH = store::SCH;
namespace HOL = store::HOL;
using store::Record;
using store::TableId;
using namespace calendar;

namespace {

constexpr qint64 MostShiftDays = 10000;

bool isWeekend(qint64 date)
{
    const int day = weekday(date);
    return day == 0 || day == 6;
}

// Every annual holiday dated before today moves on a year, once per check; the dates that are
// holidays afterwards.
std::set<qint64> holidayDates(const ExceptionFacts &facts, ExceptionOutcome &out)
{
    std::set<qint64> dates;
    for (const Holiday &holiday : facts.holidays)
        dates.insert(dayOf(holiday.date));
    const qint64 today = dayOf(facts.today);
    for (const Holiday &holiday : facts.holidays) {
        const qint64 date = dayOf(holiday.date);
        if (date >= today)
            break;
        if (!holiday.annual)
            continue;
        const Ymd d = ymd(date);
        const qint64 moved = buildDate(d.month, d.day, d.year + 1);
        // A holiday already entered on that date keeps the day a holiday either way.
        if (dates.count(moved)) {
            qCInfo(lcStore) << "annual holiday" << holiday.name << "meets another on its new date";
            continue;
        }
        Holiday next = holiday;
        next.date = dateOf(moved);
        out.movedHolidays.push_back(next);
        dates.erase(date);
        dates.insert(moved);
    }
    return dates;
}

bool dayExcepted(const ExceptionRule &rule, qint64 date, const std::set<qint64> &holidays)
{
    return (rule.weekends && isWeekend(date)) || (rule.weekdays && !isWeekend(date)) ||
           (rule.holidays && holidays.count(date));
}

// The first day from the task's date, going forwards or backwards, that no rule excepts.
qint64 allowedDay(const Task &task, int direction, const std::set<qint64> &holidays)
{
    const ExceptionRule &rule = task.exceptions;
    const qint64 start = dayOf(task.next.date);
    qint64 date = start;
    for (;;) {
        bool moved = false;
        if (rule.weekends && isWeekend(date)) {
            date += direction;
            moved = true;
        }
        if (rule.weekdays && !isWeekend(date)) {
            date += direction;
            moved = true;
        }
        if (rule.holidays && holidays.count(date)) {
            date += direction;
            moved = true;
        }
        if (!moved || std::abs(date - start) > MostShiftDays)
            return date;
    }
}

// Whether the task's own schedule, going on from its current occurrence, runs at the moment.
bool runsLaterAt(const Task &task, const Moment &moment)
{
    // The first occurrence at or after the moment: rules that keep the time of day step past a
    // whole reference date, so the day before is given.
    const Moment reference =
        task.schedule.withinDays() ? moment : Moment{moment.date.addDays(-1), moment.time};
    const Task probe = NextOccurrence(task, reference).task;
    return !probe.completed && CompareDateTime(probe.next, moment) == 0;
}

// Whether the time of day falls in the window; a window whose end comes before its begin
// holds the hours across midnight (quiet hours from 22:00 to 06:00).
bool insideWindow(qint64 time, qint64 begin, qint64 end)
{
    return begin <= end ? begin <= time && time <= end : time >= begin || time <= end;
}

// The occurrence inside the quiet hours moves out of them.
void leaveQuietHours(Task &task)
{
    ExceptionRule &rule = task.exceptions;
    if (!rule.quietUntil.isValid())
        rule.quietUntil = timeOf(EndOfDay);
    const qint64 begin = hundredthsOf(rule.quietFrom);
    const qint64 end = hundredthsOf(rule.quietUntil);
    const qint64 time = hundredthsOf(task.next.time);
    if (!insideWindow(time, begin, end))
        return;
    // The window's end comes the next morning when it crosses midnight.
    const bool endsTomorrow = begin > end && time >= begin;
    qint64 date = dayOf(task.next.date) + (endsTomorrow ? 1 : 0);
    if (task.schedule.withinDays()) {
        // Stepping in minutes or hours from the task's own moment leaves it where it is: it
        // waits for the window's end.
        task.schedule.every = std::max<qint64>(task.schedule.every, 1);
        task.next = {dateOf(date), rule.quietUntil};
        return;
    }
    // A rule that keeps the time of day runs this occurrence just after the window, never at
    // its last moment, which the window still includes: the day's occurrence is moved, not
    // dropped for the next one.
    qint64 after = end + 1;
    if (after > EndOfDay) {
        after -= HundredthsPerDay;
        ++date;
    }
    task.next = {dateOf(date), timeOf(after)};
}

// Whether a copy on this moment would run where nothing of the task runs yet.
bool copyWanted(const Task &task, const Task &copy, const ExceptionFacts &facts)
{
    if (CompareDateTime(copy.next, facts.after) <= 0)
        return false;
    // A copy the form is about to replace does not count.
    if (facts.linkedCopy && !facts.replacePrevious && facts.linkedCopy->next == copy.next)
        return false;
    return !runsLaterAt(task, copy.next);
}

void shiftToCopy(ExceptionOutcome &out, const ExceptionFacts &facts, int direction, bool keptSkip,
                 const std::set<qint64> &holidays)
{
    // Saved again, the task's skip flag is the rule's own from the first time: the copy takes
    // over the one of the copy it replaces.
    if (facts.replacePrevious && facts.linkedCopy)
        keptSkip = facts.linkedCopy->skipNextTime;
    Task copy = out.task;
    copy.next.date = dateOf(allowedDay(out.task, direction, holidays));
    copy.exceptionLink = 0;
    copy.schedule.repeat = Repeat::Once;
    copy.skipNextTime = keptSkip;
    copy.origin = copy.origin.asCopy();
    if (!copyWanted(out.task, copy, facts))
        return;
    out.shiftedCopy = copy;
    if (facts.replacePrevious && facts.linkedCopy)
        out.replacedCopy = facts.linkedCopy;
}

} // namespace

ExceptionOutcome ApplyExceptions(const Task &task, const ExceptionFacts &facts)
{
    ExceptionOutcome out(task);
    Task &t = out.task;
    ExceptionRule &rule = t.exceptions;
    if (t.schedule.repeat == Repeat::Once) {
        const Shift shift = rule.shift;
        rule = ExceptionRule();
        rule.shift = shift;
        out.changed = t != task;
        return out;
    }
    if (!rule.exceptsDays() && !rule.quietHours)
        return out;

    if (rule.quietHours)
        leaveQuietHours(t);
    if (rule.exceptsDays()) {
        if (rule.weekends)
            rule.weekdays = false;
        std::set<qint64> holidays;
        if (rule.holidays && !facts.holidays.empty())
            holidays = holidayDates(facts, out);
        if (dayExcepted(rule, dayOf(t.next.date), holidays)) {
            const bool keptSkip = t.skipNextTime;
            t.skipNextTime = true;
            if (rule.shift != Shift::Skip)
                shiftToCopy(out, facts, rule.shift == Shift::NextDay ? 1 : -1, keptSkip, holidays);
        }
    }
    out.changed = t != task || out.shiftedCopy || !out.movedHolidays.empty();
    return out;
}

bool isShiftedCopyOf(const Task &copy, const Task &task)
{
    return copy.schedule.repeat == Repeat::Once && !copy.completed && !copy.disabled &&
           copy.id != task.id && copy.kind == task.kind && copy.description == task.description &&
           copy.command == task.command;
}

ExceptionFacts readExceptionFacts(store::RecordContext &ctx, const Task &task)
{
    ExceptionFacts facts;
    if (!task.exceptions.exceptsDays() || task.schedule.repeat == Repeat::Once)
        return facts;
    if (task.exceptions.holidays) {
        std::vector<Record> holidays;
        store::KeyRead(HOL::table(), HOL::KeyHolidayDate)
            .read(*ctx.connection(TableId::Holidays), &holidays);
        for (const Record &holiday : holidays)
            facts.holidays.push_back(holidayFromRecord(holiday));
    }
    store::Connection &schedule = *ctx.connection(TableId::Schedule);
    const qint64 link = task.exceptionLink;
    // The link is checked against the task as stored: a form may be changing its description.
    Record stored(SCH::table());
    Record linked(SCH::table());
    if (link != 0 &&
        store::KeyRead(SCH::table(), SCH::KEYID)
            .where(SCH::ID, task.id)
            .first(schedule, &stored)
            .ok() &&
        store::KeyRead(SCH::table(), SCH::KEYID)
            .where(SCH::ID, link)
            .first(schedule, &linked)
            .ok()) {
        const Task copy = taskFromRecord(linked);
        if (isShiftedCopyOf(copy, taskFromRecord(stored)))
            facts.linkedCopy = copy;
        else
            qCInfo(lcStore) << "task" << task.id << "links to task" << link
                            << "which is not its shifted copy";
    }
    return facts;
}

int addExceptionWrites(store::UnitOfWork &unit, const ExceptionOutcome &outcome)
{
    // The new copy is numbered before the one it replaces is gone, so it never takes its number.
    const int copy =
        outcome.shiftedCopy ? unit.addTaskCopy(recordFromTask(*outcome.shiftedCopy)) : -1;
    for (const Holiday &holiday : outcome.movedHolidays)
        unit.put(recordFromHoliday(holiday));
    if (outcome.replacedCopy)
        unit.remove(recordFromTask(*outcome.replacedCopy));
    return copy;
}

} // namespace scheduler
