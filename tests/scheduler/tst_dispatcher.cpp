/*
 * Tests the scheduler's Dispatcher on a DispatchRig, which is created fresh for each test with its
 * clock at 9:00 on Today, together with its queue, sound player, reminders, messages and log. Each
 * test adds Schedule rows, by default a daily 9:00 Run Program task, then ticks or calls the
 * checks. It reads rows back through a separate RecordContext to verify dates, history copies,
 * links, messages and log lines. Further tests drive TickGate directly with a hand-set clock and
 * use the sqlite3 tool as a second writer. Table-driven runs replay five days over a summer-time
 * change and over sleep and wake patterns, comparing the completed copies left behind.
 */
#include "DispatchRig.h"
#include "Moments.h"
#include "Rows.h"
#include "TimeZone.h"
#include "scheduler/Exceptions.h"
#include "scheduler/TaskRecord.h"
#include "scheduler/TickGate.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/Pictures.h"
#include "store/RecordIo.h"
#include "store/tables/Holidays.h"
#include "store/tables/Link.h"
#include "store/tables/Schedule.h"

#include <QProcess>
#include <QTest>

using namespace store;
using scheduler::Dispatcher;

namespace {

const QDate Today(1997, 5, 14);
// Converts a date to the day number that the Date and AdvanceWarnDate fields hold.
qint64 day(const QDate &d)
{
    return dates::dayNumber(d);
}

// A Friday to Tuesday run over the night summer time starts in Berlin (Sunday 28 March).
const QDate RunFriday(2027, 3, 26);

// One row of rulesOverFridayToTuesday: the task's values, an optional second row, the start time
// and the expected outcome.
struct RuleRun {
    const char *name;
    FieldValues task;      // besides a daily "Run Program" task at 9:00 on the Friday
    FieldValues other;     // a second task, when the row needs one
    QTime start;           // the program runs from this time on the Friday
    bool savedByForm;      // the exception rule applied as the task form applies it
    // Each entry is the weekday and time of a completed copy. " skipped" is added when its
    // description starts with "(Skipped)", and " passed over" when the copy has SkipNextTime set.
    QStringList performed; // the history copies, in order: weekday and time
    // The number of "Advanced Warning" messages expected over the whole run.
    int warnings;
};

// Every task is dated RunFriday and ticked from its start time until Wednesday 00:05, so a daily
// task should leave exactly five copies, Friday to Tuesday.
const RuleRun RuleRuns[] = {
    {"weekends excepted, next day",
     {{SCH::ExceptWeekends, 1}, {SCH::ShiftType, "Next Day"}},
     {},
     QTime(0, 0),
     false,
     {"Fri 09:00", "Sat 09:00 passed over", "Sun 09:00 passed over", "Mon 09:00", "Tue 09:00"},
     0},
    {"weekends excepted, previous day",
     {{SCH::ExceptWeekends, 1}, {SCH::ShiftType, "Previous Day"}},
     {},
     QTime(0, 0),
     false,
     {"Fri 09:00", "Sat 09:00 passed over", "Sun 09:00 passed over", "Mon 09:00", "Tue 09:00"},
     0},
    {"time window, moved out of it every day",
     {{SCH::Time, at(12, 30)},
      {SCH::ExceptTime, 1},
      {SCH::ExceptTimeBegin, at(12, 0)},
      {SCH::ExceptTimeEnd, at(13, 0)}},
     {},
     QTime(0, 0),
     true,
     {"Fri 13:00", "Sat 13:00", "Sun 13:00", "Mon 13:00", "Tue 13:00"},
     0},
    {"a moment before midnight, seen after it",
     {{SCH::Time, dates::EndOfDay}},
     {},
     QTime(0, 0),
     false,
     {"Fri 23:59", "Sat 23:59", "Sun 23:59", "Mon 23:59", "Tue 23:59"},
     0},
    {"skip if missed, on the hour summer time skips",
     {{SCH::Time, at(2, 15)}, {SCH::SkipIfMissed, 1}},
     {},
     QTime(0, 0),
     false,
     {"Fri 02:15", "Sat 02:15", "Sun 02:15", "Mon 02:15", "Tue 02:15"},
     0},
    {"task and its warning both missed",
     {{SCH::AdvanceWarnDate, day(RunFriday)}, {SCH::AdvanceWarnTime, at(8, 0)}},
     {},
     QTime(10, 0),
     false,
     {"Fri 09:00", "Sat 09:00", "Sun 09:00", "Mon 09:00", "Tue 09:00"},
     4},
    {"a warning without a schedule type before it",
     {{SCH::AdvanceWarnDate, day(RunFriday)}, {SCH::AdvanceWarnTime, at(8, 0)}},
     {{SCH::ID, 2},
      {SCH::ScheduleType, ""},
      {SCH::Disabled, 1},
      {SCH::AdvanceWarnDate, day(RunFriday) - 1}},
     QTime(0, 0),
     false,
     {"Fri 09:00", "Sat 09:00", "Sun 09:00", "Mon 09:00", "Tue 09:00"},
     5},
};

} // namespace

