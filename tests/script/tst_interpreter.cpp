/*
 * Exercises ScriptInterpreter end to end on a private X display that initTestCase starts once for
 * all the tests, with X11 window and key backends bound to it. Each test builds a ScriptRun,
 * queues lines written as "Action|value|...", and moves the manual clock half a second per tick.
 * The checks read the queue's planned run times and deadlines in hundredths of a second, the lines
 * logged under "Script", the messages shown, and the last status. Window tests use real windows
 * and wait for them with LoadedDesktopMs, since mapping and focus happen in real time outside the
 * test's clock. The tests need sh, i3lock, xmessage and xprop on the path.
 */
#include "PrivateDisplay.h"
#include "ScriptFixture.h"
#include "script/RunQueue.h"
#include "script/ScriptStatus.h"
#include "script/WindowFinder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <unistd.h>

using script::Moment;
using script::QueueEntry;

// A desktop shared with other tests can be slow to map and focus windows.
constexpr int LoadedDesktopMs = 15000;

namespace {

// A window of the test process itself on the test's display, standing for the scheduler's own
// windows: it says it belongs to this process, and notes a request to close it.
class OwnWindow final {
public:
    // The window is made on a connection of its own to the named display, separate from the
    // backends' connections.
    explicit OwnWindow(const QString &display)
        : m_display(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 200, 100, 0, 0, 0);
        XStoreName(m_display, m_window, "Tallimer 97");
        // _NET_WM_PID is set to this process's id, which is what marks the window as belonging to
        // the process that stands for the scheduler.
        const auto pid = static_cast<unsigned long>(getpid());
        XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_PID", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&pid), 1);
        // Registering WM_DELETE_WINDOW makes a close request arrive as a ClientMessage on this
        // connection, where closeRequested can see it.
        m_delete = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(m_display, m_window, &m_delete, 1);
        XMapWindow(m_display, m_window);
        // XFlush sends the queued requests now; nothing else on this connection would send them
        // before closeRequested runs.
        XFlush(m_display);
    }
    // Closing the connection also destroys the window, because the X server frees a client's
    // windows when it disconnects.
    ~OwnWindow() { XCloseDisplay(m_display); }
    platform::WindowId id() const { return m_window; }
    bool closeRequested()
    {
        // XSync makes the server deliver every event sent so far, so the loop below drains all of
        // them.
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            // The flag stays set once seen, so later calls still report a close that was asked for
            // earlier.
            if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == m_delete)
                m_closeRequested = true;
        }
        return m_closeRequested;
    }

private:
    Display *m_display;
    Window m_window;
    Atom m_delete;
    bool m_closeRequested = false;
};

} // namespace

class TestInterpreter final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void planning_data();
    void planning();
    void scriptsQueuedTogetherNeverOverlap();
    void planningCarriesIntoTheNextDay();
    void keysNobodyTypedAreLogged();
    void flow_data();
    void flow();
    void debugMessages();
    void stoppingDuringAMessageLogsNothing();
    void windowWaitMovesTheLaterEntries();
    void waitUntilAWindowHasGone();
    void setFocusBringsTheWindowForward();
    void keystrokesWaitWhileTheScreenIsLocked();
    void startProgramWaitsWithATimeout();
    void startProgramWaitsForTheEnd();
    void startProgramWithoutOptionsGoesOn();
    void closeTheWindowInFront();
    void neverCloseTheSchedulersOwnWindow();
    void closeTheTasksProgramThatDoesNotSayItsProcess();
    void closeProgramByName();
    void startProgramShowsItsWindowAsAsked_data();
    void startProgramShowsItsWindowAsAsked();
    void statusLine_data();
    void statusLine();

private:
    std::unique_ptr<PrivateDisplay> m_display;
    std::unique_ptr<platform::WindowSystem> m_windows;
    std::unique_ptr<platform::KeyInjector> m_keys;
    QTemporaryDir m_dir;
};

void TestInterpreter::initTestCase()
{
    // A single display serves every test, and both backends are bound to it by name rather than to
    // the desktop's DISPLAY.
    m_display = std::make_unique<PrivateDisplay>(true);
    m_windows = platform::createX11WindowSystem(m_display->name());
    m_keys = platform::createX11KeyInjector(m_display->name());
    // Without a working window system no test here can mean anything, so the test case stops at
    // this point.
    QVERIFY(m_windows->isAvailable());
}

