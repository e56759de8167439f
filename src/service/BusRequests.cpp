/*
 * Reads the bus interface's text arguments into scheduler values and turns tasks back into bus
 * entries. newTaskFrom is the path an AddTask request takes. It copies the plain fields and splits
 * the moment into a date and a time, which dateFrom and timeFrom read. It then builds the schedule
 * from the weekday names and from the repeat count and unit. The first problem found ends the
 * request with a refusal that says what to write instead. entryOf and the two stream operators
 * give a task's listing form and its bus structure, and registerBusTypes makes that structure
 * known to the bus.
 */
#include "service/BusRequests.h"

#include <QCryptographicHash>
#include <QDBusMetaType>
#include <QDir>
#include <QRegularExpression>

namespace service {

using namespace scheduler;

namespace {

// Takes one or two hour digits and exactly two minute digits, so "9:05" passes and "9:5" is
// refused. The regex checks only the form, and QTime's validity check then refuses values such as
// "25:00" or "12:60". Unlike dateFrom, it does not trim the text.
Answer<QTime> timeFrom(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return refused<QTime>(QStringLiteral("write times as HH:MM, not \"%1\"").arg(text));
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt());
    if (!time.isValid())
        return refused<QTime>(QStringLiteral("there is no time %1").arg(text));
    return {time, {}};
}

// Case and outer spaces are ignored, and the plural with a final s also matches: " Hours " reads
// as Hours. Any other word is refused with the list of units.
Answer<Unit> unitFrom(const QString &text)
{
    static const std::pair<const char *, Unit> units[] = {
        {"minute", Unit::Minutes}, {"hour", Unit::Hours},   {"day", Unit::Days},
        {"week", Unit::Weeks},     {"month", Unit::Months}, {"year", Unit::Years}};
    const QString word = text.trimmed().toLower();
    for (const auto &[name, unit] : units) {
        if (word == QLatin1String(name) || word == QLatin1String(name) + u's')
            return {unit, {}};
    }
    return refused<Unit>(
        QStringLiteral("unknown unit \"%1\": minutes, hours, days, weeks, months or years")
            .arg(text));
}

// Any prefix of at least three letters names a day, so "wed" and "wednes" give 3 while "we" is
// refused. Days count from Sunday as 0, which is the bit index newTaskFrom sets.
Answer<int> weekdayFrom(const QString &text)
{
    static const char *const names[] = {"sunday",   "monday", "tuesday", "wednesday",
                                        "thursday", "friday", "saturday"};
    const QString word = text.trimmed().toLower();
    for (int day = 0; day < 7; ++day) {
        const QLatin1String name(names[day]);
        if (word.size() >= 3 && name.startsWith(word))
            return {day, {}};
    }
    return refused<int>(QStringLiteral("unknown day \"%1\"").arg(text));
}

// Unset, and any value outside the cases, falls out of the switch and reads as "none".
QString kindWord(TaskKind kind)
{
    switch (kind) {
    case TaskKind::Message:
        return QStringLiteral("message");
    case TaskKind::Program:
        return QStringLiteral("program");
    case TaskKind::Both:
        return QStringLiteral("both");
    case TaskKind::Unset:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

// Both paths are made absolute and cleaned before they are compared, so "data/" and "./data" given
// from the same directory count as the default folder. Any other folder gets the first 16 hex
// digits of the SHA-1 of its cleaned path. This makes a fixed-length suffix of characters a bus
// name allows.
QString busName(const QString &dataFolder, const QString &defaultFolder)
{
    const QString base = QStringLiteral("org.tallimer97.Tallimer97");
    const QString folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    if (folder == QDir::cleanPath(QDir(defaultFolder).absolutePath()))
        return base;
    const QByteArray mark =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return base + QStringLiteral(".Folder_") + QString::fromLatin1(mark);
}

// Trims the text first and needs exactly four, two and two digits. QDate then refuses dates that
// do not exist, such as month 13 or February 30.
Answer<QDate> dateFrom(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return refused<QDate>(QStringLiteral("write dates as YYYY-MM-DD, not \"%1\"").arg(text));
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return refused<QDate>(QStringLiteral("there is no date %1").arg(text.trimmed()));
    return {date, {}};
}

Answer<NewTask> newTaskFrom(const AddArguments &args)
{
    NewTask task;
    task.description = args.description;
    task.message = args.message;
    task.command = args.command;
    task.category = args.category;
    task.createCategory = args.createCategory;
    task.alarm = args.alarm;
    // A command makes this a program task, or both when a message is also given. With no command,
    // kind stays as NewTask sets it.
    if (!args.command.trimmed().isEmpty())
        task.kind = args.message.trimmed().isEmpty() ? TaskKind::Program : TaskKind::Both;
    // A negative value, -1 by default in AddArguments, means no warning was asked for, so
    // NewTask's own value stands.
    if (args.warnMinutes >= 0)
        task.warnMinutes = args.warnMinutes;

    // The date and time may be split by a space or a T, so "YYYY-MM-DD HH:MM" and
    // "YYYY-MM-DDTHH:MM" both read. Any other number of parts is refused.
    const QStringList moment =
        args.at.trimmed().split(QRegularExpression(QStringLiteral("[ T]")), Qt::SkipEmptyParts);
    if (moment.size() != 2)
        return refused<NewTask>(
            QStringLiteral("write the moment as YYYY-MM-DD HH:MM, not \"%1\"").arg(args.at));
    const Answer<QDate> date = dateFrom(moment[0]);
    if (!date.ok())
        return refused<NewTask>(date.refusal);
    const Answer<QTime> time = timeFrom(moment[1]);
    if (!time.ok())
        return refused<NewTask>(time.refusal);
    task.at = {date.value, time.value};

    Schedule &s = task.schedule;
    // One bad day name refuses the whole task. A day named twice only sets the same bit again.
    for (const QString &day : args.days) {
        const Answer<int> weekday = weekdayFrom(day);
        if (!weekday.ok())
            return refused<NewTask>(weekday.refusal);
        s.weekdays.set(size_t(weekday.value));
    }
    // A positive count means repetition by count and unit, which cannot be combined with weekdays.
    // For example, every 2 with unit "weeks" gives Every, 2 and Weeks. With every 0 the task
    // repeats on the given weekdays, or runs once when none are given.
    if (args.every > 0) {
        if (s.weekdays.any())
            return refused<NewTask>(
                QStringLiteral("a repetition every so many units takes no days of the week"));
        const Answer<Unit> unit = unitFrom(args.unit);
        if (!unit.ok())
            return refused<NewTask>(unit.refusal);
        s.repeat = Repeat::Every;
        s.every = args.every;
        s.unit = unit.value;
    } else {
        s.repeat = s.weekdays.any() ? Repeat::DaysOfWeek : Repeat::Once;
    }
    return {task, {}};
}

TaskEntry entryOf(const Task &task)
{
    // next joins the ISO date and the 24-hour time with a space, matching TaskEntry's "YYYY-MM-DD
    // HH:MM". enabled is the inverse of the task's disabled flag.
    return {task.id,
            task.description,
            task.category,
            kindWord(task.kind),
            task.next.date.toString(Qt::ISODate) + u' ' +
                task.next.time.toString(QStringLiteral("HH:mm")),
            scheduleWords(task.schedule),
            !task.disabled};
}

QDBusArgument &operator<<(QDBusArgument &arg, const TaskEntry &e)
{
    // The field order here must match operator>> below and the peer's signature; changing one
    // order without the others misreads every entry.
    arg.beginStructure();
    arg << e.id << e.description << e.category << e.kind << e.next << e.schedule << e.enabled;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, TaskEntry &e)
{
    arg.beginStructure();
    arg >> e.id >> e.description >> e.category >> e.kind >> e.next >> e.schedule >> e.enabled;
    arg.endStructure();
    return arg;
}

// The list type is registered too, as ListTasks and NextDue answer with lists of entries.
void registerBusTypes()
{
    qDBusRegisterMetaType<TaskEntry>();
    qDBusRegisterMetaType<QList<TaskEntry>>();
}

} // namespace service
