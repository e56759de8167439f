/*
 * Builds iCalendar text from the program's tasks, holidays and to-do items through libical.
 * calendarOf makes the VCALENDAR root and adds a VTIMEZONE for the system zone when vtimezoneOf
 * gives one. It then adds one component for each task, holiday and to-do that is written. Each
 * helper returns an owning Component, and the root takes it over through release(). Task times are
 * written as wall times, with a TZID naming the local zone when there is one, while DTSTAMP and
 * COMPLETED are converted to UTC. The tree is turned into text once, and the root's deleter frees
 * it all.
 */
#include "calendar/CalendarFile.h"

#include "calendar/IcalTime.h"
#include "calendar/LocalZone.h"
#include "calendar/Recurrence.h"

#include <QCryptographicHash>
#include <QTimeZone>

#include <libical/ical.h>
#include <memory>

namespace calendar {

using namespace scheduler;

namespace {

// Lets a Component free its libical tree when it goes out of scope; after release() the parent
// component owns it instead.
struct ComponentFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// icaltime_null_date gives a date-only value, so only year, month and day are set and the property
// is written without a time of day.
icaltimetype dayOf(const QDate &date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

// The moment is converted to UTC first and then marked as UTC, so libical writes it with a
// trailing Z.
icaltimetype utcOf(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    icaltimetype t = wallTime(utc.date(), utc.time());
    return icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
}

// With an empty zone no TZID is written, and a reader takes the time as floating local time.
void addTimeProperty(icalcomponent *event, icalproperty *property, const QByteArray &zone)
{
    if (!zone.isEmpty())
        icalproperty_add_parameter(property, icalparameter_new_tzid(zone.constData()));
    icalcomponent_add_property(event, property);
}

// The advance warning, as far before the occurrence as it is before the task's next one.
void addAlarm(icalcomponent *event, const Task &task)
{
    if (!task.hasWarning())
        return;
    // A task with no time of day is taken as due at midnight.
    const QDateTime due(task.next.date, task.next.time.isValid() ? task.next.time : QTime(0, 0));
    // Each missing part of warnAt falls back: the date to the next occurrence's date, the time to
    // the due time.
    const QDateTime warn(task.warnAt.date.isValid() ? task.warnAt.date : task.next.date,
                         task.warnAt.time.isValid() ? task.warnAt.time : due.time());
    // Positive when the warning comes first. A warning at 08:30 for 09:00 gives 1800, written as a
    // trigger 1800 seconds before the start. A warning after the occurrence gives a negative
    // value, and no alarm is written.
    const qint64 seconds = warn.secsTo(due);
    if (seconds < 0)
        return;
    icalcomponent *alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(utf8(task.description)));
    icaltriggertype trigger = icaltriggertype_from_int(0);
    // Capped at INT_MAX because icaldurationtype_from_int takes an int, and negated so the trigger
    // falls before the start.
    trigger.duration = icaldurationtype_from_int(-int(std::min<qint64>(seconds, INT_MAX)));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(event, alarm);
}

Component taskEvent(const Task &task, const ExportSpan &span, const QByteArray &zone,
                    const QDateTime &stamp)
{
    Component event(icalcomponent_new_vevent());
    icalcomponent *e = event.get();
    // The UID comes from the task id, so the same task exported again keeps the same UID.
    icalcomponent_add_property(
        e, icalproperty_new_uid(
               QByteArray("task-" + QByteArray::number(task.id) + "@tallimer97").constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(utcOf(stamp)));
    icalcomponent_add_property(e, icalproperty_new_summary(utf8(task.description)));
    // A blank message leaves only the command. Otherwise the message comes first and the command
    // follows on its own line when there is one.
    const QString text =
        task.message.trimmed().isEmpty()
            ? task.command
            : task.message +
                  (task.command.isEmpty() ? QString() : QStringLiteral("\n") + task.command);
    if (!text.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_description(utf8(text)));
    if (!task.category.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_categories(utf8(task.category)));

    // With an exact rule, only the next moment is written and the RRULE makes the rest. A
    // repeating task without one gets its occurrences listed up to span.until, at most span.most
    // of them.
    const std::optional<QString> rule = exactRule(task);
    std::vector<Moment> moments;
    if (rule || task.schedule.repeat == Repeat::Once)
        moments.push_back(task.next);
    else
        moments = performedOccurrences(task, {}, span.until, span.most);
    // No occurrences at all gives a null Component, and calendarOf skips the task.
    if (moments.empty())
        return nullptr;
    // The first moment becomes DTSTART, so later RDATEs and any RRULE count from it.
    addTimeProperty(
        e, icalproperty_new_dtstart(wallTime(moments.front().date, moments.front().time)), zone);
    if (rule) {
        const icalrecurrencetype recurrence =
            icalrecurrencetype_from_string(utf8(*rule).constData());
        icalcomponent_add_property(e, icalproperty_new_rrule(recurrence));
    }
    // Starts at 1 because moments[0] is already the DTSTART.
    for (size_t i = 1; i < moments.size(); ++i) {
        icaldatetimeperiodtype when{};
        when.time = wallTime(moments[i].date, moments[i].time);
        // A null period makes the RDATE a date-time rather than a period.
        when.period = icalperiodtype_null_period();
        addTimeProperty(e, icalproperty_new_rdate(when), zone);
    }
    addAlarm(e, task);
    return event;
}

Component holidayEvent(const Holiday &holiday, const QDateTime &stamp)
{
    Component event(icalcomponent_new_vevent());
    icalcomponent *e = event.get();
    // The UID is the date plus a hash of the name, so two holidays on one day get different UIDs
    // unless their name hashes collide.
    icalcomponent_add_property(
        e, icalproperty_new_uid(QByteArray("holiday-" +
                                           holiday.date.toString(Qt::ISODate).toLatin1() + '-' +
                                           QByteArray::number(qHash(holiday.name)) + "@tallimer97")
                                    .constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(utcOf(stamp)));
    icalcomponent_add_property(e, icalproperty_new_summary(utf8(holiday.name)));
    icalcomponent_add_property(e, icalproperty_new_dtstart(dayOf(holiday.date)));
    // DTEND is exclusive, so the next day's date makes the event one whole day.
    icalcomponent_add_property(e, icalproperty_new_dtend(dayOf(holiday.date.addDays(1))));
    // TRANSPARENT keeps the holiday from showing the day as busy.
    icalcomponent_add_property(e, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    // The yearly rule repeats from DTSTART on the same month and day.
    if (holiday.annual)
        icalcomponent_add_property(
            e, icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=YEARLY")));
    return event;
}

Component todoItem(const TodoItem &item, const QDateTime &stamp)
{
    Component todo(icalcomponent_new_vtodo());
    icalcomponent *t = todo.get();
    icalcomponent_add_property(
        t, icalproperty_new_uid(
               QByteArray("todo-" + QByteArray::number(item.id) + "@tallimer97").constData()));
    icalcomponent_add_property(t, icalproperty_new_dtstamp(utcOf(stamp)));
    icalcomponent_add_property(t, icalproperty_new_summary(utf8(item.text)));
    if (!item.notes.isEmpty())
        icalcomponent_add_property(t, icalproperty_new_description(utf8(item.notes)));
    if (!item.category.isEmpty())
        icalcomponent_add_property(t, icalproperty_new_categories(utf8(item.category)));
    // The program's 1 to 10, first to last; iCalendar's 1 to 9.
    icalcomponent_add_property(t, icalproperty_new_priority(std::clamp(item.priority, 1, 9)));
    icalcomponent_add_property(
        t, icalproperty_new_status(item.done ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    // COMPLETED is written only for a done item whose completion moment is valid.
    if (item.done && item.completed.isValid())
        icalcomponent_add_property(t, icalproperty_new_completed(utcOf(item.completed)));
    return todo;
}

} // namespace

QByteArray calendarOf(const std::vector<Task> &tasks, const std::vector<Holiday> &holidays,
                      const ExportSpan &span, const QDateTime &stamp,
                      const std::vector<TodoItem> &todos)
{
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent *c = calendar.get();
    icalcomponent_add_property(c, icalproperty_new_version("2.0"));
    icalcomponent_add_property(c, icalproperty_new_prodid("-//Tallimer 97//Schedule//EN"));
    icalcomponent_add_property(c, icalproperty_new_calscale("GREGORIAN"));
    const QTimeZone local = QTimeZone::systemTimeZone();
    QByteArray zone;
    // When vtimezoneOf gives no component, zone stays empty and every task time is written
    // floating. When it gives one, the calendar takes ownership of it.
    if (icalcomponent *vtimezone = vtimezoneOf(local, stamp.date().year())) {
        icalcomponent_add_component(c, vtimezone);
        zone = local.id();
    }
    for (const Task &task : tasks) {
        // Completed and disabled tasks are left out, and so are tasks with no valid next date,
        // since their DTSTART would have no date.
        if (task.completed || task.disabled || !task.next.date.isValid())
            continue;
        if (Component event = taskEvent(task, span, zone, stamp))
            icalcomponent_add_component(c, event.release());
    }
    for (const Holiday &holiday : holidays) {
        if (holiday.date.isValid())
            icalcomponent_add_component(c, holidayEvent(holiday, stamp).release());
    }
    for (const TodoItem &item : todos)
        icalcomponent_add_component(c, todoItem(item, stamp).release());
    // The _r variant returns a buffer the caller owns. It is copied into the QByteArray before
    // icalmemory_free_buffer releases it.
    char *text = icalcomponent_as_ical_string_r(c);
    QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

} // namespace calendar