void TestInterpreter::planning_data()
{
    QTest::addColumn<QStringList>("lines");
    // Hundredths after queuing at which each entry, the end marker last, is planned to run.
    QTest::addColumn<QList<qint64>>("offsets");
    // d is the half-second step, 50 hundredths, between planned entries. In the first row the 5 s
    // And wait is planned at 2d + 500 = 600 and the keystroke line at 650, where the end marker
    // also sits. In the second row the Or wait spends nothing, so it shares 150 with the line
    // before it.
    const qint64 d = 50;
    QTest::newRow("an And wait of 5 s first, then a line")
        << QStringList{"Wait|5||And", "Send Keystrokes|x"}
        << QList<qint64>{2 * d + 500, 2 * d + 500 + d, 2 * d + 500 + d};
    QTest::newRow("an Or wait spends nothing when planned")
        << QStringList{"Send Keystrokes|x", "Wait|30|Notes*|Or", "Send Keystrokes|y"}
        << QList<qint64>{3 * d, 3 * d, 4 * d, 4 * d};
    // If lines and End Ifs take no time of their own. After Set Focus at 150, every later entry,
    // the end included, is planned at 150 as well.
    QTest::newRow("If lines and End If take no time")
        << QStringList{"If Window...|Window Exists|Notes*", "Set Focus|Notes*", "...End If",
                       "If Time Elapsed...|Greater Than|20", "...End If"}
        << QList<qint64>{2 * d, 3 * d, 3 * d, 3 * d, 3 * d, 3 * d};
    // An empty script still gets its end marker, planned two steps out at 100.
    QTest::newRow("no lines: only the end") << QStringList{} << QList<qint64>{2 * d};
}

void TestInterpreter::planning()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<qint64>, offsets);
    ScriptRun run(*m_windows, *m_keys);
    // The moment is taken before queuing, so every offset is measured from the same start.
    const Moment queued = Moment::of(run.clock.now());
    run.queue(1, lines);
    const auto &entries = run.interpreter->entries();
    QCOMPARE(entries.size(), size_t(offsets.size()));
    // plus takes hundredths, matching the offsets column.
    for (qsizetype i = 0; i < offsets.size(); ++i)
        QCOMPARE(entries[size_t(i)].run, queued.plus(offsets[i]));
    // Every queued script ends with an '**End**' entry, which is why each offsets list has one
    // item more than its lines.
    QCOMPARE(entries.back().text(store::SCR::ACTION), QString("**End**"));
}

void TestInterpreter::scriptsQueuedTogetherNeverOverlap()
{
    ScriptRun run(*m_windows, *m_keys);
    const Moment queued = Moment::of(run.clock.now());
    // The first script starts at 100, adds 50 for the keystroke line, and its 10 s And wait adds
    // 1000. Its end therefore lands at 1150 hundredths after queuing.
    run.queue(1, {"Send Keystrokes|a", "Wait|10||And", "If Time Elapsed...|Less|5"});
    // Queued while the first is still pending, so its planning starts after the first script's end
    // marker, not at the current time.
    run.queue(2, {"If Time Elapsed...|Greater Than|3", "Send Keystrokes|b"});
    const auto &q = run.interpreter->entries();
    // The first script gives four entries (three lines and its end) and the second gives three.
    QCOMPARE(q.size(), size_t(7));
    const Moment firstEnd = q[3].run;
    QCOMPARE(firstEnd, queued.plus(100 + 50 + 1000));
    // The second starts a delay after the first one's end; its If line measures from there.
    QCOMPARE(q[4].run, firstEnd.plus(50));
    QCOMPARE(q[4].deadline, firstEnd.plus(50 + 300));
    QCOMPARE(q[5].run, firstEnd.plus(100));
    // An If Time Elapsed deadline is its script's start plus the seconds: 100 + 5 × 100 = 600
    // hundredths for the first script.
    QCOMPARE(q[2].deadline, queued.plus(100 + 500));
    // Planned times never go backwards across the whole queue, so the second script's entries
    // cannot fall between the first's.
    for (size_t i = 1; i < q.size(); ++i)
        QVERIFY(!(q[i].run < q[i - 1].run));
}

