/*
 * Runs the built program as a separate process against a fresh temporary data folder and checks
 * what a user would see: where its frame opens, how it exits on signals, which folders it refuses,
 * the modes of its files, and what its scheduler and scripts do. Each test starts the binary with
 * --data-dir, waits on outside evidence such as the event log, window titles found with X tools,
 * or rows read back through the store classes, and then stops it with a signal. DueTasks fills the
 * Schedule and Scripting tables before the start, and reads the completed copies back afterwards.
 */
#include "Desktop.h"
#include "LoggingDataFolder.h"
#include "Rows.h"
#include "ScriptedPresenter.h"
#include "platform/KeyInjector.h"
#include "platform/WindowSystem.h"
#include "script/WindowFinder.h"
#include "store/Config.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "store/tables/WindowLookup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real tl97 started in a data folder of its own, as a user starts it.
class TestProgram final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order declared, and each _data slot supplies the
    // rows for the slot of the same name.
    void frameOpensInsideTheScreen_data();
    void frameOpensInsideTheScreen();
    void startsAndEndsThroughTheExitPath_data();
    void startsAndEndsThroughTheExitPath();
    void refusesAFolderItCannotUse_data();
    void refusesAFolderItCannotUse();
    void newFolderIsPrivateAnExistingOneKeepsItsMode_data();
    void newFolderIsPrivateAnExistingOneKeepsItsMode();
    void haltLeavesNoJournalBehind();
    void performsDueTasksOnePerTick();
    void inactiveSchedulerWaitsUntilMadeActiveInSetup();
    void recordsWindowTitlesWhenAsked();
    void missedTaskQuestionAnsweredNo();
    void scriptTypesIntoTheProgramItStarted();

private:
    // Returns an empty array while the file is missing or unreadable, so contains() checks on it
    // fail and the QTRY macros retry until the file appears.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Answers each box with these titles by Enter until the program has ended.
    static void answerUntilEnded(const Desktop &desktop, QProcess &program,
                                 const QStringList &titles)
    {
        // Ends once the program has exited or 30 seconds have passed. Each pass presses Enter on
        // every visible box matching a title, then gives the program up to 200 ms to finish.
        QElapsedTimer waited;
        waited.start();
        while (program.state() != QProcess::NotRunning && waited.elapsed() < 30000) {
            for (const QString &title : titles) {
                const QByteArray box =
                    desktop.xdotool({"search", "--onlyvisible", "--name", title});
                if (!box.isEmpty()) {
                    // The search may return several ids, one per line, and only the first is
                    // answered in this pass.
                    desktop.activate(QString::fromLatin1(box.split('\n').first()));
                    desktop.keys({"Return"});
                }
            }
            program.waitForFinished(200);
        }
    }
    // The names in a folder with their modes, to show that a refused folder was left alone.
    static QStringList contents(const QString &path)
    {
        // The first entry is the folder's permission bits in hex, so a change of mode shows up in
        // the comparison as well as any added name. For a path that does not exist or is a file,
        // the list holds only that first entry.
        QStringList found{QString::number(QFileInfo(path).permissions(), 16)};
        for (const QFileInfo &f : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            found << f.fileName();
        return found;
    }
};

void TestProgram::frameOpensInsideTheScreen_data()
{
    QTest::addColumn<QByteArray>("saved");
    // Each row is written into the position file as the saved geometry, with values off the
    // screen, negative or too large.
    QTest::newRow("far off the screen, a height that is none")
        << QByteArray("XPosit=-5000\nYPosit=100000\nWidth=100000\nHeight=-20\n");
    QTest::newRow("beyond the bottom right") << QByteArray("XPosit=3000\nYPosit=2500\n");
    QTest::newRow("larger than the screen")
        << QByteArray("XPosit=10\nYPosit=10\nWidth=3000\nHeight=2500\n");
}

