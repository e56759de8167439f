/*
 * Checks that a due occurrence writes all of its changes or none of them, and that it is performed
 * only after that write has succeeded. Each test opens a DispatchRig whose clock stands one second
 * after the default task's 09:00 start, adds a task through addTask, and reads the results through
 * fresh RecordContexts in stored and count. Those helpers therefore report what reached the file,
 * not what the rig holds in memory. The tests interfere in three ways: killing a separate dispatch
 * process after its first write, holding the write lock from a sqlite3 shell, and rewriting the
 * task from the message callback while the scheduler's question is up.
 */
#include "DispatchRig.h"
#include "Moments.h"
#include "Rows.h"
#include "store/OpenTable.h"
#include "store/RecordIo.h"
#include "store/tables/Link.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace store;

namespace {

// Runs the due check once in a process of its own; killed after that many writes when given.
QProcess::ExitStatus dispatchOnce(const QString &folder, int killAfterWrites = 0)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // The folder is always the first argument; the write count follows only when it is non-zero,
    // so the default of 0 lets the child run to its end.
    QStringList args{folder};
    if (killAfterWrites)
        args << QString::number(killAfterWrites);
    child.start(DISPATCH_ONCE, args);
    // A dispatch that hangs past 30 s is killed, so the test does not hang with it.
    if (!child.waitForFinished(30000))
        child.kill();
    return child.exitStatus();
}

} // namespace

// What a performed occurrence writes reaches the file whole or not at all, and only a written
// occurrence is performed.
class TestOccurrenceWrites final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void killBetweenTheTaskAndItsCopyLeavesNeither_data();
    void killBetweenTheTaskAndItsCopyLeavesNeither();
    void heldWriteLockPerformsNothingTwice();
    void taskChangedWhileAskingIsNotPerformed();

private:
    std::unique_ptr<DispatchRig> m_rig;

    void addTask(const FieldValues &values);
    Record stored(qint64 id);
    int count(TableId id, int key, int field, const QVariant &value);
    int historyCopies() { return count(TableId::Schedule, SCH::KEYID, SCH::COMPLETED, 1); }
    bool tick() { return m_rig->tick(); }
};

void TestOccurrenceWrites::init()
{
    // This is one second after 09:00 on the default task's day, so a task added with the defaults
    // is due at the first tick.
    m_rig = std::make_unique<DispatchRig>(QDateTime(QDate(2026, 12, 11), QTime(9, 0, 1)));
    QVERIFY(m_rig->openTables());
}

void TestOccurrenceWrites::cleanup()
{
    m_rig.reset();
}

void TestOccurrenceWrites::addTask(const FieldValues &values)
{
    FieldValues all{{SCH::ID, 1},
                    {SCH::Description, "Backup"},
                    {SCH::TaskType, "Run Program"},
                    {SCH::Command, "N/A"},
                    {SCH::ScheduleType, "Custom"},
                    {SCH::Every, 1},
                    {SCH::EveryType, "day(s)"},
                    {SCH::Date, day(2026, 12, 11)},
                    {SCH::Time, at(9, 0)}};
    // The given values are appended after the defaults, and the tests pass fields the defaults
    // already hold, such as ScheduleType and Date. They expect the given value to be the one
    // stored.
    all.insert(all.end(), values.begin(), values.end());
    QVERIFY(addRow(m_rig->ctx, TableId::Schedule, all).ok());
}

Record TestOccurrenceWrites::stored(qint64 id)
{
    RecordContext reader(m_rig->data.store());
    // When the table will not open or the id has no row, a blank Schedule record comes back, so
    // every field of a missing task reads as blank.
    if (!OpenTable(reader, TableId::Schedule) ||
        !loadRow(reader, TableId::Schedule, SCH::KEYID, SCH::ID, id))
        return Record(SCH::table());
    return reader.record(TableId::Schedule);
}

int TestOccurrenceWrites::count(TableId id, int key, int field, const QVariant &value)
{
    RecordContext reader(m_rig->data.store());
    // The count is -1 when the table cannot be opened, so an expected count of 0 cannot pass by
    // accident.
    if (!OpenTable(reader, id))
        return -1;
    int n = 0;
    // The whole column is read in the order of the given key, and every value equal to the one
    // asked for is counted.
    for (const QVariant &v : columnInKeyOrder(reader, id, key, field))
        n += v == value ? 1 : 0;
    return n;
}

void TestOccurrenceWrites::killBetweenTheTaskAndItsCopyLeavesNeither_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::newRow("a one-time task, deleted with its script and links") << "Once";
    QTest::newRow("a daily task, moved on") << "Custom";
}