class TestDispatcher final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tasksDueTogetherGoOnePerTick();
    void theTickReadsOnlyWhenSomethingMayHaveChanged();
    void anotherProgramsChangeAndADueMomentArePerformedAtTheirTick();
    void onceTaskLeavesItsHistoryCopy();
    void lateTaskSkippedSilentlyByTheTenMinuteRule();
    void alarmPlaysItsFileOrTheDesktopsAlarm_data();
    void alarmPlaysItsFileOrTheDesktopsAlarm();
    void missedTaskQuestion_data();
    void missedTaskQuestion();
    void confirmationAnsweredNo();
    void skipNextTimeOnlyMovesOn();
    void advanceWarningMovesWithTheTask();
    void warningWithADateButNoTime();
    void warningReachesBackOverMidnight();
    void historyExpires();
    void messageBringsTheFrameUp_data();
    void messageBringsTheFrameUp();
    void runTaskNowLeavesTheScheduleAlone();
    void performedShiftedCopyIsUnlinked();
    void unwrittenMessageShowsTheDescription();
    void rulesOverFridayToTuesday_data();
    void rulesOverFridayToTuesday();
    void eachDaysOccurrenceOnceThroughSleeps_data();
    void eachDaysOccurrenceOnceThroughSleeps();

private:
    // init creates a new rig for each test and cleanup drops it, so no rows or recorded calls
    // carry over between tests.
    std::unique_ptr<DispatchRig> m_rig;

    // A daily "Run Program" task at 9:00 today, with these values over it.
    static Record taskRecord(const FieldValues &values);
    void addTask(const FieldValues &values);
    Record task(qint64 id);
    // The Schedule IDs in the order of the KEYID key, used to list the task and its copies.
    QVariantList ids()
    {
        return columnInKeyOrder(m_rig->ctx, TableId::Schedule, SCH::KEYID, SCH::ID);
    }
    bool tick() { return m_rig->tick(); }
    QByteArray logged() const { return m_rig->logged(); }
};

void TestDispatcher::init()
{
    m_rig = std::make_unique<DispatchRig>(QDateTime(Today, QTime(9, 0)));
    QVERIFY(m_rig->openTables());
}

void TestDispatcher::cleanup()
{
    m_rig.reset();
}

// The caller's values are appended after the defaults, so a test overrides a default by naming the
// same field, for example ScheduleType "Once".
Record TestDispatcher::taskRecord(const FieldValues &values)
{
    FieldValues all{{SCH::TaskType, "Run Program"}, {SCH::Command, "N/A"},
                    {SCH::ScheduleType, "Custom"},  {SCH::Every, 1},
                    {SCH::EveryType, "day(s)"},     {SCH::Date, day(Today)},
                    {SCH::Time, at(9, 0)}};
    all.insert(all.end(), values.begin(), values.end());
    return makeRecord(TableId::Schedule, all);
}

void TestDispatcher::addTask(const FieldValues &values)
{
    Record t = taskRecord(values);
    QVERIFY(addRecord(*m_rig->ctx.connection(TableId::Schedule), &t).ok());
}

// Reads through its own RecordContext, leaving the rig's context where it was. If the table cannot
// be opened or the ID is not found, it returns an empty Schedule record.
Record TestDispatcher::task(qint64 id)
{
    RecordContext reader(m_rig->data.store());
    if (!OpenTable(reader, TableId::Schedule) ||
        !loadRow(reader, TableId::Schedule, SCH::KEYID, SCH::ID, id))
        return Record(SCH::table());
    return reader.record(TableId::Schedule);
}

// Both Once tasks are due at 9:00, but each tick queues only one, in ID order; the third tick
// finds nothing left and returns false.
void TestDispatcher::tasksDueTogetherGoOnePerTick()
{
    addTask({{SCH::ID, 1}, {SCH::Description, "First"}, {SCH::ScheduleType, "Once"}});
    addTask({{SCH::ID, 2}, {SCH::Description, "Second"}, {SCH::ScheduleType, "Once"}});
    QVERIFY(tick());
    QCOMPARE(m_rig->queue.queued, QList<qint64>{1});
    QVERIFY(tick());
    QCOMPARE(m_rig->queue.queued, (QList<qint64>{1, 2}));
    QVERIFY(!tick());
}

namespace {

// Runs SQL through the sqlite3 tool: another process writing to the file.
bool sqliteTool(const QString &database, const QString &sql)
{
    // True only when sqlite3 ran and exited with 0. QProcess::execute gives -2 if the tool cannot
    // be started and -1 if it crashed.
    return QProcess::execute("sqlite3", {database, sql}) == 0;
}

// The wall clock and the steady one under the test's hand: time passes on both, and a wall
// clock set apart from the steady one has jumped.
class TwoClocks final : public store::Clock {
public:
    explicit TwoClocks(const QDateTime &start) : m_wall(start) {}
    QDateTime now() const override { return m_wall; }
    qint64 steadyMsecs() const override { return m_steady; }
    void pass(qint64 ms)
    {
        m_wall = m_wall.addMSecs(ms);
        m_steady += ms;
    }
    void setWall(const QDateTime &wall) { m_wall = wall; }

private:
    QDateTime m_wall;
    qint64 m_steady = 0;
};

} // namespace

