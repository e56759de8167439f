/*
 * Runs the built tl97 program as a child process on data folders inside a temporary directory,
 * both alone and with a long-running tl97 serving the same folder on the session D-Bus. tl97()
 * runs one command and collects its exit code, stdout and stderr. RunningProgram starts the
 * minimized program and waits until its bus name is registered. contents() reads the Schedule and
 * Categories rows straight from the store, so a folder can be compared before and after.
 * initTestCase needs a session bus and sets TZ, which every child started later inherits; one test
 * listens for TaskPerformed while the program runs on a fake clock.
 */
#include "FakeClock.h"
#include "Rows.h"
#include "ScriptedPresenter.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/tables/Categories.h"
#include "store/tables/Schedule.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace store;

namespace {

struct Run {
    // Stays -1 when the process did not exit normally, for example when it was killed after the
    // timeout, so it is never mistaken for a real exit code.
    int code = -1;
    QString out;
    QString err;
};

// The real program's command, on a data folder of its own.
Run tl97(const QString &folder, const QStringList &args,
         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TL97_BINARY, QStringList{"--data-dir", folder} + args);
    // After 30 seconds without finishing, the process is killed; its exit status is then not
    // NormalExit, so Run.code is -1.
    if (!p.waitForFinished(30000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Everything the commands may change, as text: tasks and categories.
QStringList contents(const QString &folder)
{
    // A Store takes a message presenter, and a ScriptedPresenter fills that role here.
    ScriptedPresenter messages;
    Store st(folder, messages);
    RecordContext ctx(st);
    QStringList rows;
    // Each tuple names a table, its field list and the key it is read through. Tasks come first,
    // then categories.
    for (const auto &[id, table, key] :
         {std::tuple{TableId::Schedule, &SCH::table(), int(SCH::KEYID)},
          std::tuple{TableId::Categories, &CAT::table(), int(CAT::KEYCATEGORY)}}) {
        std::vector<Record> records;
        // A table that does not open adds no rows instead of failing.
        if (OpenTable(ctx, id))
            KeyRead(*table, key).read(*ctx.connection(id), &records);
        for (const Record &r : records) {
            QStringList values;
            // A row becomes all of its field values joined by '|', so a change to any field shows
            // in a comparison.
            for (size_t f = 0; f < table->fields.size(); ++f)
                values << r.value(int(f)).toString();
            rows << values.join('|');
        }
    }
    return rows;
}

// tl97 itself running for a data folder, as the user started it.
class RunningProgram {
public:
    RunningProgram(const QString &folder,
                   const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
        : m_folder(folder)
    {
        // Asks a separate one-shot tl97 for the bus name before starting the program. Start does
        // not wait for the program to come up; onTheBus does the waiting.
        m_name = tl97(folder, {"bus-name"}).out.trimmed();
        m_program.setProcessEnvironment(env);
        m_program.start(TL97_BINARY, {"--data-dir", folder, "--minimized"});
    }
    ~RunningProgram()
    {
        // Asks the program to end, and kills it if it has not finished within 10 seconds.
        m_program.terminate();
        if (!m_program.waitForFinished(10000))
            m_program.kill();
    }
    // Whether it came up on the bus.
    bool onTheBus()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        // Polls up to 300 times at 50 ms, about 15 seconds. qWait keeps the event loop running
        // between polls.
        for (int i = 0; i < 300 && !bus->isServiceRegistered(m_name); ++i)
            QTest::qWait(50);
        return bus->isServiceRegistered(m_name);
    }
    const QString &name() const { return m_name; }

private:
    QString m_folder;
    QString m_name;
    QProcess m_program;
};

// code is 1 for input that parses but is refused, and 2 for usage errors such as an unknown
// option, a missing argument or text that is not a duration or number.
struct BadInput {
    const char *name;
    QStringList args;
    int code;
    const char *says; // the first line of the error output
};

// Every entry is run against a folder that already holds one task. The description entry counts
// characters as code points: 40 letters and spaces plus 2 emoji plus the space before them make
// 43, with "ü" counting as one. The skipped 02:30 follows from the TZ set in initTestCase.
const BadInput BadInputs[] = {
    {"a date that does not exist",
     {"add", "X", "--at", "2027-02-30 09:00"},
     1,
     "tl97: there is no date 2027-02-30"},
    {"a time that does not exist",
     {"add", "X", "--at", "2027-01-01 24:30"},
     1,
     "tl97: there is no time 24:30"},
    {"a date written otherwise",
     {"add", "X", "--at", "01/02/2027 09:00"},
     1,
     "tl97: write dates as YYYY-MM-DD, not \"01/02/2027\""},
    {"a time the clocks skip",
     {"add", "X", "--at", "2027-03-28 02:30"},
     1,
     "tl97: 2027-03-28 02:30 does not exist: the clocks go forward then"},
    {"a moment that has passed",
     {"add", "X", "--at", "2020-01-01 09:00"},
     1,
     "tl97: 2020-01-01 09:00 has passed"},
    {"a category that does not exist",
     {"add", "X", "--in", "5m", "--category", "Nope"},
     1,
     "tl97: there is no category \"Nope\" (ask for it to be created)"},
    {"a program task without a command",
     {"add", "X", "--in", "5m", "--run", ""},
     1,
     "tl97: a program task needs a command to run"},
    {"an unknown unit",
     {"add", "X", "--in", "5m", "--every", "2", "fortnights"},
     1,
     "tl97: unknown unit \"fortnights\": minutes, hours, days, weeks, months or years"},
    {"an unknown day",
     {"add", "X", "--in", "5m", "--on", "mon,funday"},
     1,
     "tl97: unknown day \"funday\""},
    {"days with a repetition",
     {"add", "X", "--in", "5m", "--on", "mon", "--every", "day"},
     1,
     "tl97: a repetition every so many units takes no days of the week"},
    {"a description longer than it holds",
     {"add", "Ein Zahnarzttermin für die ganze Familie 🦷🦷", "--in", "5m"},
     1,
     "tl97: the description has 43 characters; it holds at most 40"},
    {"a task number that does not exist", {"delete", "99"}, 1, "tl97: there is no task 99"},
    {"turning on a task that does not exist", {"enable", "99"}, 1, "tl97: there is no task 99"},
    {"an unknown option",
     {"add", "X", "--in", "5m", "--soon"},
     2,
     "tl97: add has no option --soon"},
    {"no moment", {"add", "X"}, 2, "tl97: add needs one of --at and --in"},
    {"two moments",
     {"add", "X", "--in", "5m", "--at", "2030-01-01 09:00"},
     2,
     "tl97: add needs one of --at and --in"},
    {"no description", {"add", "--in", "5m"}, 2, "tl97: add needs a description"},
    {"a duration that is none",
     {"add", "X", "--in", "soon"},
     2,
     "tl97: --in takes a duration such as 20m, 2h or 1d, not \"soon\""},
    {"a task number that is no number",
     {"run", "first"},
     2,
     "tl97: a task number is a whole number, not \"first\""},
    {"a list option of another command", {"list", "--alarm"}, 2, "tl97: list takes no --alarm"},
};

// Remembers the tasks the running program says it performed.
class PerformedListener final : public QObject {
    Q_OBJECT

public:
    // The descriptions, in the order the signals arrived.
    QStringList performed;

public slots:
    // The task number is not used, only its description.
    void taskPerformed(qlonglong, const QString &description) { performed << description; }
};

} // namespace

// The commands against a real data folder, with tl97 running for it (over the session bus)
// and without.
class TestCommandLine final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachCommand_data();
    void eachCommand();
    void badInputsChangeNothing_data();
    void badInputsChangeNothing();
    void showStartsTheProgramWhenNoneRuns();
    void racingRequestsTakeTurns();
    void busCallIsPerformedAtItsTime();

private:
    QTemporaryDir m_dir;
    QString folder(const QString &name) const { return m_dir.filePath(name); }
};

void TestCommandLine::initTestCase()
{
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // qputenv changes this process's environment, and QProcessEnvironment::systemEnvironment() is
    // read at each call, so every child started after this runs in that zone.
    qputenv("TZ", "Europe/Berlin");
}

void TestCommandLine::eachCommand_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("tl97 not running") << false;
    QTest::newRow("tl97 running") << true;
}

