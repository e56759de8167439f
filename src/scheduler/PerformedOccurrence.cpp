#include "scheduler/PerformedOccurrence.h"

#include "scheduler/Occurrence.h"
#include "store/Dates.h"
#include "store/Text.h"
#include "store/tables/Schedule.h"

namespace scheduler {

namespace SCH = store::SCH;
using store::Record;

namespace {

constexpr qint64 TenMinutesMs = 10 * 60 * 1000;
constexpr int DescriptionChars = 40;

// The task's first occurrence after now. Rules that keep the time of day step whole days past
// a reference date, so they start from yesterday to keep today's occurrence when it is still
// to come. Repetitions in minutes and hours step from the reference moment as the rule says.
bool stepPastNow(Record &task, qint64 today, qint64 nowTime)
{
    if (repeatsWithinDays(task)) {
        const bool restartsToday = today > task.number(SCH::Date) && task.number(SCH::SkipIfMissed);
        return NextOccurrence(task, today, restartsToday ? 0 : nowTime);
    }
    bool known = NextOccurrence(task, today - 1, 0);
    if (!task.number(SCH::COMPLETED) &&
        CompareDateTime(task.number(SCH::Date), task.number(SCH::Time), today, nowTime) <= 0)
        known = NextOccurrence(task, today, nowTime) && known;
    return known;
}

Record historyCopy(const Record &handled, bool skipped)
{
    Record history = handled;
    history.setNumber(SCH::COMPLETED, 1);
    history.setNumber(SCH::Disabled, 1);
    // The occurrence has been handled: its warning, given or not, is over.
    history.setNumber(SCH::AdvanceWarned, 1);
    history.setNumber(SCH::ExceptionLink, 0);
    if (skipped)
        history.setText(SCH::Description, store::cutToChars(QStringLiteral("(Skipped) ") +
                                                                history.text(SCH::Description),
                                                            DescriptionChars));
    history.setStored(0, 0);
    return history;
}

} // namespace

bool tenMinutesLate(const Record &task, const QDateTime &now)
{
    const QDate date = store::dates::toDate(task.number(SCH::Date));
    const QTime time = store::dates::toTime(task.number(SCH::Time));
    QDateTime due(date, time, now.timeSpec());
    if (!due.isValid())
        due = QDateTime(date, QTime(0, 0), now.timeSpec()).addMSecs(time.msecsSinceStartOfDay());
    return due.isValid() && due.msecsTo(now) > TenMinutesMs;
}

OccurrenceOutcome moveOn(const Record &task, const HandledOccurrence &handled)
{
    OccurrenceOutcome out(task);
    const qint64 today = store::dates::dayNumber(handled.now.date());
    const qint64 nowTime = store::dates::timeValue(handled.now.time());

    Record next = task;
    out.unknownUnit = !stepPastNow(next, today, nowTime);
    if (next.number(SCH::COMPLETED)) {
        out.deleted = true;
        if (handled.linkingTask) {
            Record source = *handled.linkingTask;
            source.setNumber(SCH::ExceptionLink, 0);
            out.unlinkedTask = source;
        }
    } else {
        next.setNumber(SCH::SkipNextTime, 0);
        // The warning keeps its distance from the task as the task moves on.
        const qint64 warnDate = task.number(SCH::AdvanceWarnDate);
        const qint64 warnTime = task.number(SCH::AdvanceWarnTime);
        if (warnDate != 0 || warnTime != 0) {
            const qint64 days = warnDate != 0 ? warnDate - task.number(SCH::Date) : 0;
            const qint64 hundredths = warnTime != 0 ? warnTime - task.number(SCH::Time) : 0;
            next.setNumber(SCH::AdvanceWarnDate, days + next.number(SCH::Date));
            next.setNumber(SCH::AdvanceWarnTime, hundredths + next.number(SCH::Time));
        }
        next.setNumber(SCH::AdvanceWarned, 0);
        ExceptionFacts facts = handled.exceptions;
        facts.today = today;
        facts.afterDate = today;
        facts.afterTime = nowTime;
        facts.replacePrevious = false;
        out.next = ApplyExceptions(next, facts);
        out.unknownUnit = out.unknownUnit || out.next->unknownUnit;
    }
    if (!task.number(SCH::NoHistory))
        out.history = historyCopy(task, handled.skipped);
    return out;
}

store::UnitOfWork writesOf(const OccurrenceOutcome &outcome)
{
    store::UnitOfWork unit;
    if (outcome.deleted) {
        // The task goes before its copy is numbered. The contacts were related to the event,
        // not to a number: its history copy keeps them.
        if (outcome.history) {
            unit.remove(outcome.task, store::TableId::Link);
            unit.moveChildren(outcome.task, store::TableId::Link,
                              unit.addTaskCopy(*outcome.history));
        } else {
            unit.remove(outcome.task);
        }
        if (outcome.unlinkedTask)
            unit.put(*outcome.unlinkedTask);
    } else {
        const int copy = addExceptionWrites(unit, *outcome.next);
        if (copy >= 0)
            unit.put(outcome.next->task, SCH::ExceptionLink, copy);
        else
            unit.put(outcome.next->task);
        if (outcome.history)
            unit.addTaskCopy(*outcome.history);
    }
    return unit;
}

} // namespace scheduler