// Each successful read tells the gate that the next due moment is ten minutes on. In between, only
// a change may force a read: another process's commit, including one after a WAL checkpoint
// truncated the log, this connection's own write, the awaited moment itself, a wall-clock jump, a
// change of UTC offset, or a new day.
void TestDispatcher::theTickReadsOnlyWhenSomethingMayHaveChanged()
{
    addTask({{SCH::ID, 1}, {SCH::Date, day(Today) + 1}});
    store::Connection &tasks = *m_rig->ctx.connection(TableId::Schedule);
    scheduler::TickGate gate(tasks);
    TwoClocks clock(QDateTime(Today, QTime(9, 0)));
    // Each read finds a moment ten minutes on to wait for.
    const auto read = [&](qint64 afterMs) {
        clock.pass(afterMs);
        const bool must = gate.mustRead(clock);
        if (must)
            gate.readDone(clock, clock.now(), clock.now().addSecs(600));
        return must;
    };
    QVERIFY(read(0));
    QVERIFY(!read(1250));
    QVERIFY(sqliteTool(m_rig->data.databasePath(), "UPDATE S SET Description = 'moved'"));
    QVERIFY2(read(1250), "another process's commit");
    QVERIFY(!read(1250));
    QVERIFY(sqliteTool(m_rig->data.databasePath(), "PRAGMA wal_checkpoint(TRUNCATE)"));
    QVERIFY(sqliteTool(m_rig->data.databasePath(), "UPDATE S SET Description = 'again'"));
    QVERIFY2(read(1250), "a commit after another process emptied the log");
    addTask({{SCH::ID, 2}, {SCH::Date, day(Today) + 2}});
    QVERIFY2(read(1250), "this connection's own write");
    // Minutes pass on both clocks, the zone looked up on the way.
    QVERIFY(!read(5 * 60 * 1000));
    QVERIFY2(read(5 * 60 * 1000), "the moment the last read waits for");
    clock.setWall(clock.now().addSecs(3600));
    QVERIFY2(read(1250), "a clock set an hour on");
    QVERIFY(!read(61 * 1000));
    const QDateTime here = clock.now();
    // The same instant shown at an offset one hour greater: the local wall time reads an hour on
    // without any time passing.
    clock.setWall(here.toOffsetFromUtc(here.offsetFromUtc() + 3600));
    QVERIFY(!read(1250));
    QVERIFY2(read(61 * 1000), "the desktop moved into another zone, seen within a minute");
    // From 23:59:57 the next read lands at 23:59:58.25, a jump that forces a read; two seconds
    // later the clock passes midnight into a new day.
    clock.setWall(QDateTime(Today, QTime(23, 59, 57)));
    QVERIFY(read(1250));
    QVERIFY2(read(2000), "a new day");
}

// Task 1 is due at 9:00:02. The first tick at 9:00:00 reads and reports it as next, and the one at
// 9:00:01.25 neither reads nor performs. The one at 9:00:02.5 reads and queues it. Task 2 is then
// 30 days away until sqlite3 moves it to today at 9:00, and the following tick reads that change
// and performs it.
void TestDispatcher::anotherProgramsChangeAndADueMomentArePerformedAtTheirTick()
{
    addTask({{SCH::ID, 1}, {SCH::ScheduleType, "Once"}, {SCH::Time, at(9, 0, 2)}});
    addTask({{SCH::ID, 2}, {SCH::ScheduleType, "Once"}, {SCH::Date, day(Today) + 30}});
    std::optional<scheduler::Task> next;
    using Outcome = scheduler::Dispatcher::TickOutcome;
    const auto tickAfter = [&](int ms) {
        m_rig->clock.set(m_rig->clock.now().addMSecs(ms));
        return m_rig->dispatcher.tick(&next);
    };
    const auto unchanged = [](Outcome o) { return !o.read && !o.dispatched; };
    const auto performed = [](Outcome o) { return o.read && o.dispatched; };
    // The first tick reads but performs nothing: task 1's moment at 9:00:02 has not come at
    // 9:00:00.
    const Outcome first = tickAfter(0);
    QVERIFY(first.read && !first.dispatched);
    QCOMPARE(next->id, 1);
    QVERIFY2(unchanged(tickAfter(1250)), "nothing changed and nothing due: no read");
    QVERIFY2(performed(tickAfter(1250)), "performed at the tick its moment came");
    QCOMPARE(m_rig->queue.queued, QList<qint64>{1});
    QVERIFY(!tickAfter(1250).dispatched);
    QCOMPARE(next->id, 2);
    QVERIFY(unchanged(tickAfter(1250)));
    QVERIFY(sqliteTool(
        m_rig->data.databasePath(),
        QString("UPDATE S SET Date = %1, Time = %2 WHERE ID = 2").arg(day(Today)).arg(at(9, 0))));
    QVERIFY2(performed(tickAfter(1250)), "another program's change performed at the next tick");
    QCOMPARE(m_rig->queue.queued, (QList<qint64>{1, 2}));
}

