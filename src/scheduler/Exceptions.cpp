#include "scheduler/Exceptions.h"

#include "scheduler/CalendarMath.h"
#include "scheduler/Occurrence.h"
#include "store/Connection.h"
#include "store/Dates.h"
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

namespace {

constexpr int MostWindowPasses = 100;
constexpr qint64 MostShiftDays = 10000;
constexpr int ExceptionFields[] = {SCH::ExceptTime,     SCH::ExceptWeekends,  SCH::ExceptWeekdays,
                                   SCH::ExceptHolidays, SCH::ExceptTimeBegin, SCH::ExceptTimeEnd};

bool isWeekend(qint64 date)
{
    const int day = calendar::weekday(date);
    return day == 0 || day == 6;
}

// Every annual holiday dated before today moves on a year, once per check; the dates that are
// holidays afterwards.
std::set<qint64> holidayDates(const ExceptionFacts &facts, ExceptionOutcome &out)
{
    std::set<qint64> dates;
    for (const Record &holiday : facts.holidays)
        dates.insert(holiday.number(HOL::HOLIDAYDATE));
    for (const Record &holiday : facts.holidays) {
        const qint64 date = holiday.number(HOL::HOLIDAYDATE);
        if (date >= facts.today)
            break;
        if (!holiday.number(HOL::ANNUAL))
            continue;
        const calendar::Ymd d = calendar::ymd(date);
        const qint64 moved = calendar::buildDate(d.month, d.day, d.year + 1);
        // A holiday already entered on that date keeps the day a holiday either way.
        if (dates.count(moved)) {
            qCInfo(lcStore) << "annual holiday" << holiday.text(HOL::HOLIDAY)
                            << "meets another on its new date";
            continue;
        }
        Record next = holiday;
        next.setNumber(HOL::HOLIDAYDATE, moved);
        out.movedHolidays.push_back(next);
        dates.erase(date);
        dates.insert(moved);
    }
    return dates;
}

bool dayExcepted(const Record &task, qint64 date, const std::set<qint64> &holidays)
{
    return (task.number(SCH::ExceptWeekends) && isWeekend(date)) ||
           (task.number(SCH::ExceptWeekdays) && !isWeekend(date)) ||
           (task.number(SCH::ExceptHolidays) && holidays.count(date));
}

// The first day from the task's date, going forwards or backwards, that no rule excepts.
qint64 allowedDay(const Record &task, int direction, const std::set<qint64> &holidays)
{
    const qint64 start = task.number(SCH::Date);
    qint64 date = start;
    for (;;) {
        bool moved = false;
        if (task.number(SCH::ExceptWeekends) && isWeekend(date)) {
            date += direction;
            moved = true;
        }
        if (task.number(SCH::ExceptWeekdays) && !isWeekend(date)) {
            date += direction;
            moved = true;
        }
        if (task.number(SCH::ExceptHolidays) && holidays.count(date)) {
            date += direction;
            moved = true;
        }
        if (!moved || std::abs(date - start) > MostShiftDays)
            return date;
    }
}

// Whether the task's own schedule, going on from its current occurrence, runs at the moment.
bool runsLaterAt(Record probe, qint64 date, qint64 time)
{
    // The first occurrence at or after the moment: rules that keep the time of day step past a
    // whole reference date, so the day before is given.
    if (repeatsWithinDays(probe))
        NextOccurrence(probe, date, time);
    else
        NextOccurrence(probe, date - 1, time);
    return !probe.number(SCH::COMPLETED) &&
           CompareDateTime(probe.number(SCH::Date), probe.number(SCH::Time), date, time) == 0;
}

// Whether the time of day falls in the window; a window whose end comes before its begin
// holds the hours across midnight (quiet hours from 22:00 to 06:00).
bool insideWindow(qint64 time, qint64 begin, qint64 end)
{
    return begin <= end ? begin <= time && time <= end : time >= begin || time <= end;
}

// The occurrence inside the time window moves out of it; true when it had to.
bool leaveTimeWindow(Record &task, ExceptionOutcome &out)
{
    if (task.number(SCH::ExceptTimeEnd) == 0)
        task.setNumber(SCH::ExceptTimeEnd, store::dates::EndOfDay);
    const qint64 begin = task.number(SCH::ExceptTimeBegin);
    const qint64 end = task.number(SCH::ExceptTimeEnd);
    const qint64 time = task.number(SCH::Time);
    if (!insideWindow(time, begin, end))
        return false;
    // The window's end comes the next morning when it crosses midnight.
    const bool endsTomorrow = begin > end && time >= begin;
    if (repeatsWithinDays(task)) {
        // Stepping in minutes or hours from the task's own moment leaves it where it is: it
        // waits for the window's end.
        const qint64 date = task.number(SCH::Date);
        for (int passes = 0; passes < MostWindowPasses; ++passes)
            out.unknownUnit |= !NextOccurrence(task, date, time);
        task.setNumber(SCH::Date, task.number(SCH::Date) + (endsTomorrow ? 1 : 0));
        task.setNumber(SCH::Time, end);
        return true;
    }
    // A rule that keeps the time of day runs this occurrence just after the window, never at
    // its last moment, which the window still includes: the day's occurrence is moved, not
    // dropped for the next one.
    qint64 after = end + 1;
    qint64 date = task.number(SCH::Date) + (endsTomorrow ? 1 : 0);
    if (after > store::dates::EndOfDay) {
        after -= store::dates::HundredthsPerDay;
        ++date;
    }
    task.setNumber(SCH::Date, date);
    task.setNumber(SCH::Time, after);
    return true;
}

// Whether a copy on this moment would run where nothing of the task runs yet.
bool copyWanted(const Record &task, const Record &copy, const ExceptionFacts &facts)
{
    const qint64 date = copy.number(SCH::Date);
    const qint64 time = copy.number(SCH::Time);
    if (CompareDateTime(date, time, facts.afterDate, facts.afterTime) <= 0)
        return false;
    // A copy the form is about to replace does not count.
    if (facts.linkedCopy && !facts.replacePrevious && facts.linkedCopy->number(SCH::Date) == date &&
        facts.linkedCopy->number(SCH::Time) == time)
        return false;
    return !runsLaterAt(task, date, time);
}

void shiftToCopy(ExceptionOutcome &out, const ExceptionFacts &facts, int direction, qint64 keptSkip,
                 const std::set<qint64> &holidays)
{
    // Saved again, the task's skip flag is the rule's own from the first time: the copy takes
    // over the one of the copy it replaces.
    if (facts.replacePrevious && facts.linkedCopy)
        keptSkip = facts.linkedCopy->number(SCH::SkipNextTime);
    Record copy = out.task;
    copy.setNumber(SCH::Date, allowedDay(out.task, direction, holidays));
    copy.setNumber(SCH::ExceptionLink, 0);
    copy.setText(SCH::ScheduleType, QStringLiteral("Once"));
    copy.setNumber(SCH::SkipNextTime, keptSkip);
    copy.setStored(0, 0);
    if (!copyWanted(out.task, copy, facts))
        return;
    out.shiftedCopy = copy;
    if (facts.replacePrevious && facts.linkedCopy)
        out.replacedCopy = facts.linkedCopy;
}

} // namespace