// The same commands run with and without a running program, and the outputs must match either way.
void TestCommandLine::eachCommand()
{
    QFETCH(bool, running);
    // Each row uses its own folder, so task numbers start at 1 in both.
    const QString data = folder(running ? "running" : "alone");
    std::optional<RunningProgram> program;
    if (running) {
        program.emplace(data);
        QVERIFY(program->onTheBus());
    }
    Run r =
        tl97(data, {"add", "Dentist", "--at", "2030-01-05 09:00", "--message", "Bring the card"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QString("1\n"));
    // --create lets the command make the missing "Work" category; without it the command is
    // refused, as in BadInputs.
    r = tl97(data, {"add", "Backup", "--at", "2030-01-02 22:00", "--every", "2", "weeks", "--run",
                    "true", "--category", "Work", "--create", "--warn", "15m"});
    QCOMPARE(r.out, QString("2\n"));
    // Monday 7 January 2030 is the first day the schedule makes.
    r = tl97(data, {"add", "Stand-up", "--at", "2030-01-05 09:30", "--on", "mon,wed", "--alarm"});
    QCOMPARE(r.out, QString("3\n"));

    r = tl97(data, {"list", "--json"});
    QCOMPARE(r.code, 0);
    // Tasks are listed by next time, not by number. Backup on the 2nd comes first, then Dentist on
    // the 5th, then Stand-up.
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[0].toObject()["description"].toString(), QString("Backup"));
    QCOMPARE(list[0].toObject()["kind"].toString(), QString("program"));
    QCOMPARE(list[0].toObject()["schedule"].toString(), QString("every 2 weeks"));
    QCOMPARE(list[0].toObject()["category"].toString(), QString("Work"));
    QCOMPARE(list[1].toObject()["next"].toString(), QString("2030-01-05 09:00"));
    QCOMPARE(list[2].toObject()["next"].toString(), QString("2030-01-07 09:30"));
    QCOMPARE(list[2].toObject()["schedule"].toString(), QString("on Mon,Wed"));

    // "work" still finds the "Work" category, so category matching ignores case.
    r = tl97(data, {"list", "--category", "work"});
    QCOMPARE(r.out.count('\n'), 1);
    QVERIFY2(r.out.contains("Backup [Work]"), qPrintable(r.out));
    r = tl97(data, {"list", "--date", "2030-01-07"});
    QVERIFY2(r.out.contains("Stand-up") && r.out.count('\n') == 1, qPrintable(r.out));
    r = tl97(data, {"next"});
    QVERIFY2(r.out.contains("2030-01-02 22:00") && r.out.contains("Backup"), qPrintable(r.out));

    // With Backup turned off, next falls to Dentist, and list marks Backup "(off)".
    QCOMPARE(tl97(data, {"disable", "2"}).code, 0);
    QVERIFY(tl97(data, {"next", "--json"}).out.contains("\"Dentist\""));
    QVERIFY(tl97(data, {"list"}).out.contains("Backup [Work] (off)"));
    QCOMPARE(tl97(data, {"enable", "2"}).code, 0);
    // After task 1 is deleted, two tasks remain, one line each.
    QCOMPARE(tl97(data, {"delete", "1"}).code, 0);
    QCOMPARE(tl97(data, {"list"}).out.count('\n'), 2);

    // run needs a program running for the folder. Without one it exits 1 with the message below.
    r = tl97(data, {"run", "3"});
    if (running) {
        QCOMPARE(r.code, 0);
        QCOMPARE(tl97(data, {"show"}).code, 0);
    } else {
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QString("tl97: tl97 is not running for this data folder: start it to "
                                "run a task now\n"));
    }
    // Stops the running program before contents() opens the folder's store itself.
    program.reset();
    // Whoever wrote them, the tasks are in the data folder.
    const QStringList rows = contents(data);
    QCOMPARE(rows.size(), 2 + 1); // two tasks and the category
}

