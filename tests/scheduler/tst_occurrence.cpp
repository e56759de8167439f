/*
 * Tests NextOccurrence, which moves a task's next moment past a reference moment according to its
 * schedule. Its results are checked against stepwiseNextOccurrence, a rule that advances one step
 * at a time. CompareDateTime, DateFitsSchedule and the invalid-units report are tested as well.
 * Tasks are built from short schedule phrases by taskSaying, and moments are parsed from strings
 * by momentSaying. The table rows pin calendar cases such as month overflow, leap years and
 * week-of-month selection for both calculators, and a seeded random run checks that the two agree
 * on 20000 generated tasks, ill-formed ones included.
 */
#include "ScriptedPresenter.h"
#include "StepwiseOccurrence.h"
#include "TaskWords.h"
#include "scheduler/Occurrence.h"

#include <QRandomGenerator>
#include <QTest>

using namespace scheduler;

namespace {

// Builds the task from its schedule words and sets its next moment to the given start.
Task taskAt(const QString &schedule, const QString &moment)
{
    Task t = taskSaying(schedule);
    t.next = momentSaying(moment);
    return t;
}

} // namespace

class TestOccurrence final : public QObject {
    Q_OBJECT

private slots:
    void nextOccurrence_data();
    void nextOccurrence();
    void countBelowOneIsRaisedAndKept();
    void unknownUnitIsReportedAndRecursDaily();
    void onceIsCompleted();
    void compareDateTime_data();
    void compareDateTime();
    void dateFitsSchedule_data();
    void dateFitsSchedule();
    void fastPathEqualsTheStepwiseRule();
};