void TestInterpreter::keysNobodyTypedAreLogged()
{
    // Where keystrokes cannot be sent at all (no display), the log says what was not typed.
    const auto keys = platform::createX11KeyInjector(QStringLiteral(":no-such-display"));
    // The injector points at a display that does not exist, so it reports itself unavailable and
    // nothing can be typed.
    QVERIFY(!keys->isAvailable());
    ScriptRun run(*m_windows, *keys);
    run.queue(1, {"Send Keystrokes|Grüße[Enter]"});
    QVERIFY(run.runOut());
    // The logged text leaves out the bracketed [Enter]. The end marker is logged as usual after
    // the failed line.
    QCOMPARE(run.logged(), (QStringList{"Send Keystrokes - not typed: Grüße", "**End**"}));
}

void TestInterpreter::planningCarriesIntoTheNextDay()
{
    ScriptRun run(*m_windows, *m_keys);
    // Queued two seconds before the year ends, at 23:59:58, the wait is planned at 23:59:58 + 1 s
    // + 3 s = 00:00:02. So the date rolls to the next day and the time starts again from 0.
    run.clock.set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    const Moment queued = Moment::of(run.clock.now());
    run.queue(1, {"Wait|3||And", "Send Keystrokes|a"});
    const auto &q = run.interpreter->entries();
    QCOMPARE(q[0].run.date, queued.date + 1);
    QCOMPARE(q[0].run, (Moment{queued.date + 1, store::dates::timeValue(QTime(0, 0, 2))}));
    QCOMPARE(q[1].run, q[0].run.plus(50));
    // It runs when the new day has come.
    QVERIFY(run.runOut());
    QCOMPARE(run.logged(), (QStringList{"Wait", "Send Keystrokes", "**End**"}));
}

void TestInterpreter::flow_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second"); // queued after the first; none when empty
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("If a window doesn't exist, and none does: the block runs")
        << QStringList{"If Window...|Window Doesn't Exist|No Such Window*",
                       "Display Message|inside|Block", "...End If"}
        << QStringList{} << QStringList{"If Window...", "Display Message", "...End If", "**End**"}
        << QStringList{"Block: inside"};
    // The failing outer If drops everything up to its own End If, the inner If and its End If
    // included. Only the outer End If is logged, and then D runs.
    QTest::newRow("a failing If skips its nested block, the outer End If ends the skip")
        << QStringList{"If Window...|Window Exists|No Such Window*",
                       "Display Message|a|A",
                       "If Time Elapsed...|Greater Than|0",
                       "Display Message|b|B",
                       "...End If",
                       "Display Message|c|C",
                       "...End If",
                       "Display Message|d|D"}
        << QStringList{} << QStringList{"If Window...", "...End If", "Display Message", "**End**"}
        << QStringList{"D: d"};
    // With no End If to stop at, the skip runs to the end of the whole queue. The second script
    // and both end markers are dropped, and nothing is shown.
    QTest::newRow("a failing If without End If empties the queue, later scripts too")
        << QStringList{"If Window...|Window Exists|No Such Window*", "Display Message|a|A"}
        << QStringList{"Display Message|b|B"} << QStringList{"If Window..."} << QStringList{};
    // Exit Script drops the rest of its own script up to the end marker, which is still logged;
    // the second script then runs in full.
    QTest::newRow("Exit Script ends only its own script")
        << QStringList{"Display Message|a|A", "Exit Script", "Display Message|b|B"}
        << QStringList{"Display Message|c|C"}
        << QStringList{"Display Message", "**End**", "Display Message", "**End**"}
        << QStringList{"A: a", "C: c"};
    QTest::newRow("Exit Script as the last entry of the queue")
        << QStringList{"Exit Script"} << QStringList{} << QStringList{"**End**"} << QStringList{};
    // The comparison is with the time since the script started, so at 0 s 'Greater Than 0' holds.
    QTest::newRow("time elapsed 0 s: greater than holds at once")
        << QStringList{"If Time Elapsed...|Greater Than|0", "Display Message|x|X", "...End If"}
        << QStringList{}
        << QStringList{"If Time Elapsed...", "Display Message", "...End If", "**End**"}
        << QStringList{"X: x"};
    // At 0 s, 'Less 0' fails, and the block is skipped to its End If.
    QTest::newRow("time elapsed 0 s: less than fails at once")
        << QStringList{"If Time Elapsed...|Time Elapsed is Less|0", "Display Message|x|X",
                       "...End If"}
        << QStringList{} << QStringList{"If Time Elapsed...", "...End If", "**End**"}
        << QStringList{};
    QTest::newRow("less than an hour, early on: holds")
        << QStringList{"If Time Elapsed...|Time Elapsed is Less|3600", "Display Message|x|X",
                       "...End If"}
        << QStringList{}
        << QStringList{"If Time Elapsed...", "Display Message", "...End If", "**End**"}
        << QStringList{"X: x"};
    // The unknown action is shown as a script error message and logged, and the next line still
    // runs.
    QTest::newRow("an unknown action is reported and passed")
        << QStringList{"Sing", "Display Message|after|Next"} << QStringList{}
        << QStringList{"Sing", "Display Message", "**End**"}
        << QStringList{"Script Error: Invalid script option:  Sing", "Next: after"};
    QTest::newRow("an And wait of seconds, no window")
        << QStringList{"Wait|2||And", "Display Message|x|X"} << QStringList{}
        << QStringList{"Wait", "Display Message", "**End**"} << QStringList{"X: x"};
    QTest::newRow("a command to an application that is not running")
        << QStringList{"DDE (Dynamic Data Exchange)|Execute|org.tallimer.Absent|/|item|Refresh",
                       "Display Message|x|X"}
        << QStringList{} << QStringList{"DDE (Dynamic Data Exchange)", "Display Message", "**End**"}
        << QStringList{"X: x"};
    // When no window appears, an Or wait ends after its 3 s and the next line runs.
    QTest::newRow("an Or wait for a window that never comes gives up after its seconds")
        << QStringList{"Wait|3|No Such Window*|Or", "Display Message|x|X"} << QStringList{}
        << QStringList{"Wait", "Display Message", "**End**"} << QStringList{"X: x"};
}