void TestOccurrenceWrites::killBetweenTheTaskAndItsCopyLeavesNeither()
{
    QFETCH(QString, schedule);
    // The task is due a minute before the wall-clock time, so a dispatch process started now finds
    // it due whatever clock the rig holds.
    const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
    addTask({{SCH::ScheduleType, schedule},
             {SCH::Date, dates::dayNumber(due.date())},
             {SCH::Time, dates::timeValue(due.time())}});
    for (int line : {1, 2})
        QVERIFY(addRow(m_rig->ctx, TableId::Scripting,
                       {{SCR::ID, 1}, {SCR::Sequence, line}, {SCR::ACTION, "Wait"}})
                    .ok());
    QVERIFY(addRow(m_rig->ctx, TableId::Link, {{L::ID, 1}, {L::ClientID, 7}}).ok());
    // This snapshot is compared field by field after the kill, to show the task row took none of
    // the half-finished changes.
    const Record before = stored(1);

    // Killed after the task's own write, before its history copy is added.
    QCOMPARE(dispatchOnce(m_rig->data.path(""), 1), QProcess::CrashExit);
    // Neither the moved date nor the deletion of a one-time task reached the file. The row equals
    // its snapshot, and the two script lines and the one link are all still there.
    QVERIFY(stored(1).sameValues(before));
    QCOMPARE(count(TableId::Scripting, SCR::KeyID, SCR::ID, 1), 2);
    QCOMPARE(count(TableId::Link, L::KEYSCHEDULE, L::ID, 1), 1);
    QCOMPARE(historyCopies(), 0);

    // The next start performs it, once.
    QCOMPARE(dispatchOnce(m_rig->data.path("")), QProcess::NormalExit);
    QCOMPARE(historyCopies(), 1);
    const bool once = schedule == "Once";
    // A one-time task is gone: its number now belongs to its history copy.
    QCOMPARE(stored(1).number(SCH::COMPLETED), once ? 1 : 0);
    // A daily task that repeats every 1 day moves on by exactly one day number.
    if (!once)
        QCOMPARE(stored(1).number(SCH::Date), before.number(SCH::Date) + 1);
    // A one-time task's two script lines are deleted along with it, while a repeating task keeps
    // both.
    QCOMPARE(count(TableId::Scripting, SCR::KeyID, SCR::ID, 1), once ? 0 : 2);
    // A third run must not copy the same occurrence again, so the history count stays at 1.
    dispatchOnce(m_rig->data.path(""));
    QCOMPARE(historyCopies(), 1);
}

void TestOccurrenceWrites::heldWriteLockPerformsNothingTwice()
{
    addTask({});
    // Another program holds the write lock longer than the scheduler waits for it.
    QProcess other;
    other.start("sqlite3", {m_rig->data.databasePath()});
    QVERIFY(other.waitForStarted());
    // BEGIN IMMEDIATE takes the database's write lock at once. The echoed 'locked' tells the test
    // that the lock is held before the scheduler ticks.
    other.write("BEGIN IMMEDIATE;\nSELECT 'locked';\n");
    QByteArray said;
    // Output can arrive in pieces, so it is gathered across retries until the marker appears.
    QTRY_VERIFY((said += other.readAllStandardOutput()).contains("locked"));

    // Both ticks report that nothing was performed and nothing is queued, because an occurrence
    // that could not be written is not run.
    QVERIFY(!tick());
    QVERIFY(!tick());
    QVERIFY(m_rig->queue.queued.isEmpty());
    QVERIFY2(m_rig->data.messages().shown().empty(), "a held lock shows no box");
    // Told once while the lock lasts, not at every tick.
    QCOMPARE(m_rig->logged().count("Task Not Written"), 1);

    // Committing releases the lock, and .quit lets the shell exit so that waitForFinished returns.
    other.write("COMMIT;\n.quit\n");
    QVERIFY(other.waitForFinished());
    // With the lock gone, the same occurrence is performed at the next tick. The tick after that
    // finds nothing due, because the task has moved to 12 December.
    QVERIFY(tick());
    QVERIFY(!tick());
    QCOMPARE(m_rig->queue.queued, QList<qint64>{1});
    QCOMPARE(historyCopies(), 1);
    QCOMPARE(stored(1).number(SCH::Date), day(2026, 12, 12));
}

void TestOccurrenceWrites::taskChangedWhileAskingIsNotPerformed()
{
    // UserSkip reads as confirmFirst, so the scheduler asks before it performs the task.
    addTask({{SCH::UserSkip, 1}});
    // While the user reads the question, another station moves the task to tomorrow.
    m_rig->data.messages().onMessage([this](const StandardMessage &) {
        RecordContext station(m_rig->data.store());
        if (!OpenTable(station, TableId::Schedule) ||
            !loadRow(station, TableId::Schedule, SCH::KEYID, SCH::ID, 1))
            return;
        Record &t = station.record(TableId::Schedule);
        t.setNumber(SCH::Date, day(2026, 12, 12));
        putRecord(*station.connection(TableId::Schedule), &t);
    });
    // The user's answer is Yes, so only the changed record can stop the run.
    m_rig->data.messages().answerNext(Button::Yes);
    // Even with Yes, the tick performs nothing, because the stored task no longer matches the one
    // the question was about.
    QVERIFY(!tick());
    QCOMPARE(m_rig->data.messages().shown().size(), 1u);
    QVERIFY(m_rig->queue.queued.isEmpty());
    QCOMPARE(historyCopies(), 0);
    // The rig's clock is still on the 11th and the task now falls on the 12th, so a second tick
    // has nothing to do.
    QVERIFY(!tick());
    // The other station's date survives, and no run date was written over it.
    QCOMPARE(stored(1).number(SCH::Date), day(2026, 12, 12));
    QCOMPARE(stored(1).number(SCH::LastRunDate), 0);
}

QTEST_MAIN(TestOccurrenceWrites)
#include "tst_occurrencewrites.moc"
