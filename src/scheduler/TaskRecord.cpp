/*
 * Converts between stored schedule and holiday records and the engine's typed Task and Holiday
 * values. Reading maps texts through the name tables and their parsers and turns any nonzero
 * number into a set flag. Writing starts from the record the value was read from, kept in its
 * StoredOrigin, and lets Writer change only the fields whose meaning differs, so that equivalent
 * stored spellings survive a round trip. The text functions and parsers must agree with each
 * other, because Writer::named decides whether to write by parsing the text already stored.
 */
#include "scheduler/TaskRecord.h"

#include "store/Dates.h"
#include "store/Record.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"

namespace scheduler {

namespace SCH = store::SCH;
namespace HOL = store::HOL;
using store::Record;

namespace {

// Pairs an enum value with its stored text; the tables are scanned in order, both to read and to
// write.
template <typename Value> struct Named {
    Value value;
    const char *text;
};

// Any other text reads as TaskKind::Unset, which has no entry, so taskKindText(Unset) is blank.
constexpr Named<TaskKind> Kinds[] = {{TaskKind::Message, "Display Message"},
                                     {TaskKind::Program, "Run Program"},
                                     {TaskKind::Both, "Both"}};
// Repeat::Unset has no entry: repeatText(Unset) is blank and repeatFromText reads blank as Unset,
// so a blank type stays blank.
constexpr Named<Repeat> Repeats[] = {{Repeat::Once, "Once"},
                                     {Repeat::Monthly, "Monthly"},
                                     {Repeat::Yearly, "Yearly"},
                                     {Repeat::DaysOfWeek, "Day of Week"},
                                     {Repeat::DayOfMonth, "Day of Month"},
                                     {Repeat::Every, "Custom"}};
// unitOf compares only the first three letters of these texts ("min", "hou", "day", "wee", "mon",
// "yea"); Unit::Unknown has no entry and writes as blank.
constexpr Named<Unit> Units[] = {{Unit::Minutes, "minute(s)"}, {Unit::Hours, "hour(s)"},
                                 {Unit::Days, "day(s)"},       {Unit::Weeks, "week(s)"},
                                 {Unit::Months, "month(s)"},   {Unit::Years, "year(s)"}};
// shiftOf reads only the first letter, so "Next Day" gives N and "Previous Day" gives P; "Skip (to
// Next Valid Day)" starts with S and falls to Skip.
constexpr Named<Shift> Shifts[] = {{Shift::Skip, "Skip (to Next Valid Day)"},
                                   {Shift::PreviousDay, "Previous Day"},
                                   {Shift::NextDay, "Next Day"}};

// Returns the first matching entry's text, or blank for a value with no entry.
template <typename Value, size_t N> QString textOf(const Named<Value> (&names)[N], Value value)
{
    for (const auto &n : names) {
        if (n.value == value)
            return QLatin1String(n.text);
    }
    return {};
}

// Units are known by their first three letters, in any case.
Unit unitOf(const QString &text)
{
    // A text shorter than three characters yields a shorter view, which the size check rejects, so
    // "mi" or blank reads as Unknown.
    const QStringView start = QStringView(text).left(3);
    for (const auto &n : Units) {
        if (start.size() == 3 && start.compare(QLatin1String(n.text, 3), Qt::CaseInsensitive) == 0)
            return n.value;
    }
    return Unit::Unknown;
}

Shift shiftOf(const QString &text)
{
    // Blank text gives a null character and so Skip, as does any first letter other than N or P.
    const QChar first = text.isEmpty() ? QChar() : text.front().toUpper();
    return first == u'N' ? Shift::NextDay : first == u'P' ? Shift::PreviousDay : Shift::Skip;
}

// Any nonzero number counts as set, so a stored 2 or -1 reads as true.
bool flag(const Record &r, int field)
{
    return r.number(field) != 0;
}

Moment momentOf(const Record &r, int dateField, int timeField)
{
    return {store::dates::toDate(r.number(dateField)), store::dates::toTime(r.number(timeField))};
}

// Writes into a record only what its values do not already say, so a stored text or number
// that means the same (a unit written "WEEKS", a flag stored as 2) stays as it was.
class Writer {
public:
    explicit Writer(Record &r) : m_r(r) {}