void TestInterpreter::flow()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, logged);
    QFETCH(QStringList, messages);
    ScriptRun run(*m_windows, *m_keys);
    run.queue(1, first);
    if (!second.isEmpty())
        run.queue(2, second);
    // runOut's default of 200 ticks gives each row 100 s of test time to empty the queue.
    QVERIFY(run.runOut());
    QCOMPARE(run.logged(), logged);
    QCOMPARE(run.messages(), messages);
    // Once the queue is empty, the last status reported is 'Script completed', the same text
    // scriptStatus gives for no entry.
    QCOMPARE(run.statuses.last(), QString("Script completed"));
}

void TestInterpreter::debugMessages()
{
    // With debug on, each Set Focus and If line reports itself and its outcome in a message. The
    // failing If says it removes task items, and the passing one says the next item will be
    // processed.
    ScriptRun run(*m_windows, *m_keys, true);
    run.queue(1, {"Set Focus|No Such Window*", "If Window...|Window Exists|No Such Window*",
                  "...End If", "If Time Elapsed...|Greater Than|0", "...End If"});
    QVERIFY(run.runOut());
    QCOMPARE(run.messages(),
             (QStringList{"Set Focus: No Such Window*", "Failed Set Focus: No Such Window*",
                          "Test failed: Removing task items.",
                          "Test passed: Next item will be processed."}));
}

void TestInterpreter::stoppingDuringAMessageLogsNothing()
{
    ScriptRun run(*m_windows, *m_keys);
    // The message callback stops the script while its first message is still up.
    run.presenter().onMessage(
        [&](const store::StandardMessage &) { run.interpreter->StopRunningScript(); });
    run.queue(1, {"Display Message|Stop me|Now", "Display Message|never|Never"});
    QVERIFY(run.runOut());
    QCOMPARE(run.messages(), QStringList{"Now: Stop me"});
    // Stopping leaves no log at all: not the Display Message that was shown, and no end marker.
    QVERIFY(run.logged().isEmpty());
}

