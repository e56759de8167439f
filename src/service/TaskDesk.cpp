/*
 * Checks and carries out requests on the schedule against store tables opened at construction,
 * answering each with a value or a one-line refusal. add checks a NewTask step by step and stops
 * at the first fault. It then moves the first occurrence to one the schedule makes that is still
 * to come, adds any warning and category, and writes the record through a UnitOfWork. list and
 * next read the schedule through its date-and-enabled key. find reads by ID and is the first step
 * of remove and setEnabled, which both write through written. Each successful write calls the
 * changed callback, and scheduleWords renders a Schedule as short text.
 */
#include "service/TaskDesk.h"

#include "scheduler/Occurrence.h"
#include "scheduler/TaskRecord.h"
#include "store/Clock.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/TaskCategories.h"
#include "store/Text.h"
#include "store/UnitOfWork.h"
#include "store/tables/Schedule.h"

namespace service {

namespace SCH = store::SCH;
using namespace scheduler;
using store::Record;
using store::TableId;

namespace {

// The constructor opens these tables. Methods still check each connection, because one can be
// null.
const TableId Tables[] = {TableId::Schedule, TableId::Categories, TableId::Scripting,
                          TableId::Link};

// Used in refusal texts: the ISO date, a space, then the time as hours and minutes.
QString momentText(const Moment &m)
{
    return m.date.toString(Qt::ISODate) + u' ' + m.time.toString(QStringLiteral("HH:mm"));
}

// Why the task's repetition cannot be kept; blank when it can.
QString scheduleFault(const Schedule &s)
{
    // Unset is treated like Every, so either one with an every of 0 is refused.
    if ((s.repeat == Repeat::Every || s.repeat == Repeat::Unset) && s.every < 1)
        return QStringLiteral("a repetition needs a count of at least 1");
    if ((s.repeat == Repeat::Every || s.repeat == Repeat::Unset) && s.unit == Unit::Unknown)
        return QStringLiteral("a repetition needs a unit: minutes, hours, days, weeks, months or "
                              "years");
    if (s.repeat == Repeat::DaysOfWeek && s.weekdays.none())
        return QStringLiteral("a task on days of the week needs at least one day");
    return {};
}

// The first text the task's fields cannot hold whole; blank when all fit. A text is never cut
// without the caller being told.
QString tooLong(const NewTask &task)
{
    // Fields are checked in this order and only the first overflow is reported. The widths come
    // from the schedule table's field definitions.
    const std::pair<const char *, std::pair<int, const QString *>> texts[] = {
        {"description", {SCH::Description, &task.description}},
        {"message", {SCH::Message, &task.message}},
        {"command", {SCH::Command, &task.command}},
        {"category", {SCH::Category, &task.category}}};
    for (const auto &[name, field] : texts) {
        const qsizetype width = SCH::table().fields[size_t(field.first)].width;
        // Length is counted on the trimmed text with store::charCount, the same trimming add
        // applies before storing. For example, a 41-character description in a field of width 40
        // is refused with "has 41 characters; it holds at most 40".
        const qsizetype length = store::charCount(field.second->trimmed());
        if (length > width)
            return QStringLiteral("the %1 has %2 characters; it holds at most %3")
                .arg(QLatin1String(name))
                .arg(length)
                .arg(width);
    }
    return {};
}

} // namespace

TaskDesk::TaskDesk(store::RecordContext &ctx, const store::Clock &clock,
                   std::function<void()> changed)
    : m_ctx(ctx), m_clock(clock), m_changed(std::move(changed))
{
    // The result of OpenTable is not checked here; a table that fails to open shows up later as a
    // null connection.
    for (TableId id : Tables)
        store::OpenTable(m_ctx, id);
}

// The trimmed name is written to spelling and replaced by the stored category's spelling when one
// matches. A missing category is refused unless createCategory is set; in that case add creates it
// later.
QString TaskDesk::checkCategory(const NewTask &task, QString *spelling) const
{
    *spelling = task.category.trimmed();
    if (spelling->isEmpty())
        return {};
    store::Connection *categories = m_ctx.connection(TableId::Categories);
    if (!categories)
        return QStringLiteral("the categories cannot be read");
    const store::StoreError e = store::existingCategory(*categories, *spelling, spelling);
    // RecordNotAvailable means no category matched. Any other store error is reported as a read
    // failure.
    if (e.is(store::ErrorCode::RecordNotAvailable) && !task.createCategory)
        return QStringLiteral("there is no category \"%1\" (ask for it to be created)")
            .arg(task.category.trimmed());
    if (!e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
        return QStringLiteral("the categories cannot be read: ") + e.text();
    return {};
}

Answer<qint64> TaskDesk::add(const NewTask &request)
{
    if (!m_ctx.connection(TableId::Schedule))
        return refused<qint64>(QStringLiteral("the schedule cannot be opened"));
    if (request.description.trimmed().isEmpty())
        return refused<qint64>(QStringLiteral("a task needs a description"));
    if (const QString fault = tooLong(request); !fault.isEmpty())
        return refused<qint64>(fault);
    if (!request.at.date.isValid() || !request.at.time.isValid())
        return refused<qint64>(QStringLiteral("a task needs a date and a time"));
    if (runsProgram(request.kind) && request.command.trimmed().isEmpty())
        return refused<qint64>(QStringLiteral("a program task needs a command to run"));
    // A moment the clocks skip at the change to summer time never comes.
    if (const QDateTime at(request.at.date, request.at.time);
        !at.isValid() || at.time() != request.at.time)
        return refused<qint64>(QStringLiteral("%1 does not exist: the clocks go forward then")
                                   .arg(momentText(request.at)));
    if (const QString fault = scheduleFault(request.schedule); !fault.isEmpty())
        return refused<qint64>(fault);
    // No warning and a warning of 0 minutes are both accepted.
    if (request.warnMinutes && *request.warnMinutes < 0)
        return refused<qint64>(QStringLiteral("a warning comes before the task, not after it"));
    QString category;
    if (const QString fault = checkCategory(request, &category); !fault.isEmpty())
        return refused<qint64>(fault);

    Task task;
    task.kind = request.kind;
    task.description = request.description.trimmed();
    task.message = request.message;
    task.command = request.command.trimmed();
    task.schedule = request.schedule;
    task.next = request.at;
    task.alarm = request.alarm;
    task.askWhenMissed = true; // as a task made in the form asks
    const QDateTime now = m_clock.now();
    const Moment nowMoment{now.date(), now.time()};
    // A one-off task keeps its moment exactly, so a moment already past is refused rather than
    // moved.
    if (task.schedule.repeat == Repeat::Once) {
        if (CompareDateTime(task.next, nowMoment) < 0)
            return refused<qint64>(QStringLiteral("%1 has passed").arg(momentText(request.at)));
    } else {
        // The first occurrence is one the schedule makes, and one still to come.
        if (!DateFitsSchedule(task.schedule, task.next.date))
            task = NextOccurrence(task, task.next).task;
        // This runs after the fitting step, so a repeating task whose fitted date is still past
        // jumps to its first occurrence after now.
        if (CompareDateTime(task.next, nowMoment) < 0)
            task = FirstOccurrenceAfter(task, nowMoment).task;
    }
    // The warning is measured from the moment as adjusted above. For example, next 09:00 with 15
    // minutes gives a warnAt of 08:45; with 600 minutes it gives 23:00 of the previous day.
    if (request.warnMinutes) {
        const QDateTime warn =
            QDateTime(task.next.date, task.next.time).addSecs(-60 * qint64(*request.warnMinutes));
        task.warnAt = {warn.date(), warn.time()};
    }
    // The category is created only after every check has passed, so a refused request never
    // creates one.
    if (!category.isEmpty()) {
        const store::StoreError e =
            store::categoryNamed(*m_ctx.connection(TableId::Categories), category, &category);
        if (!e.ok())
            return refused<qint64>(QStringLiteral("the category cannot be added: ") + e.text());
        task.category = category;
    }
    store::UnitOfWork unit;
    // The new id is read from the unit's copy of the added record after run has written it.
    const int added = unit.addTaskCopy(recordFromTask(task));
    if (const store::StoreError e = unit.run(m_ctx); !e.ok())
        return refused<qint64>(QStringLiteral("the task cannot be written: ") + e.text());
    if (m_changed)
        m_changed();
    return {taskFromRecord(unit.copy(added)).id, {}};
}

Answer<std::vector<Task>> TaskDesk::list(const TaskFilter &filter) const
{
    std::vector<Record> rows;
    store::Connection *schedule = m_ctx.connection(TableId::Schedule);
    if (!schedule)
        return refused<std::vector<Task>>(QStringLiteral("the schedule cannot be opened"));
    // RecordNotAvailable here only means no uncompleted rows, so the answer is an empty list
    // rather than a refusal.
    if (const store::StoreError e = store::KeyRead(SCH::table(), SCH::KEYDATEENABLED)
                                        .where(SCH::COMPLETED, 0)
                                        .read(*schedule, &rows);
        !e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
        return refused<std::vector<Task>>(QStringLiteral("the schedule cannot be read: ") +
                                          e.text());
    // In the date key's order: enabled tasks as they come, then the ones turned off.
    Answer<std::vector<Task>> out;
    for (const Record &row : rows) {
        Task task = taskFromRecord(row);
        // A date filter must equal the next date exactly. A category filter is trimmed and
        // compared without regard to case.
        if ((filter.date.isValid() && task.next.date != filter.date) ||
            (!filter.category.isEmpty() &&
             task.category.compare(filter.category.trimmed(), Qt::CaseInsensitive) != 0))
            continue;
        out.value.push_back(std::move(task));
    }
    return out;
}

Answer<std::optional<Task>> TaskDesk::next() const
{
    store::Connection *schedule = m_ctx.connection(TableId::Schedule);
    if (!schedule)
        return refused<std::optional<Task>>(QStringLiteral("the schedule cannot be opened"));
    Record row(SCH::table());
    // The first row in key order that is neither disabled nor marked to skip its next time.
    const store::StoreError e = store::KeyRead(SCH::table(), SCH::KEYDATEENABLED)
                                    .where(SCH::Disabled, 0)
                                    .where(SCH::SkipNextTime, 0)
                                    .first(*schedule, &row);
    // Nothing due gives an empty optional, which is not a refusal.
    if (e.is(store::ErrorCode::RecordNotAvailable))
        return {};
    if (!e.ok())
        return refused<std::optional<Task>>(QStringLiteral("the schedule cannot be read: ") +
                                            e.text());
    return {taskFromRecord(row), {}};
}

Answer<Task> TaskDesk::find(qint64 id) const
{
    store::Connection *schedule = m_ctx.connection(TableId::Schedule);
    Record row(SCH::table());
    // A schedule that cannot be opened is reported as a read failure through FileNotFound.
    const store::StoreError e =
        schedule
            ? store::KeyRead(SCH::table(), SCH::KEYID).where(SCH::ID, id).first(*schedule, &row)
            : store::StoreError(store::ErrorCode::FileNotFound);
    // A row read for an id of 0 or less is still answered as no such task.
    if (e.is(store::ErrorCode::RecordNotAvailable) || (e.ok() && id <= 0))
        return refused<Task>(QString::fromLatin1(NoSuchTask).arg(id));
    if (!e.ok())
        return refused<Task>(QStringLiteral("the schedule cannot be read: ") + e.text());
    return {taskFromRecord(row), {}};
}

Answer<bool> TaskDesk::remove(qint64 id)
{
    // The record is read first so that a missing id is refused and the full record is available
    // for removal.
    const Answer<Task> found = find(id);
    if (!found.ok())
        return refused<bool>(found.refusal);
    store::UnitOfWork unit;
    unit.remove(recordFromTask(found.value));
    return written(unit, id, QStringLiteral("deleted"));
}

Answer<bool> TaskDesk::setEnabled(qint64 id, bool enabled)
{
    const Answer<Task> found = find(id);
    if (!found.ok())
        return refused<bool>(found.refusal);
    // Completed records hold the history of performed tasks and cannot be turned on or off.
    if (found.value.completed)
        return refused<bool>(QStringLiteral("task %1 is the history of a performed task").arg(id));
    Task task = found.value;
    task.disabled = !enabled;
    // When the task is already in the requested state the answer is success, with no write and no
    // changed callback.
    if (task == found.value)
        return {true, {}};
    store::UnitOfWork unit;
    unit.put(recordFromTask(task));
    return written(unit, id, QStringLiteral("changed"));
}

Answer<bool> TaskDesk::written(store::UnitOfWork &unit, qint64 id, const QString &what)
{
    if (const store::StoreError e = unit.run(m_ctx); !e.ok())
        // Gone since it was read: another request or program took it first.
        return refused<bool>(
            e.is(store::ErrorCode::RecordNotFound)
                ? QString::fromLatin1(NoSuchTask).arg(id)
                : QStringLiteral("task %1 cannot be %2: %3").arg(id).arg(what, e.text()));
    if (m_changed)
        m_changed();
    return {true, {}};
}

QString scheduleWords(const Schedule &s)
{
    // Both arrays index weekday bit 0 as Sunday; DayOfMonth reads weeks bits 0 to 3 as first to
    // fourth.
    static const char *const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const Weeks[] = {"1st", "2nd", "3rd", "4th"};
    QStringList days;
    for (size_t d = 0; d < 7; ++d) {
        if (s.weekdays.test(d))
            days << QLatin1String(Days[d]);
    }
    // days is built before the switch because both DaysOfWeek and DayOfMonth use it.
    switch (s.repeat) {
    case Repeat::Once:
        return QStringLiteral("once");
    case Repeat::Monthly:
        return QStringLiteral("monthly");
    case Repeat::Yearly:
        return QStringLiteral("yearly");
    case Repeat::DaysOfWeek:
        return QStringLiteral("on ") + days.join(u',');
    case Repeat::DayOfMonth: {
        if (s.lastDayOfMonth)
            return QStringLiteral("on the month's last day");
        QStringList weeks;
        for (size_t w = 0; w < 4; ++w) {
            if (s.weeksOfMonth.test(w))
                weeks << QLatin1String(Weeks[w]);
        }
        if (s.lastWeek)
            weeks << QStringLiteral("last");
        // For example, weeks bits 0 and 2 with Mon set give "on 1st,3rd Mon of the month". No
        // weeks and no days give "on every day of the month".
        return QStringLiteral("on ") +
               (weeks.isEmpty() ? QStringLiteral("every") : weeks.join(u',')) + u' ' +
               (days.isEmpty() ? QStringLiteral("day") : days.join(u',')) +
               QStringLiteral(" of the month");
    }
    // Every and Unset leave the switch and fall through to the count form below.
    case Repeat::Every:
    case Repeat::Unset:
        break;
    }
    static const char *const Units[] = {"minute", "hour", "day", "week", "month", "year", "unit"};
    // The unit word is picked by the unit's integer value. For example, every 3 with the unit at
    // index 2 reads "every 3 days", while every 1 adds no "s".
    return QStringLiteral("every %1 %2%3")
        .arg(s.every)
        .arg(QLatin1String(Units[int(s.unit)]))
        .arg(s.every == 1 ? QString() : QStringLiteral("s"));
}

} // namespace service
