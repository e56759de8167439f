#include "Moments.h"
#include "Rows.h"
#include "scheduler/Exceptions.h"
#include "scheduler/Occurrence.h"
#include "store/Dates.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"

#include <QTest>

using namespace store;
using scheduler::ApplyExceptions;
using scheduler::ExceptionFacts;
using scheduler::ExceptionOutcome;

namespace {

const qint64 Saturday = day(1997, 3, 8);
const qint64 NineAm = at(9, 0);

// A weekly Saturday task, number 1, with the rule's fields added.
Record saturdayTask(const FieldValues &rule)
{
    FieldValues values{{SCH::ID, 1},
                       {SCH::Description, "Mow the lawn"},
                       {SCH::ScheduleType, "Day of Week"},
                       {SCH::Saturday, 1},
                       {SCH::Date, Saturday},
                       {SCH::Time, NineAm},
                       {SCH::Message, "Before it rains"}};
    values.insert(values.end(), rule.begin(), rule.end());
    return makeRecord(TableId::Schedule, values);
}

// Decided on the Saturday a week before, at 8:00.
ExceptionFacts weekBefore()
{
    ExceptionFacts facts;
    facts.today = Saturday - 7;
    facts.afterDate = Saturday - 7;
    facts.afterTime = at(8, 0);
    return facts;
}

Record holiday(qint64 date, const char *name, int annual = 0)
{
    return makeRecord(TableId::Holidays,
                      {{HOL::HOLIDAYDATE, date}, {HOL::HOLIDAY, name}, {HOL::ANNUAL, annual}});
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
    QTest::addColumn<qint64>("copyDate");
    QTest::newRow("next day is Monday") << "Next Day" << Saturday + 2;
    QTest::newRow("previous day is Friday") << "Previous Day" << Saturday - 1;
    QTest::newRow("skip makes no copy") << "Skip (to Next Valid " << qint64(0);
}

void TestExceptions::excludedSaturday()
{
    QFETCH(QString, shift);
    QFETCH(qint64, copyDate);
    const ExceptionOutcome out = ApplyExceptions(
        saturdayTask({{SCH::ExceptWeekends, 1}, {SCH::ShiftType, shift}}), weekBefore());
    QVERIFY(out.changed);
    QCOMPARE(out.task.number(SCH::Date), Saturday);
    QCOMPARE(out.task.number(SCH::SkipNextTime), 1);
    QCOMPARE(out.task.text(SCH::ScheduleType), QString("Day of Week"));
    QCOMPARE(out.shiftedCopy.has_value(), copyDate != 0);
    if (copyDate) {
        const Record &copy = *out.shiftedCopy;
        QCOMPARE(copy.number(SCH::Date), copyDate);
        QCOMPARE(copy.text(SCH::ScheduleType), QString("Once"));
        QCOMPARE(copy.number(SCH::SkipNextTime), 0);
        QCOMPARE(copy.number(SCH::ExceptionLink), 0);
        QCOMPARE(copy.number(SCH::Time), NineAm);
        QCOMPARE(copy.text(SCH::Message), QString("Before it rains"));
        QCOMPARE(copy.position(), 0);
    }
}

void TestExceptions::copyOnlyWhereTheTaskDoesNotRun_data()
{
    QTest::addColumn<QString>("shift");
    QTest::addColumn<qint64>("excepted");
    QTest::addColumn<qint64>("afterDate");
    QTest::addColumn<qint64>("linkedCopyDate"); // 0: none
    QTest::addColumn<qint64>("copyDate");       // 0: no copy
    const qint64 sunday = Saturday + 1;
    const qint64 friday = Saturday - 1;
    // A daily task excepting weekends: it runs on Monday and Friday itself.
    QTest::newRow("Saturday, next day: Monday has the task")
        << "N" << Saturday << friday << qint64(0) << qint64(0);
    QTest::newRow("Sunday, next day: Monday has the task")
        << "N" << sunday << Saturday << qint64(0) << qint64(0);
    QTest::newRow("Saturday, previous day: Friday ran it")
        << "P" << Saturday << friday << qint64(0) << qint64(0);
    QTest::newRow("Sunday, previous day: Friday is past")
        << "P" << sunday << Saturday << qint64(0) << qint64(0);
    // Decided from the week before, Friday is still to come and the task is not there yet.
    QTest::newRow("previous day before the task's first run")
        << "P" << Saturday << Saturday - 7 << qint64(0) << friday;
    QTest::newRow("the linked copy already runs there")
        << "N" << sunday << Saturday << Saturday + 2 << qint64(0);
}

void TestExceptions::copyOnlyWhereTheTaskDoesNotRun()
{
    QFETCH(QString, shift);
    QFETCH(qint64, excepted);
    QFETCH(qint64, afterDate);
    QFETCH(qint64, linkedCopyDate);
    QFETCH(qint64, copyDate);
    // Every day but Monday for the linked-copy row, so only the copy can be there.
    const bool daily = linkedCopyDate == 0;
    Record task =
        makeRecord(TableId::Schedule, {{SCH::ID, 1},
                                       {SCH::Description, "Stand-up"},
                                       {SCH::ScheduleType, daily ? "Custom" : "Day of Week"},
                                       {SCH::Every, 1},
                                       {SCH::EveryType, "day(s)"},
                                       {SCH::Saturday, 1},
                                       {SCH::Sunday, 1},
                                       {SCH::Date, excepted},
                                       {SCH::Time, NineAm},
                                       {SCH::ExceptWeekends, 1},
                                       {SCH::ShiftType, shift}});
    ExceptionFacts facts;
    facts.today = afterDate;
    facts.afterDate = afterDate;
    facts.afterTime = NineAm + 100;
    if (linkedCopyDate) {
        Record copy = task;
        copy.setNumber(SCH::ID, 2);
        copy.setText(SCH::ScheduleType, "Once");
        copy.setNumber(SCH::Date, linkedCopyDate);
        facts.linkedCopy = copy;
    }
    const ExceptionOutcome out = ApplyExceptions(task, facts);
    QCOMPARE(out.task.number(SCH::SkipNextTime), 1);
    QCOMPARE(out.shiftedCopy ? out.shiftedCopy->number(SCH::Date) : 0, copyDate);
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
    const Record task = saturdayTask(
        {{SCH::ExceptWeekends, 1}, {SCH::ShiftType, "Next Day"}, {SCH::ExceptionLink, 5}});
    Record earlier = task;
    earlier.setNumber(SCH::ID, 5);
    earlier.setText(SCH::ScheduleType, "Once");
    earlier.setNumber(SCH::Date, Saturday - 5);
    ExceptionFacts facts = weekBefore();
    facts.linkedCopy = earlier;
    facts.replacePrevious = replace;
    const ExceptionOutcome out = ApplyExceptions(task, facts);
    QVERIFY(out.shiftedCopy);
    QCOMPARE(out.shiftedCopy->number(SCH::Date), Saturday + 2);
    QCOMPARE(out.replacedCopy.has_value(), replace);
    if (replace)
        QCOMPARE(out.replacedCopy->number(SCH::ID), 5);
}

void TestExceptions::weekendsClearWeekdays()
{
    const ExceptionOutcome out = ApplyExceptions(
        saturdayTask(
            {{SCH::ExceptWeekends, 1}, {SCH::ExceptWeekdays, 1}, {SCH::Date, Saturday + 2}}),
        weekBefore());
    QVERIFY(out.changed);
    QCOMPARE(out.task.number(SCH::ExceptWeekdays), 0);
    QCOMPARE(out.task.number(SCH::SkipNextTime), 0);
}

void TestExceptions::holidaysPushTheCopyOn()
{
    // Monday and Tuesday are holidays: a Monday task goes to Wednesday.
    ExceptionFacts facts = weekBefore();
    facts.holidays = {holiday(Saturday + 2, "Fair"), holiday(Saturday + 3, "Fair")};
    const ExceptionOutcome out = ApplyExceptions(
        saturdayTask(
            {{SCH::ExceptHolidays, 1}, {SCH::ShiftType, "Next Day"}, {SCH::Date, Saturday + 2}}),
        facts);
    QVERIFY(out.shiftedCopy);
    QCOMPARE(out.shiftedCopy->number(SCH::Date), Saturday + 4);
}

void TestExceptions::annualHolidayRollsToNextYear()
{
    ExceptionFacts facts;
    facts.today = day(1997, 1, 3);
    facts.holidays = {
        holiday(day(1996, 2, 29), "Leap", 1), holiday(day(1996, 12, 25), "Christmas", 1),
        holiday(day(1996, 12, 31), "Once only"), holiday(day(1997, 1, 6), "Epiphany", 1)};
    const ExceptionOutcome out = ApplyExceptions(saturdayTask({{SCH::ExceptHolidays, 1}}), facts);
    QVariantList moved;
    for (const Record &h : out.movedHolidays)
        moved << h.number(HOL::HOLIDAYDATE);
    QCOMPARE(moved, (QVariantList{day(1997, 3, 1), day(1997, 12, 25)}));
}

void TestExceptions::timeWindow_data()
{
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("windowBegin"); // hour
    QTest::addColumn<int>("windowEnd");   // hour; 0 for none given
    QTest::addColumn<qint64>("date");
    QTest::addColumn<QTime>("moved");
    QTest::newRow("every 15 minutes, due at 12:15")
        << 15 << "minute(s)" << QTime(12, 15) << 12 << 13 << Saturday << QTime(13, 0);
    // Just after the window on its own day: the day's occurrence is moved, not dropped.
    QTest::newRow("daily at 12:30")
        << 1 << "day(s)" << QTime(12, 30) << 12 << 13 << Saturday << QTime(13, 0, 0, 10);
    QTest::newRow("daily, moved before: stays")
        << 1 << "day(s)" << QTime(13, 0, 0, 10) << 12 << 13 << Saturday << QTime(13, 0, 0, 10);
    QTest::newRow("window open to the end of day")
        << 1 << "day(s)" << QTime(20, 0) << 12 << 0 << Saturday + 1 << QTime(0, 0);
    // Quiet hours across midnight, 22:00 to 06:00.
    QTest::newRow("every 30 minutes, due at 22:30")
        << 30 << "minute(s)" << QTime(22, 30) << 22 << 6 << Saturday + 1 << QTime(6, 0);
    QTest::newRow("every 30 minutes, due at 02:00")
        << 30 << "minute(s)" << QTime(2, 0) << 22 << 6 << Saturday << QTime(6, 0);
    QTest::newRow("every 30 minutes, due at 21:30: stays")
        << 30 << "minute(s)" << QTime(21, 30) << 22 << 6 << Saturday << QTime(21, 30);
    QTest::newRow("daily at 23:00")
        << 1 << "day(s)" << QTime(23, 0) << 22 << 6 << Saturday + 1 << QTime(6, 0, 0, 10);
    QTest::newRow("daily at 02:00")
        << 1 << "day(s)" << QTime(2, 0) << 22 << 6 << Saturday << QTime(6, 0, 0, 10);
    QTest::newRow("daily at 07:00: stays")
        << 1 << "day(s)" << QTime(7, 0) << 22 << 6 << Saturday << QTime(7, 0);
}

void TestExceptions::timeWindow()
{
    QFETCH(int, every);
    QFETCH(QString, unit);
    QFETCH(QTime, time);
    QFETCH(int, windowBegin);
    QFETCH(int, windowEnd);
    QFETCH(qint64, date);
    QFETCH(QTime, moved);
    const ExceptionOutcome out =
        ApplyExceptions(saturdayTask({{SCH::ScheduleType, "Custom"},
                                      {SCH::Every, every},
                                      {SCH::EveryType, unit},
                                      {SCH::Time, dates::timeValue(time)},
                                      {SCH::ExceptTime, 1},
                                      {SCH::ExceptTimeBegin, at(windowBegin, 0)},
                                      {SCH::ExceptTimeEnd, windowEnd ? at(windowEnd, 0) : 0}}),
                        weekBefore());
    QCOMPARE(dates::toDate(out.task.number(SCH::Date)), dates::toDate(date));
    QCOMPARE(dates::toTime(out.task.number(SCH::Time)), moved);
    QVERIFY(out.task.number(SCH::ExceptTimeEnd) != 0);
    QCOMPARE(out.changed, moved != time || windowEnd == 0);
}

void TestExceptions::unknownUnitStillLeavesTheWindow()
{
    // Its occurrence keeps its time of day: it moves out of the window without a step of the
    // unit; the dispatcher tells of the unit when it steps the task on.
    const ExceptionOutcome out = ApplyExceptions(saturdayTask({{SCH::ScheduleType, "Custom"},
                                                               {SCH::EveryType, "fortnight(s)"},
                                                               {SCH::Time, at(12, 30)},
                                                               {SCH::ExceptTime, 1},
                                                               {SCH::ExceptTimeBegin, at(12, 0)},
                                                               {SCH::ExceptTimeEnd, at(13, 0)}}),
                                                 weekBefore());
    QCOMPARE(dates::toDate(out.task.number(SCH::Date)), dates::toDate(Saturday));
    QCOMPARE(dates::toTime(out.task.number(SCH::Time)), QTime(13, 0, 0, 10));
}

void TestExceptions::onceTaskLosesItsRule()
{
    const ExceptionOutcome out = ApplyExceptions(saturdayTask({{SCH::ScheduleType, "Once"},
                                                               {SCH::ExceptWeekends, 1},
                                                               {SCH::ExceptTime, 1},
                                                               {SCH::ExceptTimeBegin, 5},
                                                               {SCH::ExceptTimeEnd, 9},
                                                               {SCH::EXCEPTOTHER, "x"}}),
                                                 weekBefore());
    for (int f : {SCH::ExceptWeekends, SCH::ExceptTime, SCH::ExceptTimeBegin, SCH::ExceptTimeEnd})
        QCOMPARE(out.task.number(f), 0);
    QVERIFY(out.task.text(SCH::EXCEPTOTHER).isEmpty());
    QVERIFY(out.changed);
    QVERIFY(!out.shiftedCopy);
}

void TestExceptions::noRuleChangesNothing()
{
    const Record task = saturdayTask({});
    const ExceptionOutcome out = ApplyExceptions(task, weekBefore());
    QVERIFY(!out.changed);
    QVERIFY(out.task.sameValues(task));
}

void TestExceptions::staleLinkIsNoCopy_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("isCopy");
    QTest::newRow("the shifted copy") << "" << true;
    QTest::newRow("another task given the number again") << "description" << false;
    QTest::newRow("a recurring task") << "schedule" << false;
    QTest::newRow("a history copy") << "history" << false;
}

void TestExceptions::staleLinkIsNoCopy()
{
    QFETCH(QString, what);
    QFETCH(bool, isCopy);
    const Record task = saturdayTask({{SCH::ExceptWeekends, 1}, {SCH::ShiftType, "Next Day"}});
    Record other = task;
    other.setNumber(SCH::ID, 2);
    other.setText(SCH::ScheduleType, "Once");
    if (what == "description")
        other.setText(SCH::Description, "Pay the rent");
    else if (what == "schedule")
        other.setText(SCH::ScheduleType, "Day of Week");
    else if (what == "history")
        other.setNumber(SCH::COMPLETED, 1);
    QCOMPARE(scheduler::isShiftedCopyOf(other, task), isCopy);
}

QTEST_GUILESS_MAIN(TestExceptions)
#include "tst_exceptions.moc"