// Performing the Once task at 9:01 deletes row 7 before writing its history copy, so the copy
// takes ID 1 and the link row that named 7 now names 1. The copy is completed and disabled, keeps
// the task's date, time, description and message, and records the performing time.
void TestDispatcher::onceTaskLeavesItsHistoryCopy()
{
    addTask({{SCH::ID, 7},
             {SCH::Description, "Dentist"},
             {SCH::ScheduleType, "Once"},
             {SCH::Message, "Bring the forms"}});
    // A contact related to the appointment stays related to it once it has happened.
    QVERIFY(addRow(m_rig->ctx, TableId::Link, {{L::ID, 7}, {L::ClientID, 3}}).ok());
    m_rig->clock.set(QDateTime(Today, QTime(9, 1)));
    QVERIFY(tick());
    // The task is gone before its copy is numbered: one above the highest left.
    QCOMPARE(ids(), QVariantList{1});
    QCOMPARE(columnInKeyOrder(m_rig->ctx, TableId::Link, L::KeyClient, L::ID), QVariantList{1});
    const Record copy = task(1);
    QCOMPARE(copy.number(SCH::COMPLETED), 1);
    QCOMPARE(copy.number(SCH::Disabled), 1);
    QCOMPARE(copy.number(SCH::Date), day(Today));
    QCOMPARE(copy.number(SCH::Time), at(9, 0));
    QCOMPARE(copy.number(SCH::LastRunTime), at(9, 1));
    QCOMPARE(copy.text(SCH::Description), QString("Dentist"));
    QCOMPARE(copy.text(SCH::Message), QString("Bring the forms"));
}

void TestDispatcher::alarmPlaysItsFileOrTheDesktopsAlarm_data()
{
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("a file of its own") << 1 << "/s/bell.wav" << QStringList{"/s/bell.wav"};
    QTest::newRow("the beep") << 1 << "beep" << QStringList{"BEEP"};
    QTest::newRow("no file: the desktop's alarm") << 1 << "" << QStringList{"alarm-clock-elapsed"};
    QTest::newRow("no alarm") << 0 << "/s/bell.wav" << QStringList{};
}

void TestDispatcher::alarmPlaysItsFileOrTheDesktopsAlarm()
{
    QFETCH(int, alarm);
    QFETCH(QString, file);
    addTask({{SCH::ID, 1}, {SCH::Alarm, alarm}, {SCH::AlarmFile, file}});
    QVERIFY(tick());
    QTEST(m_rig->sound.played, "played");
}

// At 9:11 the task is more than ten minutes late with SkipIfMissed set. It is skipped without the
// UserSkip question and nothing is queued, yet its alarm still beeps. The task moves to tomorrow,
// and its history copy, ID 2, is marked "(Skipped)".
void TestDispatcher::lateTaskSkippedSilentlyByTheTenMinuteRule()
{
    addTask({{SCH::ID, 1},
             {SCH::Description, "Standup"},
             {SCH::SkipIfMissed, 1},
             {SCH::UserSkip, 1},
             {SCH::Alarm, 1},
             {SCH::AlarmFile, "beep"}});
    m_rig->clock.set(QDateTime(Today, QTime(9, 11)));
    QVERIFY(tick());
    QVERIFY(m_rig->data.messages().shown().empty());
    QVERIFY(m_rig->queue.queued.isEmpty());
    QCOMPARE(m_rig->sound.played, QStringList{"BEEP"});
    const Record moved = task(1);
    QCOMPARE(moved.number(SCH::Date), day(Today) + 1);
    QCOMPARE(moved.number(SCH::LastRunTime), at(9, 11));
    QCOMPARE(task(2).text(SCH::Description), QString("(Skipped) Standup"));
}

void TestDispatcher::missedTaskQuestion_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("asked");
    QTest::newRow("a program") << "Run Program" << true;
    QTest::newRow("a message is shown without asking") << "Display Message" << false;
}