void TestInterpreter::windowWaitMovesTheLaterEntries()
{
    ScriptRun run(*m_windows, *m_keys);
    // A wait of 0 seconds with a title waits for that window; it is still waiting after 60 ticks.
    run.queue(1, {"Wait|0|Late Window|And", "Display Message|x|X"});
    // This is where the following line was planned before the wait started, the base for the shift
    // checked below.
    const Moment planned = run.interpreter->entries()[1].run;
    // The clock is ticked until the wait's planned moment arrives, so the counting below starts
    // from its beginning.
    while (run.interpreter->entries().front().run > Moment::of(run.clock.now()))
        run.tick();
    run.tick(); // the wait begins
    QCOMPARE(run.head(), QString("Wait"));
    for (int i = 0; i < 60; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Wait"));
    ShownWindow late(*m_display, "Late Window");
    QVERIFY(late.id() != 0);
    QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*m_windows, "Late Window") != 0,
                             LoadedDesktopMs);
    // The wait began one tick earlier and 60 ticks followed, 30.5 s in all, so the next line moves
    // 3050 hundredths past its planned time.
    run.tick(); // 30.5 s after the wait began, the window is there
    QCOMPARE(run.head(), QString("Display Message"));
    QCOMPARE(run.interpreter->entries().front().run, planned.plus(3050));
    // The window the wait found is also brought to the front.
    QTRY_COMPARE_WITH_TIMEOUT(m_windows->foregroundWindow(), late.id(), LoadedDesktopMs);
}

void TestInterpreter::waitUntilAWindowHasGone()
{
    ScriptRun run(*m_windows, *m_keys);
    // The window is held in a unique_ptr so it can be destroyed in the middle of the test.
    auto notes = std::make_unique<ShownWindow>(*m_display, "Untitled - Notes");
    // The lower-case pattern finds 'Untitled - Notes', so titles match regardless of case.
    QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*m_windows, "untitled - *") != 0,
                             LoadedDesktopMs);
    // A '~' before the title makes the wait last until no window matches.
    run.queue(1, {"Wait|0|~Untitled - *|And", "Display Message|gone|Gone"});
    for (int i = 0; i < 10; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Wait"));
    // Destroying the window is what lets the wait finish.
    notes.reset();
    QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*m_windows, "untitled - *") == 0,
                             LoadedDesktopMs);
    QVERIFY(run.runOut());
    QCOMPARE(run.messages(), QStringList{"Gone: gone"});
}

void TestInterpreter::setFocusBringsTheWindowForward()
{
    ScriptRun run(*m_windows, *m_keys);
    ShownWindow back(*m_display, "Background Editor");
    ShownWindow front(*m_display, "Front Window");
    // The window shown last is expected in front before the script moves the focus.
    QTRY_COMPARE_WITH_TIMEOUT(m_windows->foregroundWindow(), front.id(), LoadedDesktopMs);
    // '*Editor' matches 'Background Editor' by the end of its title.
    run.queue(1, {"Set Focus|*Editor"});
    QVERIFY(run.runOut());
    QTRY_COMPARE_WITH_TIMEOUT(m_windows->foregroundWindow(), back.id(), LoadedDesktopMs);
    QCOMPARE(run.logged(), (QStringList{"Set Focus", "**End**"}));
}