void TestCommandLine::badInputsChangeNothing_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("tl97 not running") << false;
    QTest::newRow("tl97 running") << true;
}

void TestCommandLine::badInputsChangeNothing()
{
    QFETCH(bool, running);
    const QString data = folder(running ? "bad-running" : "bad-alone");
    // The task is added before the program starts, so the folder is never empty when the bad
    // inputs run.
    QCOMPARE(tl97(data, {"add", "Kept", "--at", "2030-01-05 09:00"}).code, 0);
    std::optional<RunningProgram> program;
    if (running) {
        program.emplace(data);
        QVERIFY(program->onTheBus());
    }
    const QStringList before = contents(data);
    for (const BadInput &bad : BadInputs) {
        const Run r = tl97(data, bad.args);
        QVERIFY2(r.code == bad.code, bad.name);
        // Only the first line of stderr is compared; on failure the entry's name and the full
        // stderr are printed.
        QVERIFY2(r.err.section('\n', 0, 0) == QLatin1String(bad.says),
                 qPrintable(QString("%1: %2").arg(bad.name, r.err)));
        QVERIFY2(r.out.isEmpty(), bad.name);
    }
    // No bad input may have added, changed or removed a task or a category.
    QCOMPARE(contents(data), before);
}

void TestCommandLine::showStartsTheProgramWhenNoneRuns()
{
    const QString data = folder("show");
    const QString name = tl97(data, {"bus-name"}).out.trimmed();
    // It starts the program on its own and gives the terminal back.
    QCOMPARE(tl97(data, {"show"}).code, 0);
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // show returns right away, so the bus name is polled for up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(name), 15000);
    const uint pid = bus->servicePid(name);
    // A second show finds it running and only brings it up; the program answers it.
    QCOMPARE(tl97(data, {"show"}).code, 0);
    QCOMPARE(tl97(data, {"add", "Later", "--in", "1h"}).out, QString("1\n"));
    // The same process id after a second show and an add means neither started another program.
    QCOMPARE(bus->servicePid(name).value(), pid);
    // The program was started by show rather than by RunningProgram, so it is ended here directly
    // with SIGTERM.
    QVERIFY(::kill(pid_t(pid), SIGTERM) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(name), 10000);
}