// The task is dated yesterday with Warn set. A program raises the Missed Task question, defaulting
// to No, and answering No logs the skip and leaves a "(Skipped)" copy. A message is shown without
// asking and leaves a plain copy. In both cases the trailing spaces of "Backup   " are gone,
// LastRunDate becomes today and the task moves to tomorrow.
void TestDispatcher::missedTaskQuestion()
{
    QFETCH(QString, type);
    QFETCH(bool, asked);
    addTask({{SCH::ID, 1},
             {SCH::Description, "Backup   "},
             {SCH::TaskType, type},
             {SCH::Warn, 1},
             {SCH::Date, day(Today) - 1}});
    m_rig->data.messages().answerNext(Button::No);
    QVERIFY(tick());
    QCOMPARE(m_rig->data.messages().shown().size(), asked ? 1u : 0u);
    if (asked) {
        const StandardMessage &q = m_rig->data.messages().shown().front();
        QCOMPARE(q.caption, QString("Missed Task"));
        QCOMPARE(q.text, QString("Backup was not run.  Run it now?"));
        QCOMPARE(q.defaultButton, Button::No);
        QVERIFY(logged().contains("Missed task skipped           Backup"));
        QCOMPARE(task(2).text(SCH::Description), QString("(Skipped) Backup"));
    } else {
        QCOMPARE(task(2).text(SCH::Description), QString("Backup"));
    }
    QCOMPARE(task(1).number(SCH::LastRunDate), day(Today));
    QCOMPARE(task(1).number(SCH::Date), day(Today) + 1);
}

// UserSkip asks before running; answering No queues nothing and writes the skip to the log.
void TestDispatcher::confirmationAnsweredNo()
{
    addTask({{SCH::ID, 1}, {SCH::Description, "Defragment"}, {SCH::UserSkip, 1}});
    m_rig->data.messages().answerNext(Button::No);
    QVERIFY(tick());
    QCOMPARE(m_rig->data.messages().shown().front().text,
             QString("Defragment is due to run.  Run it now?"));
    QVERIFY(m_rig->queue.queued.isEmpty());
    QVERIFY(logged().contains("Task skipped                  Defragment"));
}

// SkipNextTime passes the occurrence over silently: no question, no alarm and nothing queued. The
// flag is cleared, LastRunDate stays 0 and the date moves on one day. The copy keeps the plain
// description.
void TestDispatcher::skipNextTimeOnlyMovesOn()
{
    addTask({{SCH::ID, 1},
             {SCH::Description, "Report"},
             {SCH::SkipNextTime, 1},
             {SCH::UserSkip, 1},
             {SCH::Alarm, 1},
             {SCH::AlarmFile, "/s/bell.wav"}});
    QVERIFY(tick());
    QVERIFY(m_rig->data.messages().shown().empty());
    QVERIFY(m_rig->sound.played.isEmpty());
    QVERIFY(m_rig->queue.queued.isEmpty());
    const Record moved = task(1);
    QCOMPARE(moved.number(SCH::SkipNextTime), 0);
    QCOMPARE(moved.number(SCH::LastRunDate), 0);
    QCOMPARE(moved.number(SCH::Date), day(Today) + 1);
    QCOMPARE(task(2).text(SCH::Description), QString("Report"));
}

// A weekly task at 12:00 is warned two days ahead at 11:00 and already marked warned. After it
// runs, the date moves 7 days and the warning date 7 days with it, to Today + 5. The warning time
// stays and the warned flag is cleared. The check at 11:01 that day shows one warning and sets the
// flag again, so a second check shows nothing more.
void TestDispatcher::advanceWarningMovesWithTheTask()
{
    addTask({{SCH::ID, 1},
             {SCH::Description, "Rent"},
             {SCH::Every, 7},
             {SCH::Time, at(12, 0)},
             {SCH::AdvanceWarnDate, day(Today) - 2},
             {SCH::AdvanceWarnTime, at(11, 0)},
             {SCH::AdvanceWarned, 1},
             {SCH::Message, "Pay the rent"}});
    m_rig->clock.set(QDateTime(Today, QTime(12, 0)));
    QVERIFY(tick());
    const Record moved = task(1);
    QCOMPARE(moved.number(SCH::Date), day(Today) + 7);
    QCOMPARE(moved.number(SCH::AdvanceWarnDate), day(Today) + 5);
    QCOMPARE(moved.number(SCH::AdvanceWarnTime), at(11, 0));
    QCOMPARE(moved.number(SCH::AdvanceWarned), 0);

    m_rig->clock.set(QDateTime(Today.addDays(5), QTime(11, 1)));
    m_rig->dispatcher.advanceWarningCheck();
    QCOMPARE(m_rig->data.messages().shown().size(), 1u);
    const StandardMessage &warning = m_rig->data.messages().shown().front();
    QCOMPARE(warning.caption, QString("Advanced Warning"));
    QCOMPARE(warning.icon, Icon::None);
    QCOMPARE(warning.text, pictures::formatDate(day(Today) + 7, "d3") + " 12:00PM\nCommand:  N/A");
    QCOMPARE(task(1).number(SCH::AdvanceWarned), 1);
    m_rig->dispatcher.advanceWarningCheck();
    QCOMPARE(m_rig->data.messages().shown().size(), 1u);
}

// The task keeps its one-day lead. After the run the date is tomorrow and the warning date today,
// and the missing warning time is taken from the task's 15:00.
void TestDispatcher::warningWithADateButNoTime()
{
    addTask({{SCH::ID, 1}, {SCH::Time, at(15, 0)}, {SCH::AdvanceWarnDate, day(Today) - 1}});
    m_rig->clock.set(QDateTime(Today, QTime(15, 0)));
    QVERIFY(tick());
    QCOMPARE(task(1).number(SCH::AdvanceWarnDate), day(Today));
    QCOMPARE(task(1).number(SCH::AdvanceWarnTime), at(15, 0));
}