void TestInterpreter::keystrokesWaitWhileTheScreenIsLocked()
{
    ScriptRun run(*m_windows, *m_keys);
    // This window receives the keystrokes, and when closed it reports the text it got.
    ShownWindow target(*m_display, "Locked Target");
    QVERIFY(target.id());
    // A real screen locker, holding the keyboard as it does on a desktop.
    QProcess locker;
    locker.setProcessEnvironment(m_display->environment());
    locker.start("i3lock", {"--nofork"});
    QVERIFY2(locker.waitForStarted(), "i3lock is needed (scripts/deps installs it)");
    // The locker must hold the keyboard before the script is queued; otherwise the keys could be
    // sent before the lock starts.
    QTRY_VERIFY_WITH_TIMEOUT(m_keys->keyboardHeldElsewhere(), LoadedDesktopMs);

    run.queue(1, {"Set Focus|Locked Target", "Send Keystrokes|secret"});
    // Over 20 ticks, 10 s of test time, the keystrokes stay at the head and 'held' is logged once,
    // not at every tick.
    for (int i = 0; i < 20; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Send Keystrokes"));
    QCOMPARE(run.logged(),
             (QStringList{"Set Focus", "Send Keystrokes - held: the screen is locked"}));

    // Unlocked: the keys go to the window the script focused, once.
    locker.terminate();
    QVERIFY(locker.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_keys->keyboardHeldElsewhere(), LoadedDesktopMs);
    // After the unlock the queue empties on its own; no keys are sent again.
    QVERIFY(run.runOut());
    const QStringList logged = run.logged();
    // Four lines are logged: Set Focus, held, sent, and the end marker. The number of seconds
    // locked varies, so the third line is matched by pattern.
    QCOMPARE(logged.size(), 4);
    QVERIFY2(QRegularExpression("^Send Keystrokes - sent after \\d+ s locked$")
                 .match(logged.at(2))
                 .hasMatch(),
             qPrintable(logged.at(2)));
    // A short real pause lets the typed keys reach the window before it is closed and reports what
    // it received.
    QTest::qWait(100);
    QVERIFY(m_windows->close(target.id()));
    QVERIFY(target.said("closed text=secret"));
}

void TestInterpreter::startProgramWaitsWithATimeout()
{
    ScriptRun run(*m_windows, *m_keys);
    // The shell writes its pid and then execs sleep, so the pid in the file belongs to the sleep
    // that keeps running.
    const QString pidFile = m_dir.filePath("pid");
    // Wait flag, high priority, normal window; the program keeps running.
    run.queue(1, {"Start Program|sh -c \"echo $$ > " + pidFile + "; exec sleep 60\"||131|10",
                  "Display Message|after|Next"});
    // Once the program has started, a 'Wait for Program End' entry comes to the head.
    for (int i = 0; i < 10 && run.head() != "Wait for Program End"; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Wait for Program End"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), LoadedDesktopMs);
    // Nineteen ticks, 9.5 s, keep the entry waiting; two more, 10.5 s in all, end the wait
    // although sleep is still running.
    for (int i = 0; i < 19; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Wait for Program End"));
    run.tick();
    run.tick();
    QCOMPARE(run.head(), QString("Display Message"));
    // The still-running sleep is killed by its pid, so the test leaves no process behind.
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    ::kill(pid_t(f.readAll().trimmed().toLongLong()), SIGKILL);
    QVERIFY(run.runOut());
    QCOMPARE(run.logged(), (QStringList{"Wait for Program End", "Display Message", "**End**"}));
}

void TestInterpreter::startProgramWaitsForTheEnd()
{
    ScriptRun run(*m_windows, *m_keys);
    // sleep 2 takes real time, which the test clock does not move.
    run.queue(1, {"Start Program|sh -c \"sleep 2; exit 3\"||100|0", "Display Message|after|Next"});
    for (int i = 0; i < 10 && run.head() != "Wait for Program End"; ++i)
        run.tick();
    // No time-out: however long the test's clock runs, the entry waits for the program.
    for (int i = 0; i < 400; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Wait for Program End"));
    // Real 50 ms pauses let the shell's 2 s pass, up to 200 of them (10 s), after which the head
    // must have moved on.
    for (int i = 0; i < 200 && run.head() == "Wait for Program End"; ++i) {
        QTest::qWait(50);
        run.tick();
    }
    QCOMPARE(run.head(), QString("Display Message"));
}

void TestInterpreter::startProgramWithoutOptionsGoesOn()
{
    ScriptRun run(*m_windows, *m_keys);
    const QString made = m_dir.filePath("made");
    // 'touch made' runs in m_dir, the directory given as its second value, so the file 'made'
    // appears there.
    run.queue(1,
              {"Start Program|touch made|" + m_dir.path(), "Start Program|no-such-program-x||100"});
    QVERIFY(run.runOut());
    // The file is awaited in real time, since the line did not wait for touch to finish.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(made), LoadedDesktopMs);
    // The program that could not start is reported by the launcher and not waited for.
    QCOMPARE(run.messages().size(), 1);
    QVERIFY(run.messages().front().contains("Could not start no-such-program-x."));
    QVERIFY(run.messages().front().contains("The program no-such-program-x was not found."));
    QCOMPARE(run.logged(), (QStringList{"Start Program", "Start Program", "**End**"}));
}

void TestInterpreter::closeTheWindowInFront()
{
    ScriptRun run(*m_windows, *m_keys);
    ShownWindow editor(*m_display, "Editor - unsaved");
    // The editor is activated and confirmed in front before the script runs.
    m_windows->activate(editor.id());
    QTRY_COMPARE_WITH_TIMEOUT(m_windows->foregroundWindow(), editor.id(), LoadedDesktopMs);
    // Close Program with no value closes whichever window is in front.
    run.queue(1, {"Close Program"});
    QVERIFY(run.runOut());
    // The test window reports 'closed' when it is asked to close.
    QVERIFY(editor.said("closed"));
}

void TestInterpreter::neverCloseTheSchedulersOwnWindow()
{
    ScriptRun run(*m_windows, *m_keys);
    OwnWindow own(m_display->name());
    const auto ownInFront = [&] {
        m_windows->activate(own.id());
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->foregroundWindow(), own.id(), LoadedDesktopMs);
    };
    // No program of the task to close instead: nothing is closed.
    ownInFront();
    run.queue(1, {"Close Program"});
    QVERIFY(run.runOut());
    // A short real pause gives a close request time to arrive before the check.
    QTest::qWait(200);
    QVERIFY(!own.closeRequested());

    // The task started a program: its window is closed in the scheduler's place.
    const QByteArray display = qgetenv("DISPLAY");
    // DISPLAY points at the private display only while the program starts, so its window opens
    // there; the old value is put back at once.
    qputenv("DISPLAY", m_display->name().toLocal8Bit());
    run.startTask(2, QString(TEST_WINDOW) + " \"Task Window\"",
                  {"Wait|0|Task Window|And", "Close Program"});
    qputenv("DISPLAY", display);
    // Real 5 ms pauses between ticks give the started program time to map its window, for at most
    // 3000 ticks.
    for (int i = 0; i < 3000 && run.head() != "Close Program"; ++i) {
        run.tick();
        QTest::qWait(5);
    }
    // The scheduler's own window is put in front just before Close Program runs. A close of the
    // front window would hit it, so the task's window must be closed instead.
    ownInFront();
    QVERIFY(run.runOut());
    QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*m_windows, "Task Window") == 0,
                             LoadedDesktopMs);
    // The task's window is gone, yet no close request reached the own window.
    QVERIFY(!own.closeRequested());
}

void TestInterpreter::closeTheTasksProgramThatDoesNotSayItsProcess()
{
    // An Xt program (no _NET_WM_PID on its window) started by the task is found by the process
    // the server knows for its connection.
    ScriptRun run(*m_windows, *m_keys);
    OwnWindow own(m_display->name());
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", m_display->name().toLocal8Bit());
    // xmessage's window carries no _NET_WM_PID, so it can only be traced to the task through its
    // connection's process.
    run.startTask(2, "xmessage -title \"Xt Window\" hello",
                  {"Wait|0|Xt Window|And", "Close Program"});
    qputenv("DISPLAY", display);
    QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*m_windows, "Xt Window") != 0,
                             LoadedDesktopMs);
    for (int i = 0; i < 3000 && run.head() != "Close Program"; ++i) {
        run.tick();
        QTest::qWait(5);
    }
    // Activation is asked for again until the own window really is in front.
    QTRY_VERIFY_WITH_TIMEOUT(m_windows->activate(own.id()) &&
                                 m_windows->foregroundWindow() == own.id(),
                             LoadedDesktopMs);
    QVERIFY(run.runOut());
    QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*m_windows, "Xt Window") == 0,
                             LoadedDesktopMs);
    // As in the previous test, the own window in front was passed over.
    QVERIFY(!own.closeRequested());
}

