#include "scheduler/PerformedOccurrence.h"

#include "scheduler/CalendarMath.h"
#include "scheduler/Occurrence.h"
#include "scheduler/TaskRecord.h"
#include "store/Text.h"
#include "store/tables/Schedule.h"

namespace scheduler {

namespace SCH = store::SCH;
using namespace calendar;

namespace {

constexpr qint64 TenMinutesMs = 10 * 60 * 1000;
constexpr int DescriptionChars = 40;

// The warning keeps its distance from the task as the task moves on; a blank part of it stays
// the task's own. A distance that reaches over midnight moves the warning's day.
Moment warningFor(const Task &before, const Moment &next)
{
    const qint64 warnDate = dayOf(before.warnAt.date);
    const qint64 warnTime = hundredthsOf(before.warnAt.time);
    const qint64 days = warnDate != 0 ? warnDate - dayOf(before.next.date) : 0;
    const qint64 hundredths = warnTime != 0 ? warnTime - hundredthsOf(before.next.time) : 0;
    qint64 date = dayOf(next.date) + days;
    qint64 time = hundredthsOf(next.time) + hundredths;
    if (hundredths != 0) {
        // Carried or borrowed as whole days, the time kept within 00:00 to 23:59:59.99.
        const qint64 moment = date * HundredthsPerDay + time - 1;
        date = moment >= 0 ? moment / HundredthsPerDay
                           : -((-moment + HundredthsPerDay - 1) / HundredthsPerDay);
        time = moment - date * HundredthsPerDay + 1;
    }
    return {dateOf(date), timeOf(time)};
}

Task historyCopy(const Task &handled, bool skipped)
{
    Task history = handled;
    history.completed = true;
    history.disabled = true;
    // The occurrence has been handled: its warning, given or not, is over.
    history.warned = true;
    history.exceptionLink = 0;
    if (skipped)
        history.description =
            store::cutToChars(QStringLiteral("(Skipped) ") + history.description, DescriptionChars);
    history.origin = history.origin.asCopy();
    return history;
}

} // namespace

bool tenMinutesLate(const Task &task, const QDateTime &now)
{
    QDateTime due(task.next.date, task.next.time, now.timeSpec());
    if (!due.isValid())
        due = QDateTime(task.next.date, QTime(0, 0), now.timeSpec())
                  .addMSecs(task.next.time.msecsSinceStartOfDay());
    return due.isValid() && due.msecsTo(now) > TenMinutesMs;
}

OccurrenceOutcome moveOn(const Task &task, const HandledOccurrence &handled)
{
    OccurrenceOutcome out(task);
    const Moment now{handled.now.date(), handled.now.time()};
    const NextStep step = FirstOccurrenceAfter(task, now);
    out.unknownUnit = !step.unitKnown;
    Task next = step.task;
    if (next.completed) {
        out.deleted = true;
        if (handled.linkingTask) {
            Task source = *handled.linkingTask;
            source.exceptionLink = 0;
            out.unlinkedTask = source;
        }
    } else {
        next.skipNextTime = false;
        if (task.hasWarning())
            next.warnAt = warningFor(task, next.next);
        next.warned = false;
        ExceptionFacts facts = handled.exceptions;
        facts.today = now.date;
        facts.after = now;
        facts.replacePrevious = false;
        out.next = ApplyExceptions(next, facts);
        out.unknownUnit = out.unknownUnit || out.next->unknownUnit;
    }
    if (!task.keepNoHistory)
        out.history = historyCopy(task, handled.skipped);
    return out;
}

store::UnitOfWork writesOf(const OccurrenceOutcome &outcome)
{
    store::UnitOfWork unit;
    const store::Record task = recordFromTask(outcome.task);
    if (outcome.deleted) {
        // The task goes before its copy is numbered. The contacts were related to the event,
        // not to a number: its history copy keeps them.
        if (outcome.history) {
            unit.remove(task, store::TableId::Link);
            unit.moveChildren(task, store::TableId::Link,
                              unit.addTaskCopy(recordFromTask(*outcome.history)));
        } else {
            unit.remove(task);
        }
        if (outcome.unlinkedTask)
            unit.put(recordFromTask(*outcome.unlinkedTask));
    } else {
        const int copy = addExceptionWrites(unit, *outcome.next);
        const store::Record moved = recordFromTask(outcome.next->task);
        if (copy >= 0)
            unit.put(moved, SCH::ExceptionLink, copy);
        else
            unit.put(moved);
        if (outcome.history)
            unit.addTaskCopy(recordFromTask(*outcome.history));
    }
    return unit;
}

} // namespace scheduler