    void text(int field, const QString &value)
    {
        if (m_r.text(field) != value)
            m_r.setText(field, value);
    }
    // Compares meanings, not spellings: a stored "WEEKS" reads back as Weeks and is kept; text
    // that reads as something else is replaced by `written`.
    template <typename Value>
    void named(int field, Value value, Value (*read)(const QString &), const QString &written)
    {
        if (read(m_r.text(field)) != value)
            m_r.setText(field, written);
    }
    void number(int field, qint64 value)
    {
        if (m_r.number(field) != value)
            m_r.setNumber(field, value);
    }
    void flag(int field, bool value)
    {
        // A stored 2 with value true reads as true and is left alone; a stored 0 with value true
        // becomes 1.
        if (scheduler::flag(m_r, field) != value)
            m_r.setNumber(field, value ? 1 : 0);
    }
    // Compares through the date conversion, so only a number that converts to a different date is
    // replaced.
    void date(int field, const QDate &value)
    {
        if (store::dates::toDate(m_r.number(field)) != value)
            m_r.setNumber(field, store::dates::dayNumber(value));
    }
    void time(int field, const QTime &value)
    {
        if (store::dates::toTime(m_r.number(field)) != value)
            m_r.setNumber(field, store::dates::timeValue(value));
    }
    void moment(int dateField, int timeField, const Moment &value)
    {
        date(dateField, value.date);
        time(timeField, value.time);
    }

private:
    Record &m_r;
};

Record onto(const StoredOrigin &origin, const store::TableDef &table)
{
    // Starts from a copy of the record the value was read from, or from a blank record of the
    // table when it has none, so fields the value does not model keep their stored contents.
    Record r = origin.record() ? *origin.record() : Record(table);
    // A copy made with asCopy() is to be written as a new record, so its stored place is reset
    // here.
    if (origin.isCopy())
        r.setStored(0, 0);
    return r;
}

} // namespace

TaskKind kindFromText(const QString &text)
{
    for (const auto &n : Kinds) {
        if (text == QLatin1String(n.text))
            return n.value;
    }
    return TaskKind::Unset;
}

// Nonblank text that names none of the types reads as Every; writing it back with value Every
// keeps that text, because it parses as Every again.
Repeat repeatFromText(const QString &text)
{
    if (text.isEmpty())
        return Repeat::Unset;
    for (const auto &n : Repeats) {
        if (text == QLatin1String(n.text))
            return n.value;
    }
    return Repeat::Every;
}

// Keeps its own const copy of the record; copies of this origin share it.
StoredOrigin::StoredOrigin(const Record &record) : m_record(std::make_shared<const Record>(record))
{}

StoredOrigin StoredOrigin::asCopy() const
{
    // Shares the same record and differs only in being marked a copy.
    StoredOrigin copy = *this;
    copy.m_copy = true;
    return copy;
}

QString taskKindText(TaskKind kind)
{
    return textOf(Kinds, kind);
}

QString repeatText(Repeat repeat)
{
    return textOf(Repeats, repeat);
}

QString unitText(Unit unit)
{
    return textOf(Units, unit);
}

QString shiftText(Shift shift)
{
    return textOf(Shifts, shift);
}

Task taskFromRecord(const Record &r)
{
    Task t;
    t.id = r.number(SCH::ID);
    t.user = r.text(SCH::User);
    t.kind = kindFromText(r.text(SCH::TaskType));
    t.category = r.text(SCH::Category);
    t.description = r.text(SCH::Description);
    t.command = r.text(SCH::Command);
    t.startIn = r.text(SCH::Path);
    t.message = r.text(SCH::Message);

    Schedule &s = t.schedule;
    s.repeat = repeatFromText(r.text(SCH::ScheduleType));
    // Read as stored, even below 1; NextOccurrence raises it to 1, and recordFromTask then writes
    // that 1 back.
    s.every = r.number(SCH::Every);
    s.unit = unitOf(r.text(SCH::EveryType));
    // Reads seven consecutive fields from SCH::Sunday, so bit 0 is Sunday and bit 6 Saturday, as
    // Schedule expects.
    for (int day = 0; day < 7; ++day)
        s.weekdays.set(size_t(day), flag(r, SCH::Sunday + day));
    // Reads four consecutive fields from SCH::Every1st, one for each of the first four weeks of
    // the month; the last week has its own field.
    for (int week = 0; week < 4; ++week)
        s.weeksOfMonth.set(size_t(week), flag(r, SCH::Every1st + week));
    s.lastWeek = flag(r, SCH::EveryLast);
    s.lastDayOfMonth = flag(r, SCH::LastDayofMonth);

    t.next = momentOf(r, SCH::Date, SCH::Time);
    t.lastRun = momentOf(r, SCH::LastRunDate, SCH::LastRunTime);
    t.alarm = flag(r, SCH::Alarm);
    t.alarmFile = r.text(SCH::AlarmFile);
    t.warnAt = momentOf(r, SCH::AdvanceWarnDate, SCH::AdvanceWarnTime);
    t.warned = flag(r, SCH::AdvanceWarned);
    t.askWhenMissed = flag(r, SCH::Warn);
    t.confirmFirst = flag(r, SCH::UserSkip);
    t.skipIfMissed = flag(r, SCH::SkipIfMissed);
    t.skipNextTime = flag(r, SCH::SkipNextTime);
    t.keepNoHistory = flag(r, SCH::NoHistory);
    t.disabled = flag(r, SCH::Disabled);
    t.completed = flag(r, SCH::COMPLETED);
    t.skipped = flag(r, SCH::Skipped);

    ExceptionRule &e = t.exceptions;
    e.weekends = flag(r, SCH::ExceptWeekends);
    e.weekdays = flag(r, SCH::ExceptWeekdays);
    e.holidays = flag(r, SCH::ExceptHolidays);
    e.shift = shiftOf(r.text(SCH::ShiftType));
    e.quietHours = flag(r, SCH::ExceptTime);
    e.quietFrom = store::dates::toTime(r.number(SCH::ExceptTimeBegin));
    e.quietUntil = store::dates::toTime(r.number(SCH::ExceptTimeEnd));
    e.other = r.text(SCH::EXCEPTOTHER);
    t.exceptionLink = r.number(SCH::ExceptionLink);
    // Keeps the whole record so that recordFromTask writes onto it and keeps whatever Task does
    // not model.
    t.origin = StoredOrigin(r);
    return t;
}

Record recordFromTask(const Task &t)
{
    // Each write below goes through Writer, so a record that already says the same thing comes
    // back unchanged.
    Record r = onto(t.origin, SCH::table());
    Writer w(r);
    w.number(SCH::ID, t.id);
    w.text(SCH::User, t.user);
    w.named(SCH::TaskType, t.kind, kindFromText, taskKindText(t.kind));
    w.text(SCH::Category, t.category);
    w.text(SCH::Description, t.description);
    w.text(SCH::Command, t.command);
    w.text(SCH::Path, t.startIn);
    w.text(SCH::Message, t.message);

    const Schedule &s = t.schedule;
    w.named(SCH::ScheduleType, s.repeat, repeatFromText, repeatText(s.repeat));
    w.number(SCH::Every, s.every);
    w.named(SCH::EveryType, s.unit, unitOf, unitText(s.unit));
    for (int day = 0; day < 7; ++day)
        w.flag(SCH::Sunday + day, s.weekdays.test(size_t(day)));
    for (int week = 0; week < 4; ++week)
        w.flag(SCH::Every1st + week, s.weeksOfMonth.test(size_t(week)));
    w.flag(SCH::EveryLast, s.lastWeek);
    w.flag(SCH::LastDayofMonth, s.lastDayOfMonth);

    w.moment(SCH::Date, SCH::Time, t.next);
    w.moment(SCH::LastRunDate, SCH::LastRunTime, t.lastRun);
    w.flag(SCH::Alarm, t.alarm);
    w.text(SCH::AlarmFile, t.alarmFile);
    w.moment(SCH::AdvanceWarnDate, SCH::AdvanceWarnTime, t.warnAt);
    w.flag(SCH::AdvanceWarned, t.warned);
    w.flag(SCH::Warn, t.askWhenMissed);
    w.flag(SCH::UserSkip, t.confirmFirst);
    w.flag(SCH::SkipIfMissed, t.skipIfMissed);
    w.flag(SCH::SkipNextTime, t.skipNextTime);
    w.flag(SCH::NoHistory, t.keepNoHistory);
    w.flag(SCH::Disabled, t.disabled);
    w.flag(SCH::COMPLETED, t.completed);
    w.flag(SCH::Skipped, t.skipped);

    const ExceptionRule &e = t.exceptions;
    w.flag(SCH::ExceptWeekends, e.weekends);
    w.flag(SCH::ExceptWeekdays, e.weekdays);
    w.flag(SCH::ExceptHolidays, e.holidays);
    w.named(SCH::ShiftType, e.shift, shiftOf, shiftText(e.shift));
    w.flag(SCH::ExceptTime, e.quietHours);
    w.time(SCH::ExceptTimeBegin, e.quietFrom);
    w.time(SCH::ExceptTimeEnd, e.quietUntil);
    w.text(SCH::EXCEPTOTHER, e.other);
    w.number(SCH::ExceptionLink, t.exceptionLink);
    return r;
}

Holiday holidayFromRecord(const Record &r)
{
    // Fields in Holiday's order: date, name, annual flag, origin.
    return {store::dates::toDate(r.number(HOL::HOLIDAYDATE)), r.text(HOL::HOLIDAY),
            flag(r, HOL::ANNUAL), StoredOrigin(r)};
}

Record recordFromHoliday(const Holiday &h)
{
    Record r = onto(h.origin, HOL::table());
    Writer w(r);
    w.date(HOL::HOLIDAYDATE, h.date);
    w.text(HOL::HOLIDAY, h.name);
    w.flag(HOL::ANNUAL, h.annual);
    return r;
}

} // namespace scheduler
