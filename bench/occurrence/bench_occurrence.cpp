// Times NextOccurrence against the stepwise rule for every schedule rule with the task 1 day,
// 1 year and 20 years behind its reference moment, and once with the stored record read and
// written as the dispatcher does.
#include "BenchTasks.h"
#include "StepwiseOccurrence.h"
#include "scheduler/Occurrence.h"
#include "scheduler/TaskRecord.h"
#include "store/Record.h"

#include <QCoreApplication>

#include <cstdio>

using namespace scheduler;

namespace {

struct Rule {
    const char *name;
    Repeat repeat;
    Unit unit;
    int weekday; // -1 none
    int week;    // 1 to 4, 5 for the month end, -1 none
};

const Rule Rules[] = {
    {"Monthly", Repeat::Monthly, Unit::Days, -1, -1},
    {"Yearly", Repeat::Yearly, Unit::Days, -1, -1},
    {"Day of Week (Mon)", Repeat::DaysOfWeek, Unit::Days, 1, -1},
    {"Day of Month (2nd Tue)", Repeat::DayOfMonth, Unit::Days, 2, 2},
    {"Day of Month (end)", Repeat::DayOfMonth, Unit::Days, -1, 5},
    {"every minute", Repeat::Every, Unit::Minutes, -1, -1},
    {"every hour", Repeat::Every, Unit::Hours, -1, -1},
    {"every day", Repeat::Every, Unit::Days, -1, -1},
    {"every week", Repeat::Every, Unit::Weeks, -1, -1},
    {"every month", Repeat::Every, Unit::Months, -1, -1},
    {"every year", Repeat::Every, Unit::Years, -1, -1},
};

Task taskFor(const Rule &rule, const QDate &date)
{
    Task t;
    t.schedule.repeat = rule.repeat;
    t.schedule.unit = rule.unit;
    t.next = {date, QTime(9, 0)};
    if (rule.weekday >= 0)
        t.schedule.weekdays.set(size_t(rule.weekday));
    if (rule.week == 5)
        t.schedule.lastDayOfMonth = true;
    else if (rule.week > 0)
        t.schedule.weeksOfMonth.set(size_t(rule.week - 1));
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Moment reference{QDate(2026, 12, 10), QTime(12, 0)};
    const struct {
        const char *name;
        qint64 days;
    } behind[] = {{"1 day", 1}, {"1 year", 365}, {"20 years", 20 * 365 + 5}};

    std::printf("%-24s %-9s %14s %14s %10s\n", "rule", "behind", "fast", "stepwise", "ratio");
    for (const Rule &rule : Rules) {
        for (const auto &b : behind) {
            const Task start = taskFor(rule, reference.date.addDays(-b.days));
            const double fast =
                medianMicros(201, [&](int) { (void)NextOccurrence(start, reference); });
            const double stepwise = medianMicros(b.days > 1000 ? 3 : 51, [&](int) {
                (void)stepwiseNextOccurrence(start, reference);
            });
            std::printf("%-24s %-9s %11.2f us %11.2f us %9.0fx\n", rule.name, b.name, fast,
                        stepwise, stepwise / fast);
            std::fflush(stdout);
        }
    }
    // What the dispatcher pays per occurrence: the stored record read into a task and the
    // moved task written back into it.
    const store::Record stored = recordFromTask(taskFor(Rules[0], reference.date.addDays(-1)));
    const double roundTrip = medianMicros(201, [&](int) {
        (void)recordFromTask(NextOccurrence(taskFromRecord(stored), reference).task);
    });
    std::printf("%-24s %-9s %11.2f us\n", "Monthly, from the record", "1 day", roundTrip);
    return 0;
}