void TestProgram::frameOpensInsideTheScreen()
{
    QFETCH(QByteArray, saved);
    // A laptop's screen with a panel along its bottom edge.
    const PrivateDisplay display(true, "1280x800x24", true);
    QTemporaryDir dir;
    const QString data = loggingDataFolder(dir);
    QVERIFY(!data.isEmpty());
    // Written before the program starts, so the saved geometry is already in the data folder when
    // the program starts up.
    QFile positions(data + "/POSITION.INI");
    QVERIFY(positions.open(QIODevice::WriteOnly));
    positions.write("[Main]\nMaximize=No\n" + saved);
    positions.close();
    QProcess program;
    QProcessEnvironment env = display.environment();
    // Points the per-user configuration into the temporary folder, and the "disabled:" bus address
    // keeps the program off any session bus.
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    program.setProcessEnvironment(env);
    program.start(TL97_BINARY, {"--data-dir", data});
    QVERIFY(program.waitForStarted());

    // Runs an X tool on the private display and returns its standard output, waiting at most ten
    // seconds.
    const auto x11 = [&display](const QString &tool, const QStringList &args) {
        QProcess p;
        p.setProcessEnvironment(display.environment());
        p.start(tool, args);
        p.waitForFinished(10000);
        return QString::fromLatin1(p.readAllStandardOutput());
    };
    // Reads only the numbers after the '=' so the property name is skipped; with no '=' the whole
    // text is scanned. For example, "= 0, 0, 1280, 776" gives {0, 0, 1280, 776}.
    const auto numbers = [](const QString &text) {
        QList<int> found;
        static const QRegularExpression number("-?\\d+");
        for (auto it = number.globalMatch(text.mid(text.indexOf('='))); it.hasNext();)
            found << it.next().captured().toInt();
        return found;
    };
    // The frame's whole rectangle, its title bar and borders with it, and the area windows may
    // use (the screen without the panel).
    const auto frame = [&]() -> QRect {
        // An empty id means the frame is not mapped yet, and the empty rectangle returned makes
        // the containment check retry.
        const QString id = x11("xdotool", {"search", "--onlyvisible", "--name", "^Tallimer 97"})
                               .split('\n')
                               .first();
        if (id.isEmpty())
            return {};
        const QString info = x11("xwininfo", {"-id", id});
        const auto field = [&info](const QString &name) {
            const QRegularExpression line(name + ":\\s*(-?\\d+)");
            return line.match(info).captured(1).toInt();
        };
        // _NET_FRAME_EXTENTS lists left, right, top, bottom. A client area at 100,50 of 800x600
        // with extents 2,2,24,2 gives a frame of 98,26 and 804x626.
        const QList<int> extents = numbers(x11("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
        // Until the window manager sets the property, the tool prints no four numbers, so the
        // lookup reports no frame and is tried again.
        if (extents.size() != 4)
            return {};
        return QRect(field("Absolute upper-left X") - extents[0],
                     field("Absolute upper-left Y") - extents[2],
                     field("Width") + extents[0] + extents[1],
                     field("Height") + extents[2] + extents[3]);
    };
    QList<int> workArea;
    // Polls up to 20 s until the window manager publishes a work area whose height is the screen's
    // 800 less the panel. value(3) is 0 while fewer than four numbers are printed, so the check
    // keeps retrying.
    QTRY_VERIFY_WITH_TIMEOUT(
        (workArea = numbers(x11("xprop", {"-root", "_NET_WORKAREA"}))).value(3) ==
            800 - PrivateDisplay::PanelHeight,
        20000);
    const QRect area(workArea[0], workArea[1], workArea[2], workArea[3]);
    // An empty rectangle from a failed lookup is not counted as contained, so the check keeps
    // retrying for up to 20 seconds. The message reports the last frame seen against the work
    // area.
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(frame()),
                              qPrintable(QString("frame %1,%2 %3x%4 in %5x%6")
                                             .arg(frame().x())
                                             .arg(frame().y())
                                             .arg(frame().width())
                                             .arg(frame().height())
                                             .arg(area.width())
                                             .arg(area.height())),
                              20000);
    // On Unix, QProcess::terminate sends SIGTERM.
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
}

void TestProgram::startsAndEndsThroughTheExitPath_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestProgram::startsAndEndsThroughTheExitPath()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString data = loggingDataFolder(dir);
    QVERIFY(!data.isEmpty());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    program.setProcessEnvironment(env);
    program.start(TL97_BINARY, {"--data-dir", data});
    QVERIFY(program.waitForStarted());
    // The log's "Started" line shows that start-up is complete, and only then are the version line
    // and the task database checked.
    QTRY_VERIFY_WITH_TIMEOUT(read(data + "/TL97Evnt.LOG").contains("Started"), 20000);
    QVERIFY(read(data + "/TL97Evnt.LOG").contains("Tallimer 97 1.5"));
    QVERIFY(QFile::exists(data + "/TL97.TPS"));

    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(read(data + "/TL97Evnt.LOG").contains("Exit Tallimer"));
    QVERIFY(read(data + "/POSITION.INI").contains("[Main]"));
}