void TestDispatcher::warningReachesBackOverMidnight()
{
    // Every six hours from 18:05, warned ten minutes before: the next run is at 00:05, so its
    // warning is at 23:55 the evening before, not at a time before the day began.
    addTask({{SCH::ID, 1},
             {SCH::EveryType, "hour(s)"},
             {SCH::Every, 6},
             {SCH::Time, at(18, 5)},
             {SCH::AdvanceWarnDate, day(Today)},
             {SCH::AdvanceWarnTime, at(17, 55)},
             {SCH::AdvanceWarned, 1}});
    m_rig->clock.set(QDateTime(Today, QTime(18, 5, 1)));
    QVERIFY(tick());
    QCOMPARE(task(1).number(SCH::Date), day(Today) + 1);
    QCOMPARE(task(1).number(SCH::Time), at(0, 5));
    QCOMPARE(task(1).number(SCH::AdvanceWarnDate), day(Today));
    QCOMPARE(task(1).number(SCH::AdvanceWarnTime), at(23, 55));
    m_rig->clock.set(QDateTime(Today, QTime(23, 0)));
    m_rig->dispatcher.advanceWarningCheck();
    QVERIFY(m_rig->data.messages().shown().empty());
    m_rig->clock.set(QDateTime(Today, QTime(23, 56)));
    m_rig->dispatcher.advanceWarningCheck();
    QCOMPARE(m_rig->data.messages().shown().size(), 1u);
}

// With history kept 30 days, copy 1, exactly 30 days old, goes, while copy 2 (29 days) and the
// uncompleted disabled row 3 stay. A second check on the same day returns false. With
// removeUncompleted set and the clock a day on, both remaining rows are removed.
void TestDispatcher::historyExpires()
{
    m_rig->settings.historyExpires = 30;
    for (const auto &[id, age] : {std::pair{1, 30}, {2, 29}, {3, 400}})
        addTask({{SCH::ID, id},
                 {SCH::COMPLETED, id != 3},
                 {SCH::Disabled, 1},
                 {SCH::Date, day(Today) - age}});
    QVERIFY(m_rig->dispatcher.historyCheck());
    // Kept: the copy 29 days old, and a task the user disabled (not history).
    QCOMPARE(ids(), (QVariantList{2, 3}));
    QVERIFY(logged().contains("History                       Checked for tasks needing removal"));
    QVERIFY(!m_rig->dispatcher.historyCheck());
    // A day on, the other copy is 30 days old, and the disabled task goes too once asked.
    m_rig->settings.removeUncompleted = true;
    m_rig->clock.set(QDateTime(Today.addDays(1), QTime(9, 0)));
    QVERIFY(m_rig->dispatcher.historyCheck());
    QCOMPARE(ids(), QVariantList());
}

void TestDispatcher::messageBringsTheFrameUp_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("runNow"); // else due
    QTest::addColumn<int>("restored");
    QTest::newRow("a due message") << "Display Message" << false << 1;
    QTest::newRow("a message run now") << "Display Message" << true << 1;
    QTest::newRow("a program run now") << "Run Program" << true << 0;
}

// With the frame down, a Display Message task, whether due or run now, restores the frame once,
// and a program run now does not. Only a message adds a reminder.
void TestDispatcher::messageBringsTheFrameUp()
{
    QFETCH(QString, type);
    QFETCH(bool, runNow);
    addTask({{SCH::ID, 1}, {SCH::TaskType, type}, {SCH::Description, "Zahnarzt"}});
    m_rig->frameDown = true;
    if (runNow)
        m_rig->dispatcher.RunTaskNow(scheduler::taskFromRecord(task(1)));
    else
        QVERIFY(m_rig->tick());
    QTEST(m_rig->frameRestored, "restored");
    QCOMPARE(m_rig->reminders.shown.size(), size_t(type == "Display Message"));
}

// Running a task now queues it but leaves its date and LastRunDate as they were and writes no
// history copy.
void TestDispatcher::runTaskNowLeavesTheScheduleAlone()
{
    addTask({{SCH::ID, 5}, {SCH::Date, day(Today) + 3}});
    m_rig->dispatcher.RunTaskNow(scheduler::taskFromRecord(task(5)));
    QCOMPARE(m_rig->queue.queued, QList<qint64>{5});
    QCOMPARE(task(5).number(SCH::LastRunDate), 0);
    QCOMPARE(task(5).number(SCH::Date), day(Today) + 3);
    QCOMPARE(ids(), QVariantList{5});
}

