/*
 * Tests for ApplyExceptions and isShiftedCopyOf, using Qt Test. Each test builds a Task from a
 * line of words with taskSaying, sets fields by hand, and passes it with an ExceptionFacts to
 * ApplyExceptions. It then checks the outcome's changed flag, the updated task, and the optional
 * shiftedCopy, replacedCopy and movedHolidays. Most cases start from the shared Saturday
 * occurrence and from facts decided a week earlier by weekBefore. Each slot ending in _data adds
 * columns and rows, and its paired slot reads them back with QFETCH once per row.
 */
#include "TaskWords.h"
#include "scheduler/Exceptions.h"

#include <QTest>

using namespace scheduler;

namespace {

// Dates in the tests are counted from this day with addDays: addDays(-1) is Friday 7 March and
// addDays(2) is Monday 10 March.
const QDate Saturday(1997, 3, 8);
// Matches the "at 09:00" in saturdayTask's words, so a shifted copy is expected at this time of
// day.
const QTime NineAm(9, 0);

// A weekly Saturday task, number 1, with more words after it.
Task saturdayTask(const QString &more = {})
{
    // The id, description and message are set after parsing, so copy tests can check which of them
    // a shifted copy carries over.
    Task t = taskSaying("on Sat from 1997-03-08 at 09:00 " + more);
    t.id = 1;
    t.description = "Mow the lawn";
    t.message = "Before it rains";
    return t;
}

// Decided on the Saturday a week before, at 8:00.
ExceptionFacts weekBefore()
{
    ExceptionFacts facts;
    facts.today = Saturday.addDays(-7);
    // after holds a date and a time: 8:00 on 1 March, one week before the Saturday occurrence.
    facts.after = {Saturday.addDays(-7), QTime(8, 0)};
    return facts;
}

// The fourth member is left default-initialised; annual defaults to false, so the holiday is not
// carried into later years.
Holiday holiday(const QDate &date, const char *name, bool annual = false)
{
    return {date, name, annual, {}};
}

} // namespace

class TestExceptions final : public QObject {
    Q_OBJECT

private slots:
    void excludedSaturday_data();
    void excludedSaturday();
    void copyOnlyWhereTheTaskDoesNotRun_data();
    void copyOnlyWhereTheTaskDoesNotRun();
    void earlierCopyReplacedOnlyFromTheForm_data();
    void earlierCopyReplacedOnlyFromTheForm();
    void weekendsClearWeekdays();
    void holidaysPushTheCopyOn();
    void annualHolidayRollsToNextYear();
    void timeWindow_data();
    void timeWindow();
    void unknownUnitStillLeavesTheWindow();
    void onceTaskLosesItsRule();
    void noRuleChangesNothing();
    void staleLinkIsNoCopy_data();
    void staleLinkIsNoCopy();
};

void TestExceptions::excludedSaturday_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QDate>("copyDate");
    // Sunday is a weekend day too, so "next" passes over it: Saturday plus two days lands on
    // Monday.
    QTest::newRow("next day is Monday") << "next" << Saturday.addDays(2);
    QTest::newRow("previous day is Friday") << "previous" << Saturday.addDays(-1);
    // An invalid QDate in copyDate means the row expects no shifted copy at all.
    QTest::newRow("skip makes no copy") << "skip" << QDate();
}

void TestExceptions::excludedSaturday()
{
    QFETCH(QString, shift);
    QFETCH(QDate, copyDate);
    const ExceptionOutcome out =
        ApplyExceptions(saturdayTask("except weekends then " + shift), weekBefore());
    QVERIFY(out.changed);
    // The task keeps its excepted date and is only marked to skip it, so its weekly rule stays in
    // place.
    QCOMPARE(out.task.next.date, Saturday);
    QVERIFY(out.task.skipNextTime);
    QCOMPARE(out.task.schedule.repeat, Repeat::DaysOfWeek);
    QCOMPARE(out.shiftedCopy.has_value(), copyDate.isValid());
    if (copyDate.isValid()) {
        const Task &copy = *out.shiftedCopy;
        QCOMPARE(copy.next, (Moment{copyDate, NineAm}));
        QCOMPARE(copy.schedule.repeat, Repeat::Once);
        QVERIFY(!copy.skipNextTime);
        // A zero exceptionLink on the copy means it is not linked to any other copy.
        QCOMPARE(copy.exceptionLink, 0);
        QCOMPARE(copy.message, QString("Before it rains"));
        QVERIFY(copy.origin.isCopy());
    }
}