void TestProgram::refusesAFolderItCannotUse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a place no folder can be made") << "proc"
                                                   << "its parent folder cannot be created";
    QTest::newRow("a file") << "file"
                            << "it is not a folder";
    QTest::newRow("a read-only folder") << "read-only"
                                        << "it is read-only";
}

void TestProgram::refusesAFolderItCannotUse()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString data = dir.filePath("data");
    if (kind == "proc") {
        // No folder can be made under /proc, so creating the parent fails.
        data = "/proc/not-a-place-for-data/data";
    } else if (kind == "file") {
        // Opening for writing creates an empty file at the path. It is closed when `file` leaves
        // this scope.
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(data));
        // Owner read and execute only, with no write.
        QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Taken before the start and compared after the exit, to show that the refused folder got no
    // new file and no change of mode.
    const QStringList before = contents(data);

    const Desktop desktop;
    QProcess program;
    program.setProcessEnvironment(desktop.display().environment());
    program.start(TL97_BINARY, {"--data-dir", data});
    // The error box must appear before answering starts; otherwise the program's exit code could
    // be read while it is still running.
    QVERIFY(!desktop.waitForWindow("^Data Folder Error$").isEmpty());
    answerUntilEnded(desktop, program, {"^Data Folder Error$"});
    QCOMPARE(program.exitCode(), 1);
    // Standard error must name the exact path and the reason from the data row.
    QVERIFY(program.readAllStandardError().contains("cannot use the data folder " + data.toUtf8() +
                                                    ": " + reason.toUtf8()));
    QCOMPARE(contents(data), before);
    // Gives the owner write back before the temporary directory is removed.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgram::newFolderIsPrivateAnExistingOneKeepsItsMode_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("a new folder") << false;
    QTest::newRow("an existing folder") << true;
}

void TestProgram::newFolderIsPrivateAnExistingOneKeepsItsMode()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    // Two levels deep, so in the new case the program must also create the parent.
    const QString data = dir.filePath("new/data");
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther;
    if (existing) {
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QFile::setPermissions(data, shared));
    }
    QProcess program;
    program.start(TL97_BINARY, {"--data-dir", data});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data + "/TL97.TPS"), 20000);
    // A started program has shown its frame, which it places on its way out.
    QTest::qWait(1000);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    // The owner's, group's and others' bits, without Qt's bits for the user running the test.
    const QFile::Permissions modeBits(0x7077);
    // modeBits keeps owner, group and other rwx. A shared folder must keep 0x7055, while a new one
    // must be 0x7000 (owner only) and the position file 0x6000 (owner read and write).
    QCOMPARE(QFileInfo(data).permissions() & modeBits,
             existing ? shared : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QFileInfo(data + "/POSITION.INI").permissions() & modeBits,
             QFile::ReadOwner | QFile::WriteOwner);
}