// The weekly Saturday task, dated Today + 3, has SkipNextTime set and ExceptionLink naming row 2,
// the Once copy due today at 9:00. Performing the copy queues only 2 and clears the link in row 1,
// but leaves row 1's SkipNextTime set.
void TestDispatcher::performedShiftedCopyIsUnlinked()
{
    // Saturday's occurrence of the weekly task went to a copy on Monday, today.
    const FieldValues rule{
        {SCH::Description, "Mow"}, {SCH::ExceptWeekends, 1}, {SCH::ShiftType, "Next Day"}};
    FieldValues source{{SCH::ID, 1},           {SCH::ScheduleType, "Day of Week"},
                       {SCH::Saturday, 1},     {SCH::Date, day(Today) + 3},
                       {SCH::SkipNextTime, 1}, {SCH::ExceptionLink, 2}};
    FieldValues copy{{SCH::ID, 2}, {SCH::ScheduleType, "Once"}};
    source.insert(source.end(), rule.begin(), rule.end());
    copy.insert(copy.end(), rule.begin(), rule.end());
    addTask(source);
    addTask(copy);
    QVERIFY(tick());
    QCOMPARE(m_rig->queue.queued, QList<qint64>{2});
    // Its number may be given to another task now: the link that named it is gone with it.
    QCOMPARE(task(1).number(SCH::ExceptionLink), 0);
    QCOMPARE(task(1).number(SCH::SkipNextTime), 1);
}

// A message task with no Message text shows its description as both the reminder's title and its
// text.
void TestDispatcher::unwrittenMessageShowsTheDescription()
{
    addTask({{SCH::ID, 1}, {SCH::TaskType, "Display Message"}, {SCH::Description, "Dentist"}});
    QVERIFY(tick());
    QCOMPARE(m_rig->reminders.shown.size(), 1u);
    QCOMPARE(m_rig->reminders.shown.front().title, QString("Dentist"));
    QCOMPARE(m_rig->reminders.shown.front().text, QString("Dentist"));
}

void TestDispatcher::rulesOverFridayToTuesday_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(RuleRuns)); ++i)
        QTest::newRow(RuleRuns[i].name) << i;
}

// Runs in the Berlin zone so the summer-time change on Sunday 28 March falls inside the run. For
// savedByForm rows, the exception rule is applied with today set to Friday before the row is
// stored. After each tick the advance-warning check also runs. Afterwards, the completed rows in
// key order are formatted like RuleRun::performed and compared.
void TestDispatcher::rulesOverFridayToTuesday()
{
    QFETCH(int, row);
    const RuleRun &run = RuleRuns[row];
    const TimeZoneGuard berlin("Europe/Berlin");
    FieldValues values{{SCH::ID, 1}, {SCH::Description, "Daily"}, {SCH::Date, day(RunFriday)}};
    values.insert(values.end(), run.task.begin(), run.task.end());
    Record daily = taskRecord(values);
    if (run.savedByForm) {
        scheduler::ExceptionFacts facts;
        facts.today = RunFriday;
        daily = scheduler::recordFromTask(
            scheduler::ApplyExceptions(scheduler::taskFromRecord(daily), facts).task);
    }
    QVERIFY(addRecord(*m_rig->ctx.connection(TableId::Schedule), &daily).ok());
    if (!run.other.empty())
        addTask(run.other);

    // A tick every five minutes of elapsed time, as the frame's timer would tick.
    const QDateTime end(RunFriday.addDays(5), QTime(0, 5));
    // The first tick is 500 ms after the start time, and each later one is 300 s on, up to
    // Wednesday 00:05.
    for (QDateTime now(RunFriday, run.start.addMSecs(500)); now < end; now = now.addSecs(300)) {
        m_rig->clock.set(now);
        tick();
        m_rig->dispatcher.advanceWarningCheck();
    }

    QStringList performed;
    for (const QVariant &id : ids()) {
        const Record copy = task(id.toLongLong());
        if (!copy.number(SCH::COMPLETED))
            continue;
        performed << QLocale::c().toString(dates::toDate(copy.number(SCH::Date)), "ddd") + ' ' +
                         dates::toTime(copy.number(SCH::Time)).toString("hh:mm") +
                         (copy.text(SCH::Description).startsWith("(Skipped)") ? " skipped" : "") +
                         (copy.number(SCH::SkipNextTime) ? " passed over" : "");
    }
    QCOMPARE(performed, run.performed);
    // Occurrences passed over leave a copy but are never queued, so the queue holds one entry per
    // other copy.
    QCOMPARE(m_rig->queue.queued.size(),
             run.performed.size() - run.performed.filter("passed").size());
    int warnings = 0;
    for (const StandardMessage &m : m_rig->data.messages().shown())
        warnings += m.caption == "Advanced Warning" ? 1 : 0;
    QCOMPARE(warnings, run.warnings);
}

