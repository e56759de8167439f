#include "calendar/Recurrence.h"

#include "scheduler/Occurrence.h"

#include <QStringList>
#include <QTimeZone>

namespace calendar {

using namespace scheduler;

namespace {

constexpr int MostDaysPerStep = 255;
const char *const Days[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

QStringList weekdays(const Schedule &s, const QString &ordinal = {})
{
    QStringList days;
    for (size_t d = 0; d < 7; ++d) {
        if (s.weekdays.test(d))
            days << ordinal + QLatin1String(Days[d]);
    }
    return days;
}

// The weeks of the month a day-of-month schedule takes, as RRULE ordinals: 1 to 4, and -1
// for the last seven days.
QStringList ordinals(const Schedule &s)
{
    QStringList weeks;
    for (size_t w = 0; w < 4; ++w) {
        if (s.weeksOfMonth.test(w))
            weeks << QString::number(w + 1);
    }
    if (s.lastWeek)
        weeks << QStringLiteral("-1");
    return weeks;
}

std::optional<QString> dayOfMonthRule(const Schedule &s)
{
    if (s.lastDayOfMonth)
        return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1");
    const QStringList weeks = ordinals(s);
    if (weeks.isEmpty()) // every week: the days of the week, or every day
        return s.weekdays.any() ? QStringLiteral("FREQ=WEEKLY;BYDAY=") + weekdays(s).join(u',')
                                : QStringLiteral("FREQ=DAILY");
    if (s.weekdays.any()) {
        QStringList days;
        for (const QString &week : weeks)
            days << weekdays(s, week);
        return QStringLiteral("FREQ=MONTHLY;BYDAY=") + days.join(u',');
    }
    // Any day of those weeks: days 1-7 are the first, the last seven days the last.
    QStringList monthDays;
    for (const QString &week : weeks) {
        const int w = week.toInt();
        for (int d = 1; d <= 7; ++d)
            monthDays << QString::number(w > 0 ? (w - 1) * 7 + d : -d);
    }
    return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=") + monthDays.join(u',');
}

std::optional<QString> everyRule(const Task &task)
{
    const Schedule &s = task.schedule;
    const qint64 n = std::max<qint64>(s.every, 1);
    const QString interval = QStringLiteral(";INTERVAL=") + QString::number(n);
    // A day past the 28th carries into the next month where iCalendar would skip the month.
    const bool dayCarries = task.next.date.day() > 28;
    switch (s.unit) {
    case Unit::Minutes:
    case Unit::Hours: {
        // Steps of more than 255 days are cut to 255 days and the rest. The program steps on
        // the clock on the wall, iCalendar in elapsed time: where the clocks change, the two
        // part.
        const qint64 perDay = s.unit == Unit::Minutes ? 1440 : 24;
        if (n / perDay > MostDaysPerStep || !task.next.time.isValid() ||
            QTimeZone::systemTimeZone().hasDaylightTime())
            return std::nullopt;
        return QLatin1String(s.unit == Unit::Minutes ? "FREQ=MINUTELY" : "FREQ=HOURLY") + interval;
    }
    case Unit::Days:
        return QStringLiteral("FREQ=DAILY") + interval;
    case Unit::Weeks:
        return QStringLiteral("FREQ=WEEKLY") + interval;
    case Unit::Months:
        return dayCarries ? std::nullopt : std::optional(QStringLiteral("FREQ=MONTHLY") + interval);
    case Unit::Years:
        return task.next.date.month() == 2 && task.next.date.day() == 29
                   ? std::nullopt
                   : std::optional(QStringLiteral("FREQ=YEARLY") + interval);
    case Unit::Unknown:
        return QStringLiteral("FREQ=DAILY"); // as the program repeats it
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> exactRule(const Task &task)
{
    const Schedule &s = task.schedule;
    if (s.repeat == Repeat::Once || task.exceptions.exceptsDays() || task.exceptions.quietHours ||
        !task.next.date.isValid())
        return std::nullopt;
    switch (s.repeat) {
    case Repeat::Once:
        return std::nullopt;
    case Repeat::Monthly:
        return task.next.date.day() > 28 ? std::nullopt
                                         : std::optional(QStringLiteral("FREQ=MONTHLY"));
    case Repeat::Yearly:
        return task.next.date.month() == 2 && task.next.date.day() == 29
                   ? std::nullopt
                   : std::optional(QStringLiteral("FREQ=YEARLY"));
    case Repeat::DaysOfWeek:
        return s.weekdays.any() ? QStringLiteral("FREQ=WEEKLY;BYDAY=") + weekdays(s).join(u',')
                                : QStringLiteral("FREQ=DAILY");
    case Repeat::DayOfMonth:
        return dayOfMonthRule(s);
    case Repeat::Every:
    case Repeat::Unset:
        return everyRule(task);
    }
    return std::nullopt;
}

std::vector<Moment> performedOccurrences(const Task &task, const std::vector<Holiday> &holidays,
                                         const QDate &until, int most)
{
    std::vector<Moment> moments;
    Task current = task;
    ExceptionFacts facts;
    facts.holidays = holidays;
    while (int(moments.size()) < most && current.next.date.isValid() &&
           current.next.date <= until) {
        facts.today = current.next.date;
        // Decided just before the occurrence, as the dispatcher's last step before it did.
        facts.after = {current.next.date.addDays(-1), current.next.time};
        ExceptionOutcome outcome = ApplyExceptions(current, facts);
        facts.holidays = holidays;
        if (outcome.shiftedCopy && outcome.shiftedCopy->next.date <= until)
            moments.push_back(outcome.shiftedCopy->next);
        if (!outcome.task.skipNextTime)
            moments.push_back(outcome.task.next);
        if (current.schedule.repeat == Repeat::Once)
            break;
        Task next = outcome.task;
        next.skipNextTime = false;
        // The program goes on from a moment just after the occurrence.
        const Moment at = next.next;
        const QDateTime after =
            QDateTime(at.date, at.time.isValid() ? at.time : QTime(0, 0)).addMSecs(10);
        next = FirstOccurrenceAfter(next, {after.date(), after.time()}).task;
        if (next.completed || CompareDateTime(next.next, at) <= 0)
            break;
        current = next;
    }
    std::sort(moments.begin(), moments.end(),
              [](const Moment &a, const Moment &b) { return CompareDateTime(a, b) < 0; });
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    if (int(moments.size()) > most)
        moments.resize(size_t(most));
    return moments;
}

} // namespace calendar