void TestInterpreter::startProgramShowsItsWindowAsAsked_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("shows"); // in what xprop says of the property
    QTest::addColumn<bool>("focusStays");
    QTest::addColumn<QString>("options"); // of the test window
    // code is the third value of the Start Program line. Each row names the window state xprop
    // should show and whether the own window keeps the focus.
    QTest::newRow("minimised") << "002" << QByteArray("WM_STATE") << QByteArray("Iconic") << true
                               << "";
    // The maximised row does not check the focus, since focusStays is false.
    QTest::newRow("maximised") << "003" << QByteArray("_NET_WM_STATE")
                               << QByteArray("_NET_WM_STATE_MAXIMIZED_HORZ") << false << "";
    QTest::newRow("minimised without the focus")
        << "007" << QByteArray("WM_STATE") << QByteArray("Iconic") << true << "";
    QTest::newRow("without the focus")
        << "008" << QByteArray("WM_STATE") << QByteArray("Normal") << true << "";
    // Named a second before it is mapped: minimised once the window manager has it.
    QTest::newRow("minimised, shown late")
        << "002" << QByteArray("WM_STATE") << QByteArray("Iconic") << true << "--late";
}

void TestInterpreter::startProgramShowsItsWindowAsAsked()
{
    QFETCH(QString, code);
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, shows);
    QFETCH(bool, focusStays);
    QFETCH(QString, options);
    ScriptRun run(*m_windows, *m_keys);
    OwnWindow own(m_display->name());
    // A window just mapped may not take the focus yet: asked again until it has it.
    QTRY_VERIFY_WITH_TIMEOUT(m_windows->activate(own.id()) &&
                                 m_windows->foregroundWindow() == own.id(),
                             LoadedDesktopMs);
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", m_display->name().toLocal8Bit());
    run.queue(1,
              {QString("Start Program|%1 \"Mode Window\" %2||%3").arg(TEST_WINDOW, options, code)});
    QVERIFY(run.runOut());
    // DISPLAY stays on the private display through runOut, because the program starts only when
    // its line runs.
    qputenv("DISPLAY", display);
    platform::WindowId window = 0;
    // The found id is kept by the assignment inside the retried condition.
    QTRY_VERIFY_WITH_TIMEOUT((window = script::FindScriptWindow(*m_windows, "Mode Window")) != 0,
                             LoadedDesktopMs);
    // Each call runs xprop for the one property, so retries see the window's current state.
    const auto said = [&] {
        QProcess xprop;
        xprop.start("xprop", {"-display", m_display->name(), "-id", QString::number(window),
                              QString::fromLatin1(property)});
        xprop.waitForFinished();
        return xprop.readAllStandardOutput();
    };
    // xprop's output becomes the failure message.
    QTRY_VERIFY2_WITH_TIMEOUT(said().contains(shows), said().constData(), LoadedDesktopMs);
    if (focusStays)
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->foregroundWindow(), own.id(), LoadedDesktopMs);
    // The window is closed so that a later row's 'Mode Window' search cannot find this one.
    m_windows->close(window);
}