void TestExceptions::copyOnlyWhereTheTaskDoesNotRun_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<QDate>("excepted");
    QTest::addColumn<QDate>("afterDate");
    QTest::addColumn<QDate>("linkedCopyDate"); // invalid: none
    QTest::addColumn<QDate>("copyDate");       // invalid: no copy
    const QDate sunday = Saturday.addDays(1);
    const QDate friday = Saturday.addDays(-1);
    const QDate none;
    // A daily task excepting weekends: it runs on Monday and Friday itself.
    QTest::newRow("Saturday, next day: Monday has the task")
        << "next" << Saturday << friday << none << none;
    QTest::newRow("Sunday, next day: Monday has the task")
        << "next" << sunday << Saturday << none << none;
    QTest::newRow("Saturday, previous day: Friday ran it")
        << "previous" << Saturday << friday << none << none;
    QTest::newRow("Sunday, previous day: Friday is past")
        << "previous" << sunday << Saturday << none << none;
    // Decided from the week before, Friday is still to come and the task is not there yet.
    QTest::newRow("previous day before the task's first run")
        << "previous" << Saturday << Saturday.addDays(-7) << none << friday;
    // A Sat,Sun task has no Monday run of its own, but the linked copy with id 2 is already on
    // Monday, so no second copy is made.
    QTest::newRow("the linked copy already runs there")
        << "next" << sunday << Saturday << Saturday.addDays(2) << none;
}

void TestExceptions::copyOnlyWhereTheTaskDoesNotRun()
{
    QFETCH(QString, shift);
    QFETCH(QDate, excepted);
    QFETCH(QDate, afterDate);
    QFETCH(QDate, linkedCopyDate);
    QFETCH(QDate, copyDate);
    // Every day but Monday for the linked-copy row, so only the copy can be there.
    const bool daily = !linkedCopyDate.isValid();
    Task task = taskSaying((daily ? "every 1 day" : "on Sat,Sun") +
                           QString(" at 09:00 except weekends then ") + shift);
    task.id = 1;
    task.description = "Stand-up";
    task.next.date = excepted;
    ExceptionFacts facts;
    facts.today = afterDate;
    // One second past the 09:00 due time, so an occurrence on afterDate itself already counts as
    // past.
    facts.after = {afterDate, QTime(9, 0, 1)};
    if (!daily) {
        // The linked copy is a Once clone of the task. It is only built for the linked-copy row;
        // the other rows leave linkedCopy empty.
        Task copy = task;
        copy.id = 2;
        copy.schedule.repeat = Repeat::Once;
        copy.next.date = linkedCopyDate;
        facts.linkedCopy = copy;
    }
    const ExceptionOutcome out = ApplyExceptions(task, facts);
    QVERIFY(out.task.skipNextTime);
    QCOMPARE(out.shiftedCopy ? out.shiftedCopy->next.date : QDate(), copyDate);
}

void TestExceptions::earlierCopyReplacedOnlyFromTheForm_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("from the task form") << true;
    QTest::newRow("from the dispatcher") << false;
}

void TestExceptions::earlierCopyReplacedOnlyFromTheForm()
{
    QFETCH(bool, replace);
    Task task = saturdayTask("except weekends then next");
    // The task points to copy 5, dated Monday 3 March. That copy is past, so a new copy is made
    // for 10 March either way.
    task.exceptionLink = 5;
    Task earlier = task;
    earlier.id = 5;
    earlier.schedule.repeat = Repeat::Once;
    earlier.next.date = Saturday.addDays(-5);
    ExceptionFacts facts = weekBefore();
    facts.linkedCopy = earlier;
    facts.replacePrevious = replace;
    const ExceptionOutcome out = ApplyExceptions(task, facts);
    QVERIFY(out.shiftedCopy);
    QCOMPARE(out.shiftedCopy->next.date, Saturday.addDays(2));
    // replacePrevious decides whether the old copy is reported for replacement; the new copy is
    // made in both rows.
    QCOMPARE(out.replacedCopy.has_value(), replace);
    if (replace)
        QCOMPARE(out.replacedCopy->id, 5);
}

