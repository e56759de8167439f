/*
 * Reads iCalendar text into the program's holidays, message tasks and to-do items, with notes
 * about what was cut, changed or passed over. readCalendar first scans the raw lines itself. That
 * scan maps each UID to the line where its event or to-do begins and notes lines libical cannot
 * parse or that are not UTF-8. The whole text is then parsed with libical. Date-only events become
 * holidays, and timed events become tasks whose start localMoment turns into local time and whose
 * RRULE scheduleOf translates when the program can repeat the same way. Notes are finally ordered
 * by line. holidaysToAdd is a separate step that filters imported holidays against days already
 * taken.
 */
#include "calendar/CalendarImport.h"

#include "store/Text.h"

#include <QTimeZone>

#include <libical/ical.h>
#include <map>
#include <memory>
#include <set>

namespace calendar {

using namespace scheduler;

namespace {

// Holiday names are cut to 20 characters and task descriptions to 40, each with trailing blanks
// then removed.
constexpr int HolidayChars = 20;
constexpr int DescriptionChars = 40;

struct ComponentFree {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The file's content lines, unfolded, each with the number of the line it starts on.
std::vector<std::pair<int, QByteArray>> contentLines(const QByteArray &text)
{
    // A line starting with a space or tab continues the one before it, minus that one blank:
    // "SUMMARY:Long" then " name" gives "SUMMARY:Longname". Each entry keeps the number of its
    // first physical line. Empty lines are dropped but still counted.
    std::vector<std::pair<int, QByteArray>> lines;
    int number = 0;
    for (QByteArray line : text.split('\n')) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (!lines.empty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.back().second += line.mid(1);
        else if (!line.isEmpty())
            lines.push_back({number, line});
    }
    return lines;
}

// Where each event starts in the file, by its UID, for notes about it; and the lines libical
// cannot read at all.
void scanLines(const QByteArray &text, std::map<QString, int> *eventLines, QStringList *notes)
{
    // A UID maps to the most recent BEGIN:VEVENT or BEGIN:VTODO. If the same UID appears twice,
    // the later one wins.
    int eventStart = 0;
    for (const auto &[number, line] : contentLines(text)) {
        if (line.startsWith("BEGIN:VEVENT") || line.startsWith("BEGIN:VTODO"))
            eventStart = number;
        else if (line.startsWith("UID:"))
            (*eventLines)[QString::fromUtf8(line.mid(4))] = eventStart;
        // BEGIN and END lines are not properties, so they are not handed to the property parser.
        if (line.startsWith("BEGIN:") || line.startsWith("END:"))
            continue;
        // iCalendar is UTF-8: what is not is kept as replacement characters, and said so.
        const QString decoded = QString::fromUtf8(line);
        // Bytes that are not UTF-8 decode to U+FFFD, which encodes back to different bytes. That
        // mismatch is the test, and the note shows the first 60 characters.
        if (decoded.toUtf8() != line)
            *notes << QStringLiteral("line %1: not UTF-8 text, its unreadable characters kept as "
                                     "\uFFFD: %2")
                          .arg(number)
                          .arg(decoded.left(60));
        // A property with an empty value (LOCATION:) is whole; libical makes none of it.
        const qsizetype colon = line.indexOf(':');
        // "LOCATION:" has its colon at index 8 of 9 characters, so it is skipped and not falsely
        // reported. colon > 0 keeps a line that starts with a colon in the test.
        if (colon > 0 && colon == line.size() - 1)
            continue;
        // The property is built only to see whether libical can read it, then freed at once.
        icalproperty *property = icalproperty_new_from_string(line.constData());
        if (!property)
            *notes << QStringLiteral("line %1: cannot be read, passed over: %2")
                          .arg(number)
                          .arg(QString::fromUtf8(line.left(60)));
        else
            icalproperty_free(property);
    }
}

// A null pointer from libical becomes a null QString, so a missing summary or description reads as
// empty.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// A time of the event as the local clock shows it; none when its zone is not known: neither
// described in the file nor one of the desktop's.
std::optional<QDateTime> localMoment(icaltimetype t, const char *tzid, icalcomponent *calendar)
{
    // A time with a TZID that libical has not tied to a zone is linked to the VTIMEZONE of that id
    // in the file, when the file has one.
    if (tzid && *tzid && calendar && !icaltime_get_timezone(t)) {
        if (icaltimezone *described = icalcomponent_get_timezone(calendar, tzid))
            t = icaltime_set_timezone(&t, described);
    }
    const QDate date(t.year, t.month, t.day);
    const QTime time(t.hour, t.minute, t.second);
    if (icaltime_is_utc(t))
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    // A zone described in the file or known to libical goes through UTC and then to the local
    // clock.
    if (icaltime_get_timezone(t)) {
        // A zone the file describes (or libical knows): through UTC.
        const icaltimetype utc = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
        return QDateTime(QDate(utc.year, utc.month, utc.day),
                         QTime(utc.hour, utc.minute, utc.second), Qt::UTC)
            .toLocalTime();
    }
    // A TZID the file does not describe is tried as a zone id the system knows. If the system does
    // not know it either, the result is nullopt, and the event is passed over.
    if (tzid && *tzid) {
        const QTimeZone zone{QByteArray(tzid)};
        if (!zone.isValid())
            return std::nullopt;
        return QDateTime(date, time, zone).toLocalTime();
    }
    return QDateTime(date, time); // floating: local wherever it is read
}

// Copies the used part of a BY array: libical fills unused slots with ICAL_RECURRENCE_ARRAY_MAX,
// so copying stops at the first such slot or at size.
std::vector<short> values(const short *array, int size)
{
    std::vector<short> out;
    for (int i = 0; i < size && array[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.push_back(array[i]);
    return out;
}

// The program's schedule for a recurrence rule from this first occurrence; none when the
// program cannot repeat the same way.
std::optional<Schedule> scheduleOf(const icalrecurrencetype &r, const QDate &start)
{
    // Schedules repeat without end, so a rule with COUNT or UNTIL cannot be kept. Neither can an
    // interval below 1.
    if (r.count > 0 || !icaltime_is_null_time(r.until) || r.interval < 1)
        return std::nullopt;
    const auto days = values(r.by_day, ICAL_BY_DAY_SIZE);
    const auto monthDays = values(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const auto months = values(r.by_month, ICAL_BY_MONTH_SIZE);
    // Any BYSECOND, BYMINUTE, BYHOUR, BYYEARDAY, BYWEEKNO or BYSETPOS rules the rule out.
    const bool others = !values(r.by_second, ICAL_BY_SECOND_SIZE).empty() ||
                        !values(r.by_minute, ICAL_BY_MINUTE_SIZE).empty() ||
                        !values(r.by_hour, ICAL_BY_HOUR_SIZE).empty() ||
                        !values(r.by_year_day, ICAL_BY_YEARDAY_SIZE).empty() ||
                        !values(r.by_week_no, ICAL_BY_WEEKNO_SIZE).empty() ||
                        !values(r.by_set_pos, ICAL_BY_SETPOS_SIZE).empty();
    if (others)
        return std::nullopt;
    Schedule s;
    s.every = r.interval;
    // A plain "every N units" schedule, refused when the rule narrows it with BYDAY, BYMONTHDAY or
    // BYMONTH.
    const auto every = [&](Unit unit) -> std::optional<Schedule> {
        if (!days.empty() || !monthDays.empty() || !months.empty())
            return std::nullopt;
        s.repeat = Repeat::Every;
        s.unit = unit;
        return s;
    };
    switch (r.freq) {
    case ICAL_MINUTELY_RECURRENCE:
        return every(Unit::Minutes);
    case ICAL_HOURLY_RECURRENCE:
        return every(Unit::Hours);
    case ICAL_DAILY_RECURRENCE:
        return every(Unit::Days);
    case ICAL_WEEKLY_RECURRENCE:
        if (days.empty() ||
            (days.size() == 1 && r.interval > 1 &&
             icalrecurrencetype_day_day_of_week(days[0]) - 1 == start.dayOfWeek() % 7))
            return every(Unit::Weeks)
                       ? std::optional(
                             Schedule{Repeat::Every, r.interval, Unit::Weeks, {}, {}, false, false})
                       : std::nullopt;
        // A weekly rule with BYDAY that reaches here is kept only with interval 1, as a set of
        // weekdays.
        if (r.interval != 1 || !monthDays.empty() || !months.empty())
            return std::nullopt;
        s.repeat = Repeat::DaysOfWeek;
        for (short d : days) {
            // A numbered day such as 2MO has no meaning in a weekly schedule.
            if (icalrecurrencetype_day_position(d) != 0)
                return std::nullopt;
            // libical counts Sunday as 1, so bit 0 is Sunday.
            s.weekdays.set(size_t(icalrecurrencetype_day_day_of_week(d) - 1));
        }
        return s;
    case ICAL_MONTHLY_RECURRENCE:
        if (days.empty() && monthDays.empty())
            return start.day() > 28 ? std::nullopt : every(Unit::Months);
        if (r.interval != 1 || !months.empty())
            return std::nullopt;
        s.repeat = Repeat::DayOfMonth;
        if (days.empty()) {
            // BYMONTHDAY=-1 is the last day of each month. Any other BYMONTHDAY list is refused.
            if (monthDays.size() == 1 && monthDays[0] == -1) {
                s.lastDayOfMonth = true;
                return s;
            }
            return std::nullopt;
        }
        if (!monthDays.empty())
            return std::nullopt;
        // Weekdays of weeks: kept only as every chosen weekday in every chosen week.
        {
            // The days must form a full grid of weeks by weekdays. 1MO,1FR,3MO,3FR gives 2 weeks
            // by 2 weekdays, 4 entries, and is kept. 1MO,3FR gives 2 by 2, which is not its 2
            // entries, and is refused. So is a repeated entry. Positions 1 to 4 and -1 (the last
            // week) are accepted.
            std::set<int> weeks;
            std::set<int> weekdays;
            for (short d : days) {
                const int position = icalrecurrencetype_day_position(d);
                if (position == 0 || position < -1 || position > 4)
                    return std::nullopt;
                weeks.insert(position);
                weekdays.insert(icalrecurrencetype_day_day_of_week(d) - 1);
            }
            if (weeks.size() * weekdays.size() != days.size())
                return std::nullopt;
            for (int w : weeks) {
                if (w == -1)
                    s.lastWeek = true;
                else
                    s.weeksOfMonth.set(size_t(w - 1));
            }
            for (int wd : weekdays)
                s.weekdays.set(size_t(wd));
        }
        return s;
    case ICAL_YEARLY_RECURRENCE:
        // Yearly rules are refused with BYDAY or a start on February 29. BYMONTH and BYMONTHDAY
        // may only name the start's own month and day. The interval stays in s.every, so
        // INTERVAL=2 is every 2 years.
        if (!days.empty() || (start.month() == 2 && start.day() == 29))
            return std::nullopt;
        if ((!months.empty() && (months.size() > 1 || months[0] != start.month())) ||
            (!monthDays.empty() && (monthDays.size() > 1 || monthDays[0] != start.day())))
            return std::nullopt;
        s.repeat = Repeat::Every;
        s.unit = Unit::Years;
        return s;
    default:
        return std::nullopt;
    }
}

} // namespace

ImportedCalendar readCalendar(const QByteArray &file)
{
    ImportedCalendar out;
    // Leading blank lines are allowed before BEGIN:VCALENDAR.
    if (!file.trimmed().startsWith("BEGIN:VCALENDAR")) {
        out.refusal =
            QStringLiteral("not an iCalendar file: it does not begin with BEGIN:VCALENDAR");
        return out;
    }
    std::map<QString, int> lines;
    // The raw scan runs before parsing, so its notes and line numbers come from the text as
    // written.
    scanLines(file, &lines, &out.notes);
    Component root(icalparser_parse_string(file.constData()));
    if (!root) {
        out.refusal = QStringLiteral("libical cannot read this file as iCalendar");
        return out;
    }
    icalcomponent *calendar = root.get();
    // When the parser's root is not a VCALENDAR, the first VCALENDAR inside it is used.
    if (icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
        calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
    if (!calendar) {
        out.refusal = QStringLiteral("the file holds no VCALENDAR");
        return out;
    }
    // Names an event in notes by the line where it begins, found through its UID, or as "an event"
    // when its UID was not seen.
    const auto where = [&](icalcomponent *c) {
        const auto found = lines.find(text(icalcomponent_get_uid(c)));
        return found == lines.end() ? QStringLiteral("an event")
                                    : QStringLiteral("line %1").arg(found->second);
    };
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const QString summary = text(icalcomponent_get_summary(event)).simplified();
        icalproperty *startProperty =
            icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!startProperty) {
            out.notes << where(event) +
                             QStringLiteral(": \"%1\" has no start, passed over").arg(summary);
            continue;
        }
        const icaltimetype start = icalproperty_get_dtstart(startProperty);
        icalparameter *tzParameter =
            icalproperty_get_first_parameter(startProperty, ICAL_TZID_PARAMETER);
        const char *tzid = tzParameter ? icalparameter_get_tzid(tzParameter) : nullptr;
        icalproperty *ruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        // A date-only start makes the event a holiday. Its description, alarm and time zone are
        // not read.
        if (start.is_date) {
            Holiday holiday;
            holiday.date = QDate(start.year, start.month, start.day);
            holiday.name = store::withoutTrailingBlanks(store::cutToChars(summary, HolidayChars));
            if (holiday.name != summary)
                out.notes << where(event) + QStringLiteral(": \"%1\" cut to \"%2\"")
                                                .arg(summary, holiday.name);
            if (ruleProperty) {
                const icalrecurrencetype r = icalproperty_get_rrule(ruleProperty);
                const std::optional<Schedule> s = scheduleOf(r, holiday.date);
                // Only a yearly rule that scheduleOf accepts with interval 1 makes the holiday
                // annual. FREQ=YEARLY;INTERVAL=2 keeps only the first date, with a note.
                holiday.annual = r.freq == ICAL_YEARLY_RECURRENCE && s && s->every == 1;
                if (!holiday.annual)
                    out.notes << where(event) +
                                     QStringLiteral(
                                         ": \"%1\" repeats otherwise than yearly: only %2 is kept")
                                         .arg(summary, holiday.date.toString(Qt::ISODate));
            }
            out.holidays.push_back(holiday);
            continue;
        }
        const std::optional<QDateTime> local = localMoment(start, tzid, calendar);
        if (!local) {
            out.notes << where(event) +
                             QStringLiteral(
                                 ": \"%1\" is in the unknown time zone \"%2\", passed over")
                                 .arg(summary, text(tzid));
            continue;
        }
        Task task;
        // Imported events become message tasks that ask about an occurrence that was missed.
        task.kind = TaskKind::Message;
        task.description =
            store::withoutTrailingBlanks(store::cutToChars(summary, DescriptionChars));
        if (task.description != summary)
            out.notes << where(event) + QStringLiteral(": \"%1\" cut to \"%2\"")
                                            .arg(summary, task.description);
        task.message = text(icalcomponent_get_description(event));
        task.next = {local->date(), local->time()};
        task.askWhenMissed = true;
        if (ruleProperty) {
            // EXDATE and RDATE cannot be kept, so an event with either keeps only its first
            // occurrence. The rule is read from the local date of the start.
            const std::optional<Schedule> s =
                icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY) ||
                        icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY)
                    ? std::nullopt
                    : scheduleOf(icalproperty_get_rrule(ruleProperty), local->date());
            if (s)
                task.schedule = *s;
            else
                out.notes << where(event) +
                                 QStringLiteral(": \"%1\" repeats in a way the program cannot: "
                                                "only its first occurrence is kept")
                                     .arg(summary);
        }
        if (icalcomponent *alarm =
                icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT)) {
            if (icalproperty *trigger =
                    icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
                const icaltriggertype t = icalproperty_get_trigger(trigger);
                // Only the first alarm's first trigger is read. It must be relative and fall at or
                // before the start: a trigger 15 minutes before gives -900, and warnAt becomes 15
                // minutes before the local start.
                if (icaltime_is_null_time(t.time)) {
                    const int seconds = icaldurationtype_as_int(t.duration);
                    if (seconds <= 0) {
                        const QDateTime warn = local->addSecs(seconds);
                        task.warnAt = {warn.date(), warn.time()};
                    }
                }
            }
        }
        out.tasks.push_back(task);
    }
    for (icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
         todo; todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT)) {
        TodoItem item;
        item.text = text(icalcomponent_get_summary(todo)).simplified();
        item.notes = text(icalcomponent_get_description(todo));
        // Values outside 1 to 9, such as iCalendar's 0 for no priority, become 5. With no PRIORITY
        // the item keeps its default.
        if (icalproperty *p = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY)) {
            const int priority = icalproperty_get_priority(p);
            item.priority = priority >= 1 && priority <= 9 ? priority : 5;
        }
        if (icalproperty *p = icalcomponent_get_first_property(todo, ICAL_CATEGORIES_PROPERTY))
            item.category = text(icalproperty_get_categories(p)).section(u',', 0, 0).trimmed();
        item.done = icalcomponent_get_status(todo) == ICAL_STATUS_COMPLETED;
        if (icalproperty *p = icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY))
            item.completed =
                localMoment(icalproperty_get_completed(p), nullptr, nullptr).value_or(QDateTime());
        out.todos.push_back(item);
    }
    // In the order of the file.
    const auto lineOf = [](const QString &note) {
        return note.startsWith(QLatin1String("line "))
                   ? note.section(u' ', 1, 1).section(u':', 0, 0).toInt()
                   : 0;
    };
    std::stable_sort(out.notes.begin(), out.notes.end(),
                     [&](const QString &a, const QString &b) { return lineOf(a) < lineOf(b); });
    return out;
}

std::vector<Holiday> holidaysToAdd(const std::vector<Holiday> &imported,
                                   const std::vector<Holiday> &entered, QStringList *notes)
{
    // One name per date from the holidays already entered; a later entry for a date replaces an
    // earlier one.
    std::map<QDate, QString> taken;
    for (const Holiday &h : entered)
        taken[h.date] = h.name;
    std::vector<Holiday> added;
    for (const Holiday &holiday : imported) {
        // A date already taken is never added again. A different name, compared without case, gets
        // a note; the same name is passed over silently.
        if (const auto there = taken.find(holiday.date); there != taken.end()) {
            if (there->second.compare(holiday.name, Qt::CaseInsensitive) != 0)
                *notes << QStringLiteral("\"%1\" on %2 is passed over: that day is the holiday "
                                         "\"%3\" already")
                              .arg(holiday.name, holiday.date.toString(Qt::ISODate), there->second);
            continue;
        }
        // Recording the date here also passes over a second imported holiday on the same day.
        taken[holiday.date] = holiday.name;
        added.push_back(holiday);
    }
    return added;
}

} // namespace calendar