void TestOccurrence::nextOccurrence_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("next");

    auto add = [](const char *name, const char *schedule, const char *from, const char *reference,
                  const char *next) {
        QTest::newRow(name) << QString(schedule) << QString(from) << QString(reference)
                            << QString(next);
    };
    // 31 January plus a month is 31 February, which 1997 lacks by three days, so the date carries
    // to 3 March; the next row shows later months then keep the 3rd.
    add("monthly from 31 January carries to 3 March", "monthly", "1997-01-31 09:00",
        "1997-01-31 09:00", "1997-03-03 09:00");
    add("monthly then stays on the carried day", "monthly", "1997-03-03 09:00", "1997-03-03 09:00",
        "1997-04-03 09:00");
    // 1900 is not a leap year, so 29 February carries one day into 1 March.
    add("monthly into February 1900, no leap year", "monthly", "1900-01-29 09:00",
        "1900-01-29 09:00", "1900-03-01 09:00");
    add("monthly into February 2000, a leap year", "monthly", "2000-01-29 09:00",
        "2000-01-29 09:00", "2000-02-29 09:00");
    // Years behind, the task catches up past 15 June 1997; 31 June does not exist and carries to 1
    // July.
    add("monthly years behind", "monthly", "1990-05-31 09:00", "1997-06-15 09:00",
        "1997-07-01 09:00");
    add("yearly from 29 February 1996", "yearly", "1996-02-29 09:00", "1996-02-29 09:00",
        "1997-03-01 09:00");
    add("yearly then 1 March", "yearly", "1997-03-01 09:00", "1997-03-01 09:00",
        "1998-03-01 09:00");
    // 31 January 1997 is a Friday, so the next selected day is Monday 3 February.
    add("Monday and Friday, run on a Friday", "on Mon,Fri", "1997-01-31 09:00", "1997-01-31 09:00",
        "1997-02-03 09:00");
    // With no weekday selected, the task still moves one day past the reference.
    add("days of the week without a weekday", "on", "1990-01-01 09:00", "1997-01-31 09:00",
        "1997-02-01 09:00");
    // A next moment already after the reference is kept as it is.
    add("days of the week already ahead", "on Tue", "1997-02-20 09:00", "1997-01-31 09:00",
        "1997-02-20 09:00");
    add("first Monday when the 1st is a Monday", "on Mon,1st", "1997-08-20 09:00",
        "1997-08-20 09:00", "1997-09-01 09:00");
    // From 1 September, the first Monday, the next first Monday is 6 October; Monday the 8th is
    // skipped.
    add("a Monday on the 8th is no first Monday", "on Mon,1st", "1997-09-01 09:00",
        "1997-09-01 09:00", "1997-10-06 09:00");
    add("last Friday, the 31st", "on Fri,last", "1997-10-20 09:00", "1997-10-20 09:00",
        "1997-10-31 09:00");
    // January 1999 has Fridays on the 1st, 8th, 15th, 22nd and 29th; the 4th flag picks the 22nd
    // and the last flag picks the 29th.
    add("fourth of five Fridays", "on Fri,4th", "1999-01-01 09:00", "1999-01-01 09:00",
        "1999-01-22 09:00");
    add("last of five Fridays", "on Fri,last", "1999-01-01 09:00", "1999-01-01 09:00",
        "1999-01-29 09:00");
    add("second and last Friday: the second", "on Fri,2nd,last", "1999-01-01 09:00",
        "1999-01-01 09:00", "1999-01-08 09:00");
    add("second and last Friday: then the last", "on Fri,2nd,last", "1999-01-08 09:00",
        "1999-01-08 09:00", "1999-01-29 09:00");
    // Unlike the days-of-week case, a next moment already ahead of the reference still advances,
    // here from the 3rd to the 10th.
    add("day of month moves on even when ahead", "on Wed of the month", "1999-03-03 09:00",
        "1999-01-01 09:00", "1999-03-10 09:00");
    // From a month end the task moves to the next month's end, 28 February in 1997; from mid-month
    // it moves to the same month's end.
    add("month end performed on the 31st", "on end", "1997-01-31 09:00", "1997-01-31 09:00",
        "1997-02-28 09:00");
    add("month end performed on the 15th", "on end", "1997-01-15 09:00", "1997-01-15 09:00",
        "1997-01-31 09:00");
    add("month end across the year", "on end", "1999-12-31 09:00", "1999-12-31 09:00",
        "2000-01-31 09:00");
    add("month end of a leap February", "on end", "2000-01-31 09:00", "2000-01-31 09:00",
        "2000-02-29 09:00");
    // 23:00 plus 90 minutes is 00:30 the next day, the first step after 23:00:01.
    add("every 90 minutes past midnight", "every 90 minutes", "1997-05-01 23:00",
        "1997-05-01 23:00:01", "1997-05-02 00:30");
    // A task already at the reference moment stays there.
    add("every minute, at the reference moment", "every 1 minute", "1997-05-01 10:00",
        "1997-05-01 10:00", "1997-05-01 10:00");
    // One step of 30 minutes from 23:45 gives 00:15, already past 23:50.
    add("every 30 minutes over midnight", "every 30 minutes", "1997-05-01 23:45",
        "1997-05-01 23:50", "1997-05-02 00:15");
    // 1500 minutes is 24 hours and 60 minutes, so one step lands a day and an hour later.
    add("1500 minutes: a day and an hour a step", "every 1500 minutes", "1997-05-01 08:00",
        "1997-05-01 08:00:01", "1997-05-02 09:00");
    // 400000 minutes is 277 days, 18 hours and 40 minutes. The day part is held to 255 days, 1 May
    // 1997 to 11 January 1998, and the 18 hours 40 minutes carry 08:00 to 02:40 on the 12th.
    add("400000 minutes: at most 255 days a step", "every 400000 minutes", "1997-05-01 08:00",
        "1997-05-01 08:00:01", "1998-01-12 02:40");
    // One step of a day and six hours takes 20:00 on 1 May to 02:00 on 3 May, past the midnight
    // reference.
    add("30 hours: a day and six hours a step", "every 30 hours", "1997-05-01 20:00",
        "1997-05-03 00:00", "1997-05-03 02:00");
    // The steps go to 4 May, then 7 May, which equals the reference and is passed, then 10 May.
    add("every 3 days", "every 3 days", "1997-05-01 09:00", "1997-05-07 09:00", "1997-05-10 09:00");
    add("every 2 weeks", "every 2 weeks", "1997-05-01 09:00", "1997-05-15 09:00",
        "1997-05-29 09:00");
    // 31 December exists, so the day is kept; from 30 November, two months give 30 January.
    add("every 2 months from 31 October", "every 2 months", "1997-10-31 09:00", "1997-10-31 09:00",
        "1997-12-31 09:00");
    add("every 2 months from 30 November", "every 2 months", "1997-11-30 09:00", "1997-11-30 09:00",
        "1998-01-30 09:00");
    add("every 14 months, past December", "every 14 months", "1997-11-15 09:00", "1997-11-15 09:00",
        "1999-01-15 09:00");
    // Four years from 29 February 1896 reach 1900, which has no 29 February, so the date carries
    // to 1 March.
    add("every 4 years from a leap day", "every 4 years", "1896-02-29 09:00", "1896-02-29 09:00",
        "1900-03-01 09:00");
}