void TestExceptions::weekendsClearWeekdays()
{
    // With both weekends and weekdays excepted, the outcome drops the weekdays flag, so the Monday
    // occurrence is not skipped.
    Task task = saturdayTask("except weekends except weekdays");
    task.next.date = Saturday.addDays(2);
    const ExceptionOutcome out = ApplyExceptions(task, weekBefore());
    QVERIFY(out.changed);
    QVERIFY(!out.task.exceptions.weekdays);
    QVERIFY(!out.task.skipNextTime);
}

void TestExceptions::holidaysPushTheCopyOn()
{
    // Monday and Tuesday are holidays: a Monday task goes to Wednesday.
    ExceptionFacts facts = weekBefore();
    // Monday and Tuesday are both holidays, so "next" moves on until Wednesday, Saturday plus four
    // days.
    facts.holidays = {holiday(Saturday.addDays(2), "Fair"), holiday(Saturday.addDays(3), "Fair")};
    Task task = saturdayTask("except holidays then next");
    task.next.date = Saturday.addDays(2);
    const ExceptionOutcome out = ApplyExceptions(task, facts);
    QVERIFY(out.shiftedCopy);
    QCOMPARE(out.shiftedCopy->next.date, Saturday.addDays(4));
}

void TestExceptions::annualHolidayRollsToNextYear()
{
    ExceptionFacts facts;
    // Relative to 3 January 1997, only the annual holidays already past are moved forward a year.
    // The 29 February holiday lands on 1 March 1997, because 1997 has no 29 February. The one-off
    // 31 December holiday and Epiphany on 6 January, which is still ahead, are not listed.
    facts.today = QDate(1997, 1, 3);
    facts.holidays = {
        holiday(QDate(1996, 2, 29), "Leap", true), holiday(QDate(1996, 12, 25), "Christmas", true),
        holiday(QDate(1996, 12, 31), "Once only"), holiday(QDate(1997, 1, 6), "Epiphany", true)};
    const ExceptionOutcome out = ApplyExceptions(saturdayTask("except holidays"), facts);
    QList<QDate> moved;
    for (const Holiday &h : out.movedHolidays)
        moved << h.date;
    QCOMPARE(moved, (QList<QDate>{QDate(1997, 3, 1), QDate(1997, 12, 25)}));
}

void TestExceptions::timeWindow_data()
{
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("quiet"); // an end of "" is the end of the day
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("moved");
    // An interval task due inside the window is moved exactly to the window's end.
    QTest::newRow("every 15 minutes, due at 12:15")
        << "every 15 minutes" << QTime(12, 15) << "12:00-13:00" << Saturday << QTime(13, 0);
    // Just after the window on its own day: the day's occurrence is moved, not dropped.
    QTest::newRow("daily at 12:30")
        << "every 1 day" << QTime(12, 30) << "12:00-13:00" << Saturday << QTime(13, 0, 0, 10);
    QTest::newRow("daily, moved before: stays")
        << "every 1 day" << QTime(13, 0, 0, 10) << "12:00-13:00" << Saturday << QTime(13, 0, 0, 10);
    // An open end runs to midnight, so a 20:00 occurrence moves to 00:00 the next day.
    QTest::newRow("window open to the end of day")
        << "every 1 day" << QTime(20, 0) << "12:00-" << Saturday.addDays(1) << QTime(0, 0);
    // Quiet hours across midnight, 22:00 to 06:00.
    QTest::newRow("every 30 minutes, due at 22:30")
        << "every 30 minutes" << QTime(22, 30) << "22:00-06:00" << Saturday.addDays(1)
        << QTime(6, 0);
    QTest::newRow("every 30 minutes, due at 02:00")
        << "every 30 minutes" << QTime(2, 0) << "22:00-06:00" << Saturday << QTime(6, 0);
    QTest::newRow("every 30 minutes, due at 21:30: stays")
        << "every 30 minutes" << QTime(21, 30) << "22:00-06:00" << Saturday << QTime(21, 30);
    QTest::newRow("daily at 23:00") << "every 1 day" << QTime(23, 0) << "22:00-06:00"
                                    << Saturday.addDays(1) << QTime(6, 0, 0, 10);
    QTest::newRow("daily at 02:00")
        << "every 1 day" << QTime(2, 0) << "22:00-06:00" << Saturday << QTime(6, 0, 0, 10);
    QTest::newRow("daily at 07:00: stays")
        << "every 1 day" << QTime(7, 0) << "22:00-06:00" << Saturday << QTime(7, 0);
}