void TestInterpreter::closeProgramByName()
{
    ScriptRun run(*m_windows, *m_keys, false, HALVEX);
    // This is a copy of sleep under a name no other process has, so closing by that path can hit
    // only this one.
    const QString program = m_dir.filePath("tl97doze");
    QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), program));
    QProcess target;
    target.start(program, {"60"});
    QVERIFY(target.waitForStarted());
    run.queue(1, {"Close Program|" + program});
    QVERIFY(run.runOut());
    // The target has to end within 5 s of the script's end.
    QVERIFY(target.waitForFinished(5000));
    QCOMPARE(run.logged(), (QStringList{"Close Program", "**End**"}));
}

void TestInterpreter::statusLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("status");
    // 'Wait' shows its seconds when they are not 0.
    QTest::newRow("wait with seconds") << "Wait|5|Untitled*|And"
                                       << "Wait:5 seconds Untitled*";
    // With 0 seconds, only the window title is shown.
    QTest::newRow("wait for a window") << "Wait|0|Untitled*|And"
                                       << "Wait:Untitled*";
    QTest::newRow("start") << "Start Program|edit notes.txt|/tmp|000|0"
                           << "Start Program:edit notes.txt";
    QTest::newRow("keys") << "Send Keystrokes|abc[Enter]"
                          << "Send Keystrokes:abc[Enter]";
    // DDE shows the verb, application and path, but not the item or the data.
    QTest::newRow("command") << "DDE (Dynamic Data Exchange)|Execute|org.example.App|/doc|item|Save"
                             << "DDE (Dynamic Data Exchange):Execute org.example.App /doc";
    QTest::newRow("focus") << "Set Focus|*Notes"
                           << "Set Focus:*Notes";
    QTest::newRow("if window") << "If Window...|Window Exists|*Notes"
                               << "If Window...:*Notes";
    // If Time Elapsed shows its value followed by 'seconds'.
    QTest::newRow("if time") << "If Time Elapsed...|Greater Than|90"
                             << "If Time Elapsed...:90 seconds";
    // Any other action shows its name alone.
    QTest::newRow("other") << "Display Message|hi|there"
                           << "Display Message";
}

void TestInterpreter::statusLine()
{
    QFETCH(QString, line);
    QFETCH(QString, status);
    // The entry is made straight from a record with its other two members left default; no
    // interpreter is involved.
    QueueEntry entry{makeRecord(store::TableId::Scripting, scriptLine(1, 1, line)), {}, {}};
    QCOMPARE(script::scriptStatus(&entry), status);
    // No entry means the script has finished.
    QCOMPARE(script::scriptStatus(nullptr), QString("Script completed"));
}

QTEST_MAIN(TestInterpreter)
#include "tst_interpreter.moc"