void TestOccurrence::nextOccurrence()
{
    QFETCH(QString, schedule);
    QFETCH(QString, from);
    QFETCH(QString, reference);
    QFETCH(QString, next);
    const Task task = taskAt(schedule, from);
    QVERIFY(task.id != -1);
    // For each row, both calculators must report a known unit, reach the same next moment and
    // leave the task open.
    for (auto calculate : {&NextOccurrence, &stepwiseNextOccurrence}) {
        const NextStep step = calculate(task, momentSaying(reference));
        QVERIFY(step.unitKnown);
        QCOMPARE(step.task.next, momentSaying(next));
        QVERIFY(!step.task.completed);
    }
}

void TestOccurrence::countBelowOneIsRaisedAndKept()
{
    // every is forced to zero after building; the returned task has it raised to 1 and moved one
    // day.
    Task task = taskAt("every days", "1997-05-01 09:00");
    task.schedule.every = 0;
    const NextStep step = NextOccurrence(task, momentSaying("1997-05-01 09:00"));
    QCOMPARE(step.task.schedule.every, 1);
    QCOMPARE(step.task.next, momentSaying("1997-05-02 09:00"));
}

void TestOccurrence::unknownUnitIsReportedAndRecursDaily()
{
    // The unknown unit is flagged, and the task steps daily to the day after the reference, far
    // past its 1990 start.
    const NextStep step = NextOccurrence(taskAt("every 1 fortnights", "1990-01-01 09:00"),
                                         momentSaying("1997-05-01 09:00"));
    QVERIFY(!step.unitKnown);
    QCOMPARE(step.task.next, momentSaying("1997-05-02 09:00"));
    ScriptedPresenter messages;
    scheduler::reportInvalidUnits(messages);
    QCOMPARE(messages.shown().size(), 1u);
    QCOMPARE(messages.shown().front().caption, QString("Invalid Units"));
    QCOMPARE(messages.shown().front().text,
             QString("Custom repetition is not set up properly.  Select units."));
}

void TestOccurrence::onceIsCompleted()
{
    const NextStep step =
        NextOccurrence(taskAt("once", "1997-05-01 09:00"), momentSaying("1997-05-01 09:00"));
    // A one-time task is marked completed and its next moment is left unchanged.
    QVERIFY(step.task.completed);
    QCOMPARE(step.task.next, momentSaying("1997-05-01 09:00"));
}

void TestOccurrence::compareDateTime_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("result");
    QTest::newRow("earlier time") << "1997-05-01 00:00"
                                  << "1997-05-01 00:01" << -1;
    QTest::newRow("later date wins over time") << "1997-05-02 00:00"
                                               << "1997-05-01 23:59" << 1;
    QTest::newRow("equal") << "1997-05-01 09:00"
                           << "1997-05-01 09:00" << 0;
    // A date without a time sorts before midnight of the same day.
    QTest::newRow("no time is before midnight") << "1997-05-01"
                                                << "1997-05-01 00:00" << -1;
}

void TestOccurrence::compareDateTime()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTEST(CompareDateTime(momentSaying(first), momentSaying(second)), "result");
    // Swapping the arguments must negate the result.
    QCOMPARE(CompareDateTime(momentSaying(second), momentSaying(first)),
             -CompareDateTime(momentSaying(first), momentSaying(second)));
}

void TestOccurrence::dateFitsSchedule_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("fits");
    QTest::newRow("monthly fits any date") << "monthly" << QDate(1997, 9, 3) << true;
    QTest::newRow("selected weekday") << "on Mon" << QDate(1997, 9, 1) << true;
    QTest::newRow("other weekday") << "on Mon" << QDate(1997, 9, 2) << false;
    QTest::newRow("no weekday selected") << "on" << QDate(1997, 9, 1) << false;
    QTest::newRow("month end") << "on end" << QDate(1997, 2, 28) << true;
    QTest::newRow("not the month end") << "on end" << QDate(1997, 2, 27) << false;
    QTest::newRow("first Monday") << "on Mon,1st" << QDate(1997, 9, 1) << true;
    QTest::newRow("second Monday") << "on Mon,1st" << QDate(1997, 9, 8) << false;
    // A weekday without any week flag fits no date.
    QTest::newRow("no week flag") << "on Mon of the month" << QDate(1997, 9, 1) << false;
    QTest::newRow("last Friday") << "on Fri,last" << QDate(1997, 10, 31) << true;
    QTest::newRow("fourth Friday, not the last") << "on Fri,last" << QDate(1997, 10, 24) << false;
}