void TestCommandLine::racingRequestsTakeTurns()
{
    const QString data = folder("race");
    QCOMPARE(tl97(data, {"add", "Once", "--at", "2030-01-05 09:00"}).code, 0);
    // Two deletes of the same task at once: one deletes it, the other finds it gone.
    QProcess first;
    QProcess second;
    for (QProcess *p : {&first, &second})
        p->start(TL97_BINARY, {"--data-dir", data, "delete", "1"});
    for (QProcess *p : {&first, &second})
        QVERIFY(p->waitForFinished(30000));
    // Exactly one delete exits 0 and the other exits 1.
    QCOMPARE(QList<int>({first.exitCode(), second.exitCode()}).count(0), 1);
    QCOMPARE(QList<int>({first.exitCode(), second.exitCode()}).count(1), 1);
    // Adds at once each take a number of their own.
    std::vector<std::unique_ptr<QProcess>> adds;
    for (int i = 0; i < 4; ++i) {
        adds.push_back(std::make_unique<QProcess>());
        adds.back()->start(TL97_BINARY, {"--data-dir", data, "add", QString("Task %1").arg(i),
                                         "--at", "2030-01-05 09:00"});
    }
    QStringList numbers;
    for (const auto &p : adds) {
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitCode(), 0);
        numbers << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    }
    // With duplicates removed, four numbers must remain, one per add.
    numbers.removeDuplicates();
    QCOMPARE(numbers.size(), 4);
}

void TestCommandLine::busCallIsPerformedAtItsTime()
{
    const QString data = folder("performed");
    // The program's clock starts at 09:58 on 11 December 2026 and runs ten times as fast.
    RunningProgram program(
        data, onFakeClock(QProcessEnvironment::systemEnvironment(), "@2026-12-11 09:58:00 x10"));
    QVERIFY(program.onTheBus());
    QDBusConnection bus = QDBusConnection::sessionBus();
    PerformedListener listener;
    // Connected before the task is added, so the signal cannot be missed.
    QVERIFY(bus.connect(program.name(), "/Tasks", "org.tallimer97.Tallimer97.Tasks",
                        "TaskPerformed", &listener, SLOT(taskPerformed(qlonglong, QString))));
    QProcess gdbus;
    // AddTask takes its arguments by position, passed here as gdbus would read them from a shell.
    gdbus.start("gdbus", {"call",
                          "--session",
                          "--dest",
                          program.name(),
                          "--object-path",
                          "/Tasks",
                          "--method",
                          "org.tallimer97.Tallimer97.Tasks.AddTask",
                          "--",
                          "Tea",
                          "",
                          "N/A",
                          "",
                          "false",
                          "2026-12-11 10:00",
                          "0",
                          "",
                          "[]",
                          "false",
                          "-1"});
    QVERIFY(gdbus.waitForFinished(10000));
    // gdbus prints the return value as a tuple. The single int64 is the new task's number, 1.
    QCOMPARE(QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed(), QString("(int64 1,)"));
    QVERIFY(tl97(data, {"list"}).out.contains("2026-12-11 10:00  program  once"));
    // Two minutes of the program's clock: twelve seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!listener.performed.isEmpty(), 30000);
    QCOMPARE(listener.performed, QStringList{"Tea"});
    // Performed once: its history copy stays, the task itself is gone.
    QTRY_COMPARE_WITH_TIMEOUT(tl97(data, {"list"}).out, QString(), 10000);
}

// No GUI is needed. The core application still gives qWait, QTRY and D-Bus an event loop.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
