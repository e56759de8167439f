/*
 * Qt Test cases for the main frame window, each run against a new data folder, a launcher over its
 * message sink, a manual clock and a sound player that records what it plays. Every case calls
 * start() first and then calls tick() by hand in place of a timer. It then checks the caption, the
 * status-bar zones, the menus, the toolbar and the tray icon. The frame reads the shared
 * settings() object, so init resets it, and some cases change it between ticks. The tray cases
 * depend on the display: they skip when a tray host is already running or none is installed, and
 * otherwise start one as a child process.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "frame/Frame.h"
#include "scheduler/Launcher.h"
#include "store/Config.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/Settings.h"
#include "store/tables/Schedule.h"
#include "toolkit/Icons.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>

using namespace store;
using frame::Command;
using frame::Frame;

// Qt Test runs init before each private slot and cleanup after it, so each case gets its own data
// folder, launcher and frame.
class TestFrame final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void captionCarriesTheVersionUntilTheFirstTick();
    void firstStartLeavesRoomForTheBrowserAndAMessage();
    void nextTaskInTheStatusBar();
    void inactiveScheduler();
    void menusHoldOnlyWhatExists();
    void trayMenu();
    void picturesAreSharpAtAnySize();
    void aTipIsShownWholeInANarrowFrame();
    void withoutATrayTheFrameStaysUsable();
    void aTrayThatComesLaterTakesTheMinimisedFrame();
    void startsMinimisedIntoTheTray();

private:
    std::unique_ptr<DataFolder> m_data;
    // Held at a fixed morning time and never advanced here, so the date and time zones have known
    // texts.
    ManualClock m_clock{QDateTime(QDate(1997, 5, 1), QTime(9, 0))};
    RecordingSoundPlayer m_sound;
    // The frame is given this launcher by reference at construction, so it is created before the
    // frame and destroyed after it.
    std::unique_ptr<scheduler::Launcher> m_launcher;
    std::unique_ptr<Frame> m_frame;
    QStringList menuTitles() const;
};

void TestFrame::init()
{
    // Overwrites the global settings so that a change one case makes, such as startUpActive, is
    // not seen by the next case.
    settings() = Settings();
    m_data = std::make_unique<DataFolder>();
    m_launcher = std::make_unique<scheduler::Launcher>(m_data->messages());
    m_frame = std::make_unique<Frame>(m_data->store(), m_clock, m_sound, *m_launcher);
}

void TestFrame::cleanup()
{
    // The frame goes first because it was built over the launcher and the data folder's store; the
    // launcher then goes before the folder whose messages it was given.
    m_frame.reset();
    m_launcher.reset();
    m_data.reset();
}

// Returns the top-level menu texts in menu-bar order, with their mnemonic ampersands kept.
QStringList TestFrame::menuTitles() const
{
    QStringList titles;
    for (QAction *a : m_frame->menuBar()->actions())
        titles << a->text();
    return titles;
}

void TestFrame::captionCarriesTheVersionUntilTheFirstTick()
{
    // Before any tick, the caption carries the version. The first tick drops it and fills zone 3
    // with the clock's date in long form and zone 4 with its time. Zone 2 stays empty because
    // there are no tasks.
    m_frame->start();
    QCOMPARE(m_frame->windowTitle(), QString("Tallimer 97 1.5"));
    m_frame->tick();
    QCOMPARE(m_frame->windowTitle(), QString("Tallimer 97"));
    QCOMPARE(m_frame->statusZone(2), QString());
    QCOMPARE(m_frame->statusZone(3), QString("Thursday, May 1, 1997"));
    QCOMPARE(m_frame->statusZone(4), QString("9:00AM"));
}

void TestFrame::firstStartLeavesRoomForTheBrowserAndAMessage()
{
    // The lower bound works out to 740 + 420 = 1160 pixels, or the screen width less 40 on a
    // smaller screen, so on an 1100-pixel screen it is 1060. Either way the frame must fit the
    // available area.
    m_frame->start();
    const QSize screen = m_frame->screen()->availableGeometry().size();
    // The schedule browser opens about 740 wide, a message window 420.
    QVERIFY2(m_frame->width() >= std::min(1160, screen.width() - 40),
             qPrintable(QString::number(m_frame->width())));
    QVERIFY(m_frame->width() <= screen.width() && m_frame->height() <= screen.height());
}

void TestFrame::nextTaskInTheStatusBar()
{
    RecordContext ctx(m_data->store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    QVERIFY(addRow(ctx, TableId::Schedule,
                   {{SCH::ID, 1}, {SCH::Description, "Later"}, {SCH::Date, 72100}, {SCH::Time, 1}})
                .ok());
    // Dates are day numbers, so 72000 falls before Later's 72100.
    QVERIFY(addRow(ctx, TableId::Schedule,
                   {{SCH::ID, 2}, {SCH::Description, "Sooner"}, {SCH::Date, 72000}, {SCH::Time, 1}})
                .ok());
    // This row is disabled, so it is left out even though its day number, 1, is the lowest of all.
    QVERIFY(addRow(ctx, TableId::Schedule,
                   {{SCH::ID, 3}, {SCH::Description, "Off"}, {SCH::Disabled, 1}, {SCH::Date, 1}})
                .ok());
    // Sooner still, but its next time is to be passed over: not named.
    QVERIFY(addRow(ctx, TableId::Schedule,
                   {{SCH::ID, 4},
                    {SCH::Description, "Skipped"},
                    {SCH::Date, 71900},
                    {SCH::Time, 1},
                    {SCH::SkipNextTime, 1}})
                .ok());
    // Of the four rows only Sooner can be named: Later comes after it, and the two earlier rows
    // are disabled or skipped.
    m_frame->start();
    m_frame->tick();
    QCOMPARE(m_frame->statusZone(2), QString("Next: Sooner"));
    QCOMPARE(m_frame->windowTitle(), QString("Tallimer 97"));
}

void TestFrame::inactiveScheduler()
{
    RecordContext ctx(m_data->store());
    QVERIFY(OpenTable(ctx, TableId::Configuration));
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    // Both tasks run once, today, just after 8:58, so they are already overdue at the clock's 9:00
    // as soon as the scheduler is active.
    for (const qint64 id : {1, 2})
        QVERIFY(addRow(ctx, TableId::Schedule,
                       {{SCH::ID, id},
                        {SCH::Description, id == 1 ? "First" : "Second"},
                        {SCH::TaskType, "Run Program"},
                        {SCH::Command, "N/A"},
                        {SCH::ScheduleType, "Once"},
                        {SCH::Date, dates::dayNumber(m_clock.now().date())},
                        {SCH::Time, dates::timeValue(QTime(8, 58)) + id}})
                    .ok());
    // Performed tasks leave their history copies, stamped with when they ran.
    const auto performed = [&] {
        // Counts cells in the LastRunDate column, over all rows, that hold today's day number. The
        // two rows added above have no such stamp, so the count only grows as tasks are performed.
        return columnInKeyOrder(ctx, TableId::Schedule, SCH::KEYID, SCH::LastRunDate)
            .count(QVariant(qlonglong(dates::dayNumber(m_clock.now().date()))));
    };
    // The clipboard capture runs on every tick, active or not.
    int everyTick = 0;
    m_frame->setEveryTick([&everyTick] { ++everyTick; });
    m_frame->start();
    // The setting is turned off after start(), so the caption and zone can only change because
    // each tick reads it anew.
    settings().startUpActive = false;
    m_frame->tick();
    m_frame->tick();
    QCOMPARE(m_frame->windowTitle(), QString("Tallimer 97 (Inactive)"));
    QCOMPARE(m_frame->statusZone(2), QString("Inactive"));
    // While inactive, no task ran on either tick, yet the every-tick hook ran on both.
    QCOMPARE(performed(), 0);
    QCOMPARE(everyTick, 2);
    // Made active again, the overdue tasks are performed one a tick.
    settings().startUpActive = true;
    // Only one of the two overdue tasks is performed on this tick, and the other waits for the
    // next one.
    m_frame->tick();
    QCOMPARE(performed(), 1);
    m_frame->tick();
    QCOMPARE(performed(), 2);
}

void TestFrame::menusHoldOnlyWhatExists()
{
    // Only this command gets a handler. The Browse menu therefore holds just its item, while File,
    // Window and Help are still present.
    m_frame->setHandler(Command::ScheduleCategories, [] {});
    m_frame->start();
    QCOMPARE(menuTitles(), (QStringList{"&File", "&Browse", "&Window", "&Help"}));
    QStringList browse;
    // Browse is the second top-level action, and its submenu's item texts are collected here.
    for (QAction *a : m_frame->menuBar()->actions().at(1)->menu()->actions())
        browse << a->text();
    QCOMPARE(browse, QStringList{"Schedule Cate&gories"});
}

void TestFrame::picturesAreSharpAtAnySize()
{
    // Every toolbar button that is shown has a picture, and the frame's icon, like the
    // buttons', is drawn at the size asked for rather than scaled up from a small one.
    for (Command c : {Command::ViewSchedule, Command::ToDoList, Command::AddMessageWizard,
                      Command::AddProgramWizard})
        m_frame->setHandler(c, [] {});
    m_frame->start();
    auto *toolbar = m_frame->findChild<QToolBar *>(QStringLiteral("Toolbar"));
    QVERIFY(toolbar);
    int buttons = 0;
    for (QAction *a : toolbar->actions()) {
        // Separators have empty text and are not counted as buttons.
        if (a->text().isEmpty())
            continue;
        ++buttons;
        QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
        // Asking for 16 pixels must give exactly 16×16, not a smaller pixmap.
        QCOMPARE(a->icon().pixmap(16).size(), QSize(16, 16));
    }
    // Four handlers were set above, so exactly four buttons with text are expected.
    QCOMPARE(buttons, 4);
    // The program's own icon, at each size window managers ask for.
    const QIcon programIcon = toolkit::programIcon();
    for (int size : {16, 32, 48, 64, 128})
        QCOMPARE(programIcon.pixmap(size).size(), QSize(size, size));
}

void TestFrame::aTipIsShownWholeInANarrowFrame()
{
    m_frame->start();
    // The frame is made 450 pixels wide, narrower than the status zones and the tip need together.
    m_frame->resize(450, 400);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    m_frame->tick();
    const QString tip("View the schedule of tasks with options to add or modify");
    QStatusBar *bar = m_frame->statusBar();
    const auto zones = [bar] {
        QList<QLabel *> shown;
        for (QLabel *zone : bar->findChildren<QLabel *>()) {
            if (zone->isVisible() && !zone->text().isEmpty())
                shown << zone;
        }
        return shown;
    };
    // The zones laid out for the narrow frame and their texts first.
    const auto laidOut = [&] {
        const QList<QLabel *> shown = zones();
        // The layout counts as settled once the bar spans the frame and each visible zone with
        // text is at least as wide as its size hint and ends inside the bar.
        return bar->width() == m_frame->width() && !shown.isEmpty() &&
               std::all_of(shown.begin(), shown.end(), [&](QLabel *zone) {
                   return zone->width() >= zone->sizeHint().width() &&
                          zone->geometry().right() < bar->width();
               });
    };
    QTRY_VERIFY(laidOut());
    bar->showMessage(tip);
    // Every zone still shown starts right of the whole tip.
    const auto rightOfTheTip = [&] {
        const QList<QLabel *> shown = zones();
        return std::all_of(shown.begin(), shown.end(), [&](QLabel *zone) {
            // The tip's pixel advance in the bar's font is the width it needs in full, so every
            // zone that is still shown must start beyond that.
            return zone->x() > bar->fontMetrics().horizontalAdvance(tip);
        });
    };
    QVERIFY(rightOfTheTip());
    bar->clearMessage();
    // After the message is cleared, at least one zone with text must show again; QTRY keeps
    // polling while the bar lays itself out again.
    QTRY_VERIFY(!zones().isEmpty());
}

void TestFrame::trayMenu()
{
    m_frame->start();
    // A "-" entry is a separator. With no handlers set, there is no To Do entry.
    QCOMPARE(m_frame->trayMenuItems(),
             (QStringList{"&Options", "-", "&Restore", "-", "&About", "E&xit Tallimer"}));
    m_frame->setHandler(Command::ToDoList, [] {});
    // A handler set after start() still shows up as the first tray item, so the list reflects the
    // handlers at the time it is asked for.
    QCOMPARE(m_frame->trayMenuItems().first(), QString("&View To Do"));
    // Before the first tick the tray tooltip is a restore hint; the tick replaces it with the
    // program's name.
    QCOMPARE(m_frame->tray()->toolTip(), QString("Double-click here to restore"));
    m_frame->tick();
    QCOMPARE(m_frame->tray()->toolTip(), QString("Tallimer 97"));
}

void TestFrame::withoutATrayTheFrameStaysUsable()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("a tray host is running on this display");
    m_frame->start();
    m_frame->showMinimized();
    // Gives the minimise event time to be handled before the frame's state is read.
    QTest::qWait(50);
    QVERIFY(!m_frame->inTray());
    QVERIFY(m_frame->isVisible());
}

void TestFrame::aTrayThatComesLaterTakesTheMinimisedFrame()
{
    if (QStandardPaths::findExecutable("trayer").isEmpty())
        QSKIP("no tray host installed");
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("a tray host is running on this display");
    {
        // Scoped so that this record context is gone before the frame starts and reads
        // StartUpMinimized.
        RecordContext ctx(m_data->store());
        QVERIFY(OpenTable(ctx, TableId::Configuration));
        PutConfig(ctx, "StartUpMinimized", "1");
    }
    m_frame->start();
    QTRY_VERIFY(m_frame->isMinimized());
    QVERIFY(!m_frame->inTray());
    QProcess host;
    host.start("trayer", {"--edge", "top"});
    QVERIFY(host.waitForStarted());
    // The comma expression ticks on every poll, so the frame can move into the tray on any tick
    // once the host appears, for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT((m_frame->tick(), m_frame->inTray()), 10000);
    QVERIFY(!m_frame->isVisible());
    // The frame is destroyed while the host is still running; the host is then stopped and reaped.
    m_frame.reset();
    host.terminate();
    host.waitForFinished();
}

void TestFrame::startsMinimisedIntoTheTray()
{
    if (QStandardPaths::findExecutable("trayer").isEmpty())
        QSKIP("no tray host installed");
    QProcess host;
    host.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                          "60", "--height", "24"});
    QVERIFY(host.waitForStarted());
    // The host is started with a small fixed geometry, and the test waits up to ten seconds for Qt
    // to see a tray.
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    {
        RecordContext ctx(m_data->store());
        QVERIFY(OpenTable(ctx, TableId::Configuration));
        PutConfig(ctx, "StartUpMinimized", "1");
    }
    int schedulesOpened = 0;
    // Counts how often the schedule view is opened, so the test can check that the start-up window
    // waits until the frame is restored.
    m_frame->setHandler(Command::ViewSchedule, [&schedulesOpened] { ++schedulesOpened; });
    m_frame->start();
    QTRY_VERIFY(m_frame->inTray());
    QVERIFY(!m_frame->isVisible());
    QCOMPARE(m_frame->tray()->toolTip(), QString("Double-click here to restore"));
    m_frame->tick();
    QCOMPARE(m_frame->tray()->toolTip(), QString("Tallimer 97"));
    // An idle tray holds no window: the frame's bars, its area and the start-up windows wait
    // for it to be called back, and the status texts are kept for then.
    QVERIFY(!m_frame->findChild<QMenuBar *>());
    QVERIFY(!m_frame->findChild<QToolBar *>());
    QVERIFY(!m_frame->findChild<QStatusBar *>());
    QVERIFY(!m_frame->findChild<QMdiArea *>());
    QCOMPARE(schedulesOpened, 0);
    QCOMPARE(m_frame->statusZone(3), QString("Thursday, May 1, 1997"));
    // A 32-pixel snapshot of the resting icon, compared against after the keystroke rounds below.
    const QImage resting = m_frame->tray()->icon().pixmap(32).toImage();
    // The first round changes the tooltip, the second the icon, and keystrokesDone puts the
    // resting icon back.
    m_frame->keystrokeRound();
    QCOMPARE(m_frame->tray()->toolTip(), QString("\"Send Keys\" in progress"));
    m_frame->keystrokeRound();
    QVERIFY(m_frame->tray()->icon().pixmap(32).toImage() != resting);
    m_frame->keystrokesDone();
    QCOMPARE(m_frame->tray()->icon().pixmap(32).toImage(), resting);
    // Activating the tray restores the frame. It leaves the tray, hides the tray icon, builds the
    // toolbar and status zones, and opens the schedule view once.
    emit m_frame->tray()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!m_frame->inTray());
    QVERIFY(m_frame->isVisible());
    QVERIFY(!m_frame->tray()->isVisible());
    QCOMPARE(schedulesOpened, 1);
    QVERIFY(m_frame->findChild<QToolBar *>());
    const QList<QLabel *> zones = m_frame->statusBar()->findChildren<QLabel *>();
    // The date kept while the frame was in the tray now shows in a status zone.
    QVERIFY(std::any_of(zones.begin(), zones.end(), [](const QLabel *zone) {
        return zone->text() == "Thursday, May 1, 1997";
    }));
    // Minimised, it goes back to the tray, and comes back once more with its windows as left.
    m_frame->showMinimized();
    QTRY_VERIFY(m_frame->inTray());
    emit m_frame->tray()->activated(QSystemTrayIcon::Trigger);
    QTRY_VERIFY(m_frame->isVisible() && !m_frame->isMinimized());
    // Restoring a second time does not open the schedule view again.
    QCOMPARE(schedulesOpened, 1);
    m_frame.reset();
    host.terminate();
    host.waitForFinished();
}

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