void TestProgram::haltLeavesNoJournalBehind()
{
    // The tag file is not a database: opening it ends the program, with the task file open.
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QVERIFY(QDir().mkpath(data));
    // Garbage contents in the tag file, written before the start.
    QFile tags(data + "/TagFile_.TPS");
    QVERIFY(tags.open(QIODevice::WriteOnly));
    tags.write("these are not the tags of any database");
    tags.close();
    // A staged file of a first start that was killed (no process has this number).
    QFile staged(data + "/TL97.TPS.new-999999999");
    QVERIFY(staged.open(QIODevice::WriteOnly));
    staged.close();

    const Desktop desktop;
    QProcess program;
    program.setProcessEnvironment(desktop.display().environment());
    program.start(TL97_BINARY, {"--data-dir", data});
    QVERIFY(!desktop.waitForWindow("^File Access Error$").isEmpty());
    // The access error box is answered first, then the Halt box that follows it, each by Enter.
    answerUntilEnded(desktop, program, {"^File Access Error$", "^Halt$"});
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitCode(), 1);
    // Only regular files are listed, and they are sorted so the comparison does not depend on
    // directory order. The staged file must be gone, and only the two table files may remain.
    QStringList left = QDir(data).entryList(QDir::Files);
    left.sort();
    QCOMPARE(left, (QStringList{"TL97.TPS", "TagFile_.TPS"}));
}

namespace {

// A data folder with logging on and tasks due a minute ago (or as given).
struct DueTasks {
    // Members are initialised in declaration order, so dir exists before loggingDataFolder(dir)
    // builds the data path from it.
    QTemporaryDir dir;
    ScriptedPresenter messages;
    QString data = loggingDataFolder(dir);

    // The due time is minutesAgo minutes before now; 11 gives 660 seconds back. Each call opens
    // its own Store and closes it on return, before the program is started.
    void add(qint64 id, const char *description, const FieldValues &more, int minutesAgo = 1)
    {
        store::Store st(data, messages);
        store::RecordContext ctx(st);
        QVERIFY(store::OpenTable(ctx, store::TableId::Schedule));
        const QDateTime due = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        FieldValues values{{store::SCH::ID, id},
                           {store::SCH::Description, description},
                           {store::SCH::TaskType, "Run Program"},
                           {store::SCH::Command, "N/A"},
                           {store::SCH::ScheduleType, "Custom"},
                           {store::SCH::Every, 1},
                           {store::SCH::EveryType, "day(s)"},
                           {store::SCH::Date, store::dates::dayNumber(due.date())},
                           {store::SCH::Time, store::dates::timeValue(due.time())}};
        // Per-test fields are appended after the defaults.
        values.insert(values.end(), more.begin(), more.end());
        QVERIFY(addRow(ctx, store::TableId::Schedule, values).ok());
    }

    // The descriptions of the history copies, in number order.
    QStringList history()
    {
        store::Store st(data, messages);
        store::RecordContext ctx(st);
        QStringList copies;
        if (!store::OpenTable(ctx, store::TableId::Schedule))
            return copies;
        std::vector<store::Record> rows;
        store::KeyRead(store::SCH::table(), store::SCH::KEYID)
            .where(store::SCH::COMPLETED, 1)
            .read(*ctx.connection(store::TableId::Schedule), &rows);
        for (const store::Record &r : rows)
            copies << r.text(store::SCH::Description);
        return copies;
    }

    void addScript(qint64 task, const std::vector<FieldValues> &lines)
    {
        store::Store st(data, messages);
        store::RecordContext ctx(st);
        QVERIFY(store::OpenTable(ctx, store::TableId::Scripting));
        qint64 sequence = 0;
        // `line` is a copy, so appending ID and Sequence leaves the caller's lines untouched.
        // Sequence numbers start at 1 in the given order.
        for (FieldValues line : lines) {
            line.push_back({store::SCR::ID, task});
            line.push_back({store::SCR::Sequence, ++sequence});
            QVERIFY(addRow(ctx, store::TableId::Scripting, line).ok());
        }
    }

    void start(QProcess &program)
    {
        program.start(TL97_BINARY, {"--data-dir", data});
        QVERIFY(program.waitForStarted());
    }
};

// Sends SIGTERM and allows 20 s for the exit.
void stop(QProcess &program)
{
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
}

} // namespace