void TestOccurrence::dateFitsSchedule()
{
    QFETCH(QString, schedule);
    QFETCH(QDate, date);
    const Task task = taskSaying(schedule);
    QVERIFY(task.id != -1);
    QTEST(DateFitsSchedule(task.schedule, date), "fits");
}

void TestOccurrence::fastPathEqualsTheStepwiseRule()
{
    // A fixed seed makes the generated tasks the same on every run, so a reported task number can
    // be reproduced.
    QRandomGenerator gen(19591031);
    const Repeat repeats[] = {Repeat::Once,       Repeat::Monthly,    Repeat::Yearly,
                              Repeat::DaysOfWeek, Repeat::DayOfMonth, Repeat::Every,
                              Repeat::Unset};
    const Unit units[] = {Unit::Minutes, Unit::Hours, Unit::Days,   Unit::Weeks,
                          Unit::Months,  Unit::Years, Unit::Unknown};
    // Includes counts below one, values on either side of 24, 60 and 1440, and one very large
    // count.
    const int counts[] = {-3, 0,  1,  2,  3,    7,    13,   23,   24,
                          25, 59, 61, 90, 1439, 1440, 1441, 3000, 400000};
    // Edge times: a null time, midnight, 10 ms past midnight and the last hundredths of a second
    // of the day.
    const QTime times[] = {QTime(),
                           QTime(0, 0),
                           QTime(0, 0, 0, 10),
                           QTime(12, 0),
                           QTime(23, 59, 59, 980),
                           QTime(23, 59, 59, 990)};
    // One time in oneIn it picks a listed edge time; otherwise it picks any time of day on a 10 ms
    // grid, since 8640000 steps of 10 ms make one day.
    auto randomTime = [&](int oneIn) {
        return gen.bounded(oneIn) == 0 ? times[gen.bounded(int(std::size(times)))]
                                       : QTime::fromMSecsSinceStartOfDay(gen.bounded(8640000) * 10);
    };
    for (int i = 0; i < 20000; ++i) {
        Task t;
        Schedule &s = t.schedule;
        s.repeat = repeats[gen.bounded(int(std::size(repeats)))];
        s.unit = units[gen.bounded(int(std::size(units)))];
        // One draw in three uses the edge counts; the others use a count from 1 to 39.
        s.every =
            gen.bounded(3) == 0 ? counts[gen.bounded(int(std::size(counts)))] : gen.bounded(1, 40);
        for (size_t day = 0; day < 7; ++day)
            s.weekdays.set(day, gen.bounded(4) == 0);
        for (size_t week = 0; week < 4; ++week)
            s.weeksOfMonth.set(week, gen.bounded(5) == 0);
        s.lastWeek = gen.bounded(5) == 0;
        s.lastDayOfMonth = gen.bounded(5) == 0;
        // The start date falls within about 200 years after 1 January 1900.
        t.next = {QDate(1900, 1, 1).addDays(gen.bounded(200 * 365)), randomTime(3)};
        // Minutes and hours are kept within weeks of the reference, or the stepwise rule
        // would take minutes to get there; everything else up to 20 years.
        const qint64 behind = s.withinDays() ? gen.bounded(-2, 40) : gen.bounded(-400, 20 * 366);
        const Moment reference{t.next.date.addDays(behind), randomTime(4)};
        const NextStep fast = NextOccurrence(t, reference);
        const NextStep stepwise = stepwiseNextOccurrence(t, reference);
        // On a mismatch, the message lists every input and both results so the failing case can be
        // rebuilt.
        if (fast.task != stepwise.task || fast.unitKnown != stepwise.unitKnown)
            QFAIL(qPrintable(QString("task %1: repeat %2 every %3 unit %4 from %5 %6, reference "
                                     "%7 %8: fast %9 %10, stepwise %11 %12")
                                 .arg(i)
                                 .arg(int(s.repeat))
                                 .arg(s.every)
                                 .arg(int(s.unit))
                                 .arg(t.next.date.toString(Qt::ISODate),
                                      t.next.time.toString("HH:mm:ss.zzz"),
                                      reference.date.toString(Qt::ISODate),
                                      reference.time.toString("HH:mm:ss.zzz"),
                                      fast.task.next.date.toString(Qt::ISODate),
                                      fast.task.next.time.toString("HH:mm:ss.zzz"),
                                      stepwise.task.next.date.toString(Qt::ISODate),
                                      stepwise.task.next.time.toString("HH:mm:ss.zzz"))));
    }
}

QTEST_GUILESS_MAIN(TestOccurrence)
#include "tst_occurrence.moc"