void TestDispatcher::eachDaysOccurrenceOnceThroughSleeps_data()
{
    QTest::addColumn<FieldValues>("rule");
    QTest::addColumn<int>("asleepMinutes"); // between one waking and the next
    QTest::addColumn<QStringList>("performed");
    const FieldValues window{
        {SCH::ExceptTime, 1}, {SCH::ExceptTimeBegin, at(12, 0)}, {SCH::ExceptTimeEnd, at(13, 0)}};
    const FieldValues weekends{{SCH::ExceptWeekends, 1}};
    const FieldValues weekdays{{SCH::ExceptWeekdays, 1}};
    const FieldValues holidays{{SCH::ExceptHolidays, 1}};
    // Awake 35 minutes from 12:29, asleep until 12:29 the next day: the clock jumps 23.5 hours.
    const int day = 24 * 60 - 35;
    QTest::newRow("window, 23.5 hours asleep")
        << window << day
        << QStringList{"Fri 13:00", "Sat 13:00", "Sun 13:00", "Mon 13:00", "Tue 13:00"};
    QTest::newRow("weekends, 23.5 hours asleep")
        << weekends << day
        << QStringList{"Fri 12:30", "Sat 12:30 passed over", "Sun 12:30 passed over", "Mon 12:30",
                       "Tue 12:30"};
    QTest::newRow("weekdays, 23.5 hours asleep")
        << weekdays << day
        << QStringList{"Fri 12:30 passed over", "Sat 12:30", "Sun 12:30", "Mon 12:30 passed over",
                       "Tue 12:30 passed over"};
    // Three days asleep: the occurrence missed is shown once on waking, then today's.
    const int threeDays = 3 * 24 * 60 - 35;
    QTest::newRow("window, 3 days asleep")
        << window << threeDays << QStringList{"Fri 13:00", "Sat 13:00", "Mon 13:00"};
    QTest::newRow("weekends, 3 days asleep")
        << weekends << threeDays << QStringList{"Fri 12:30", "Sat 12:30 passed over", "Mon 12:30"};
    // An hour asleep after each 35 minutes awake: some occurrences come while asleep.
    QTest::newRow("window, 1 hour asleep")
        << window << 60
        << QStringList{"Fri 13:00", "Sat 13:00", "Sun 13:00", "Mon 13:00", "Tue 13:00"};
    // Sunday 20 December is entered as a holiday by the test, so only Sunday's occurrence is
    // passed over.
    QTest::newRow("holidays, 23.5 hours asleep")
        << holidays << day
        << QStringList{"Fri 12:30", "Sat 12:30", "Sun 12:30 passed over", "Mon 12:30", "Tue 12:30"};
}

// The task is saved as the form would save it: holiday and other facts are read from the tables,
// today is set to Friday, and the exception rule is applied. The program then wakes at 12:29 on
// Friday and every 35 plus asleepMinutes minutes after, until Wednesday 00:00. It ticks once a
// minute for 35 minutes each time, so 12:29 to 13:03 is covered on each waking.
void TestDispatcher::eachDaysOccurrenceOnceThroughSleeps()
{
    QFETCH(FieldValues, rule);
    QFETCH(int, asleepMinutes);
    QFETCH(QStringList, performed);
    const QDate friday(2026, 12, 18);
    QVERIFY(addRow(m_rig->ctx, TableId::Holidays,
                   {{HOL::HOLIDAYDATE, day(friday.addDays(2))}, {HOL::HOLIDAY, "Sunday off"}})
                .ok());
    FieldValues values{{SCH::ID, 1},
                       {SCH::TaskType, "Display Message"},
                       {SCH::Description, "Daily"},
                       {SCH::Date, day(friday)},
                       {SCH::Time, at(12, 30)}};
    values.insert(values.end(), rule.begin(), rule.end());
    // Saved by the form, which applies the rule, on the Friday morning.
    const scheduler::Task daily = scheduler::taskFromRecord(taskRecord(values));
    scheduler::ExceptionFacts facts = scheduler::readExceptionFacts(m_rig->ctx, daily);
    facts.today = friday;
    Record saved = scheduler::recordFromTask(scheduler::ApplyExceptions(daily, facts).task);
    QVERIFY(addRecord(*m_rig->ctx.connection(TableId::Schedule), &saved).ok());

    const QDateTime end(friday.addDays(5), QTime(0, 0));
    for (QDateTime woke(friday, QTime(12, 29)); woke < end;
         woke = woke.addSecs(qint64(35 + asleepMinutes) * 60)) {
        // A tick a minute while awake.
        for (int minute = 0; minute < 35; ++minute) {
            m_rig->clock.set(woke.addSecs(minute * 60));
            tick();
        }
    }
    QStringList copies;
    for (const QVariant &id : ids()) {
        const Record copy = task(id.toLongLong());
        if (copy.number(SCH::COMPLETED))
            copies << QLocale::c().toString(dates::toDate(copy.number(SCH::Date)), "ddd") + ' ' +
                          dates::toTime(copy.number(SCH::Time)).toString("hh:mm") +
                          (copy.number(SCH::SkipNextTime) ? " passed over" : "");
    }
    // Only completed rows are listed, in key order, each as weekday and time with " passed over"
    // for copies whose occurrence was not performed.
    QCOMPARE(copies, performed);
}

QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