void TestProgram::performsDueTasksOnePerTick()
{
    DueTasks tasks;
    tasks.add(1, "First", {{store::SCH::ScheduleType, "Once"}});
    tasks.add(2, "Second", {{store::SCH::ScheduleType, "Once"}});
    tasks.add(3, "Late", {{store::SCH::SkipIfMissed, 1}}, 11);
    tasks.add(4, "Skipper", {{store::SCH::SkipNextTime, 1}});
    QProcess program;
    tasks.start(program);
    // Polls for up to 30 s until all four copies exist, each poll opening the tables anew while
    // the program runs.
    QTRY_COMPARE_WITH_TIMEOUT(tasks.history().size(), 4, 30000);
    stop(program);
    // Key order: the late task is the earliest; the two due together come one per tick.
    QCOMPARE(tasks.history(), (QStringList{"(Skipped) Late", "First", "Second", "Skipper"}));
    const QByteArray logged = read(tasks.data + "/TL97Evnt.LOG");
    // Four copies are made but only two runs are logged, and the first run is logged after the
    // start line.
    QCOMPARE(logged.count("Run Program"), 2);
    QVERIFY(logged.indexOf("Run Program") > logged.indexOf("Started"));
}

void TestProgram::inactiveSchedulerWaitsUntilMadeActiveInSetup()
{
    DueTasks tasks;
    tasks.add(1, "Waiting", {});
    tasks.add(2, "Waiting too", {});
    {
        store::Store st(tasks.data, tasks.messages);
        store::RecordContext ctx(st);
        QVERIFY(store::OpenTable(ctx, store::TableId::Configuration));
        store::PutConfig(ctx, "StartUpActive", "1");
    }
    const Desktop desktop;
    QProcess program;
    program.setProcessEnvironment(desktop.display().environment());
    tasks.start(program);
    // However long a loaded machine takes to start it, the program says when it is up; its
    // first inactive tick then names the frame so. Whether the window manager shows it yet is
    // not what is tested here (seen in full runs: named, but not mapped): activating it below
    // brings it up.
    QTRY_VERIFY_WITH_TIMEOUT(read(tasks.data + "/TL97Evnt.LOG").contains("Started"), 90000);
    const QString frame = desktop.waitForWindow("^Tallimer 97 \\(Inactive\\)$", 20000, false);
    QVERIFY(!frame.isEmpty());
    // Lets several ticks pass, then checks that no task ran or was logged.
    QTest::qWait(4000); // inactive ticks
    QVERIFY(tasks.history().isEmpty());
    QVERIFY(!read(tasks.data + "/TL97Evnt.LOG").contains("Run Program"));

    // The user ticks "Scheduler active" in File > Setup and presses OK.
    desktop.activate(frame);
    desktop.keys({"alt+f", "s"});
    const QString setup = desktop.waitForWindow("^Tallimer Setup");
    QVERIFY(!setup.isEmpty());
    desktop.activate(setup);
    desktop.click(setup, 18, -51);
    desktop.keys({"alt+o"});
    // The setup dialog must close before tasks are expected; both due tasks should then run, in
    // key order.
    QVERIFY(desktop.waitUntilGone("^Tallimer Setup"));
    QTRY_COMPARE_WITH_TIMEOUT(tasks.history(), (QStringList{"Waiting", "Waiting too"}), 20000);
    stop(program);
    QCOMPARE(read(tasks.data + "/TL97Evnt.LOG").count("Run Program"), 2);
}

void TestProgram::recordsWindowTitlesWhenAsked()
{
    DueTasks tasks;
    QDir().mkpath(tasks.dir.filePath("config/tallimer97"));
    QFile profile(tasks.dir.filePath("config/tallimer97/win.ini"));
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.write("[Tallimer]\nMonitor Windows=1\n");
    profile.close();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", tasks.dir.filePath("config"));
    program.setProcessEnvironment(env);
    tasks.start(program);
    // Its own frame is a window on the desktop like any other.
    const auto recorded = [&] {
        store::Store st(tasks.data, tasks.messages);
        store::RecordContext ctx(st);
        return store::OpenTable(ctx, store::TableId::WindowLookup) &&
               loadRow(ctx, store::TableId::WindowLookup, store::WL::KeyTitle, store::WL::TITLE,
                       "Tallimer 97");
    };
    // Polls the WindowLookup table for up to 20 s until a row with the frame's title exists.
    QTRY_VERIFY_WITH_TIMEOUT(recorded(), 20000);
    stop(program);
}