void TestExceptions::timeWindow()
{
    QFETCH(QString, repeat);
    QFETCH(QTime, time);
    QFETCH(QString, quiet);
    QFETCH(QDate, date);
    QFETCH(QTime, moved);
    Task task = saturdayTask(repeat + " quiet " + quiet);
    task.next.time = time;
    const ExceptionOutcome out = ApplyExceptions(task, weekBefore());
    QCOMPARE(out.task.next, (Moment{date, moved}));
    // Every row expects quietUntil to be set.
    QVERIFY(out.task.exceptions.quietUntil.isValid());
    // changed is expected when the time moved, or when the window's end was left empty.
    QCOMPARE(out.changed, moved != time || quiet.endsWith('-'));
}

void TestExceptions::unknownUnitStillLeavesTheWindow()
{
    // Its occurrence keeps its time of day: it moves out of the window without a step of the
    // unit; the dispatcher tells of the unit when it steps the task on.
    Task task = saturdayTask("every 1 fortnights quiet 12:00-13:00");
    task.next.time = QTime(12, 30);
    const ExceptionOutcome out = ApplyExceptions(task, weekBefore());
    QCOMPARE(out.task.next, (Moment{Saturday, QTime(13, 0, 0, 10)}));
}

void TestExceptions::onceTaskLosesItsRule()
{
    Task task = saturdayTask("once except weekends quiet 00:00-00:01 then next");
    // Sets a free-text field that the outcome must also clear.
    task.exceptions.other = "x";
    const ExceptionOutcome out = ApplyExceptions(task, weekBefore());
    // A default ExceptionRule with only the shift kept: a once task loses its weekend, quiet and
    // other parts and gets no shifted copy.
    ExceptionRule cleared;
    cleared.shift = Shift::NextDay;
    QCOMPARE(out.task.exceptions, cleared);
    QVERIFY(out.changed);
    QVERIFY(!out.shiftedCopy);
}

void TestExceptions::noRuleChangesNothing()
{
    const Task task = saturdayTask();
    const ExceptionOutcome out = ApplyExceptions(task, weekBefore());
    QVERIFY(!out.changed);
    // Without exception words the task comes back equal to the input and unchanged.
    QCOMPARE(out.task, task);
}

void TestExceptions::staleLinkIsNoCopy_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("isCopy");
    // An empty what leaves the candidate equal to the task except for its id and its Once repeat;
    // that is the only row expected to count as a copy.
    QTest::newRow("the shifted copy") << "" << true;
    QTest::newRow("another task given the number again") << "description" << false;
    QTest::newRow("a recurring task") << "schedule" << false;
    QTest::newRow("a history copy") << "history" << false;
}

void TestExceptions::staleLinkIsNoCopy()
{
    QFETCH(QString, what);
    QFETCH(bool, isCopy);
    const Task task = saturdayTask("except weekends then next");
    Task other = task;
    other.id = 2;
    other.schedule.repeat = Repeat::Once;
    if (what == "description")
        other.description = "Pay the rent";
    else if (what == "schedule")
        other.schedule.repeat = Repeat::DaysOfWeek;
    else if (what == "history")
        other.completed = true;
    // The candidate comes first and the task it may have been shifted from comes second.
    QCOMPARE(isShiftedCopyOf(other, task), isCopy);
}

// Runs the tests without a GUI application. The moc include is needed because TestExceptions
// declares Q_OBJECT inside this .cpp file.
QTEST_GUILESS_MAIN(TestExceptions)
#include "tst_exceptions.moc"