bool exceptsDays(const Record &task)
{
    return task.number(SCH::ExceptWeekends) || task.number(SCH::ExceptWeekdays) ||
           task.number(SCH::ExceptHolidays);
}

ExceptionOutcome ApplyExceptions(const Record &task, const ExceptionFacts &facts)
{
    ExceptionOutcome out(task);
    Record &t = out.task;
    if (t.text(SCH::ScheduleType) == QLatin1String("Once")) {
        for (int f : ExceptionFields)
            t.setNumber(f, 0);
        t.setText(SCH::EXCEPTOTHER, QString());
        out.changed = !t.sameValues(task);
        return out;
    }
    const bool dayRule = exceptsDays(t);
    if (!dayRule && !t.number(SCH::ExceptTime))
        return out;

    if (t.number(SCH::ExceptTime))
        leaveTimeWindow(t, out);
    if (dayRule) {
        if (t.number(SCH::ExceptWeekends))
            t.setNumber(SCH::ExceptWeekdays, 0);
        std::set<qint64> holidays;
        if (t.number(SCH::ExceptHolidays) && !facts.holidays.empty())
            holidays = holidayDates(facts, out);
        if (dayExcepted(t, t.number(SCH::Date), holidays)) {
            const qint64 keptSkip = t.number(SCH::SkipNextTime);
            t.setNumber(SCH::SkipNextTime, 1);
            const QString shift = t.text(SCH::ShiftType).toUpper();
            if (shift.startsWith(u'N') || shift.startsWith(u'P'))
                shiftToCopy(out, facts, shift.startsWith(u'N') ? 1 : -1, keptSkip, holidays);
        }
    }
    out.changed = !t.sameValues(task) || out.shiftedCopy || !out.movedHolidays.empty();
    return out;
}

bool isShiftedCopyOf(const Record &copy, const Record &task)
{
    return copy.text(SCH::ScheduleType) == QLatin1String("Once") && !copy.number(SCH::COMPLETED) &&
           !copy.number(SCH::Disabled) && copy.number(SCH::ID) != task.number(SCH::ID) &&
           copy.text(SCH::TaskType) == task.text(SCH::TaskType) &&
           copy.text(SCH::Description) == task.text(SCH::Description) &&
           copy.text(SCH::Command) == task.text(SCH::Command);
}

ExceptionFacts readExceptionFacts(store::RecordContext &ctx, const Record &task)
{
    ExceptionFacts facts;
    if (!exceptsDays(task) || task.text(SCH::ScheduleType) == QLatin1String("Once"))
        return facts;
    if (task.number(SCH::ExceptHolidays)) {
        store::KeyRead(HOL::table(), HOL::KeyHolidayDate)
            .read(*ctx.connection(TableId::Holidays), &facts.holidays);
    }
    store::Connection &schedule = *ctx.connection(TableId::Schedule);
    const qint64 link = task.number(SCH::ExceptionLink);
    // The link is checked against the task as stored: a form may be changing its description.
    Record stored(SCH::table());
    Record linked(SCH::table());
    if (link != 0 &&
        store::KeyRead(SCH::table(), SCH::KEYID)
            .where(SCH::ID, task.number(SCH::ID))
            .first(schedule, &stored)
            .ok() &&
        store::KeyRead(SCH::table(), SCH::KEYID)
            .where(SCH::ID, link)
            .first(schedule, &linked)
            .ok()) {
        if (isShiftedCopyOf(linked, stored))
            facts.linkedCopy = linked;
        else
            qCInfo(lcStore) << "task" << task.number(SCH::ID) << "links to task" << link
                            << "which is not its shifted copy";
    }
    return facts;
}

int addExceptionWrites(store::UnitOfWork &unit, const ExceptionOutcome &outcome)
{
    // The new copy is numbered before the one it replaces is gone, so it never takes its number.
    const int copy = outcome.shiftedCopy ? unit.addTaskCopy(*outcome.shiftedCopy) : -1;
    for (const Record &holiday : outcome.movedHolidays)
        unit.put(holiday);
    if (outcome.replacedCopy)
        unit.remove(*outcome.replacedCopy);
    return copy;
}

} // namespace scheduler