void TestProgram::missedTaskQuestionAnsweredNo()
{
    DueTasks tasks;
    // 24 * 60 minutes puts the task one day in the past.
    tasks.add(1, "Backup", {{store::SCH::Warn, 1}}, 24 * 60);
    QProcess program;
    tasks.start(program);
    // The question is a message box of the real program; find it and answer with Escape (No).
    const std::unique_ptr<platform::WindowSystem> windows = platform::createWindowSystem();
    const std::unique_ptr<platform::KeyInjector> keys = platform::createKeyInjector();
    platform::WindowId box = 0;
    // Polls until a window titled "Missed Task" is found; 0 means none yet.
    QTRY_VERIFY_WITH_TIMEOUT((box = script::FindScriptWindow(*windows, "Missed Task")) != 0, 20000);
    // Up to 40 tries 100 ms apart, about four seconds, so the key goes to the box rather than
    // whatever had focus.
    for (int attempt = 0; attempt < 40 && windows->foregroundWindow() != box; ++attempt) {
        windows->activate(box);
        QTest::qWait(100);
    }
    keys->pressKey(0x1B);
    // Answering No must store a skipped copy, log the skip and leave no run line.
    QTRY_COMPARE_WITH_TIMEOUT(tasks.history(), QStringList{"(Skipped) Backup"}, 20000);
    stop(program);
    QVERIFY(read(tasks.data + "/TL97Evnt.LOG").contains("Missed task skipped           Backup"));
    QVERIFY(!read(tasks.data + "/TL97Evnt.LOG").contains("Run Program"));
}

void TestProgram::scriptTypesIntoTheProgramItStarted()
{
    using namespace store;
    const PrivateDisplay display(true);
    DueTasks tasks;
    tasks.add(1, "Fill in the form", {});
    const QString title = "Script Target";
    // The script starts the test window with the title as its argument, waits for it, focuses it,
    // types the text, and then closes it with [AltF4].
    tasks.addScript(1, {{{SCR::ACTION, "Start Program"},
                         {SCR::COMMAND, QString(TEST_WINDOW) + " \"" + title + "\""}},
                        {{SCR::ACTION, "Wait"}, {SCR::WAITFORWINDOW, title}},
                        {{SCR::ACTION, "Set Focus"}, {SCR::FOCUSONWINDOW, title}},
                        {{SCR::ACTION, "Send Keystrokes"}, {SCR::KEYSTROKES, "typed by a script"}},
                        {{SCR::ACTION, "Send Keystrokes"}, {SCR::KEYSTROKES, "[AltF4]"}}});
    QProcess program;
    program.setProcessEnvironment(display.environment());
    tasks.start(program);
    // The window the script started says what was typed into it as it closes; it writes to
    // the output it shares with the program that started it.
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    // A loaded machine (or a sanitizer build) can take a while over all the steps.
    while (!said.contains("closed") && waited.elapsed() < 90000) {
        program.waitForReadyRead(100);
        said += program.readAllStandardOutput();
    }
    // On failure, everything the program's output held is printed.
    QVERIFY2(said.contains("closed text=typed by a script"), said.constData());
    // Waits for the script's end line before stopping, so that all of the script's log lines are
    // written.
    QTRY_VERIFY_WITH_TIMEOUT(read(tasks.data + "/TL97Evnt.LOG").contains("**End**"), 10000);
    stop(program);
    const QByteArray logged = read(tasks.data + "/TL97Evnt.LOG");
    // The padded script label must appear in exactly six log lines.
    QCOMPARE(logged.count("Script                        "), 6);
}

// A core application without widgets; all windows belong to the child processes.
QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
