#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <bitset>
#include <memory>

namespace store {
class Record;
}

// A task as the engine sees it: typed values, not the stored encodings. TaskRecord converts.
namespace scheduler {

// A moment on the local wall clock. A task without a time of day has an invalid time, which
// comes before midnight.
struct Moment {
    QDate date;
    QTime time;
    bool operator==(const Moment &) const = default;
};

// What a task does when its moment comes. Unset: a type the task was never given (it neither
// shows a message nor starts a program).
enum class TaskKind { Message, Program, Both, Unset };

inline bool showsMessage(TaskKind kind)
{
    return kind == TaskKind::Message || kind == TaskKind::Both;
}
inline bool runsProgram(TaskKind kind)
{
    return kind == TaskKind::Program || kind == TaskKind::Both;
}

// How a task repeats. Unset: a schedule type never given, which repeats as Every does but
// never gives an advance warning.
enum class Repeat { Once, Monthly, Yearly, DaysOfWeek, DayOfMonth, Every, Unset };

// The unit of an Every repetition. Unknown: a unit the task names that is none of these; it
// recurs daily and the user is told.
enum class Unit { Minutes, Hours, Days, Weeks, Months, Years, Unknown };

struct Schedule {
    Repeat repeat = Repeat::Once;
    // Every: how many units a step is; below 1 counts as 1 (and is written back as 1).
    qint64 every = 1;
    Unit unit = Unit::Days;
    // DaysOfWeek and DayOfMonth: index 0 is Sunday, 6 Saturday. None set takes every day.
    std::bitset<7> weekdays;
    // DayOfMonth: the weeks of the month (days 1-7, 8-14, 15-21, 22-28) and the last seven
    // days; none set takes every week.
    std::bitset<4> weeksOfMonth;
    bool lastWeek = false;
    // DayOfMonth: the last day of each month instead of weekdays.
    bool lastDayOfMonth = false;

    // Repeats in minutes or hours: the time of day moves as it repeats.
    bool withinDays() const
    {
        return (repeat == Repeat::Every || repeat == Repeat::Unset) &&
               (unit == Unit::Minutes || unit == Unit::Hours);
    }
    bool operator==(const Schedule &) const = default;
};

// Where an occurrence on an excepted day goes: nowhere (the next valid occurrence takes over),
// or to a one-time copy on the nearest allowed day after or before.
enum class Shift { Skip, NextDay, PreviousDay };

struct ExceptionRule {
    bool weekends = false;
    bool weekdays = false;
    bool holidays = false;
    Shift shift = Shift::Skip;
    // Quiet hours: an occurrence from `quietFrom` to `quietUntil` moves out of them. An end
    // before the beginning holds the hours across midnight; an invalid end is the day's end.
    bool quietHours = false;
    QTime quietFrom;
    QTime quietUntil;
    // Another rule's name, kept as stored; no rule reads it.
    QString other;

    bool exceptsDays() const { return weekends || weekdays || holidays; }
    bool operator==(const ExceptionRule &) const = default;
};

// The stored record a value was read from, so that writing it back keeps what the value does
// not model (a text the value reads as the same, the record's place). Opaque to the engine;
// a copy made with asCopy() is written as a new record.
class StoredOrigin {
public:
    StoredOrigin() = default;
    explicit StoredOrigin(const store::Record &record);

    StoredOrigin asCopy() const;
    const store::Record *record() const { return m_record.get(); }
    bool isCopy() const { return m_copy; }
    // Origins are not values: two tasks equal in every value are equal wherever they came from.
    bool operator==(const StoredOrigin &) const { return true; }

private:
    std::shared_ptr<const store::Record> m_record;
    bool m_copy = false;
};

struct Task {
    qint64 id = 0;
    QString user;
    TaskKind kind = TaskKind::Message;
    QString category;
    QString description;
    QString command;
    QString startIn;
    QString message;

    Schedule schedule;
    Moment next;    // the next occurrence
    Moment lastRun; // invalid date: never run

    bool alarm = false;
    QString alarmFile;
    // The advance warning's moment; blank when the task gives none. As the task moves on, the
    // warning keeps its distance from it (a blank part stays the task's own).
    Moment warnAt;
    bool warned = false;

    bool askWhenMissed = false; // ask before running an occurrence missed on an earlier day
    bool confirmFirst = false;  // ask before every run
    bool skipIfMissed = false;  // pass over an occurrence more than ten minutes late
    bool skipNextTime = false;  // pass over the next occurrence
    bool keepNoHistory = false; // no history copy of a performed occurrence
    bool disabled = false;      // history copies are disabled, and tasks the user turns off
    bool completed = false;
    bool skipped = false; // a history copy of a passed-over occurrence

    ExceptionRule exceptions;
    // The task number of the one-time copy the exception rule made; 0: none.
    qint64 exceptionLink = 0;

    StoredOrigin origin;

    bool hasWarning() const { return warnAt.date.isValid() || warnAt.time.isValid(); }
    bool operator==(const Task &) const = default;
};

// A day the tasks that except holidays keep clear of.
struct Holiday {
    QDate date;
    QString name;
    bool annual = false; // moves on a year once it has passed
    StoredOrigin origin;
    bool operator==(const Holiday &) const = default;
};

} // namespace scheduler
