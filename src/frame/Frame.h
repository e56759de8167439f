#pragma once

#include "frame/FrameCommands.h"
#include "frame/MessageWindow.h"
#include "frame/TaskNotices.h"
#include "scheduler/Dispatcher.h"
#include "store/RecordContext.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QToolBar;
class QMdiArea;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace platform {
class SoundPlayer;
}
namespace store {
class Clock;
}

namespace scheduler {
class Launcher;
class ScriptRunner;
} // namespace scheduler

namespace frame {

// The program's main window: the menus, the toolbar, the status bar, the tray icon, the
// frame that holds every other window, and the timer whose ticks drive the scheduler. The
// tables the scheduler needs stay open for its whole life.
class Frame final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr const char *BaseTitle = "Tallimer 97";
    static constexpr const char *Version = TL97_VERSION; // one number: the project's
    static constexpr const char *Section = "Main";
    static constexpr const char *FirstTip = "Double-click here to restore";

    Frame(store::Store &store, const store::Clock &clock, platform::SoundPlayer &sound,
          scheduler::Launcher &launcher);
    ~Frame() override;

    // How a command the frame does not carry out itself is done; set before start().
    void setHandler(Command command, std::function<void()> handler);
    // The run queue that active ticks step while a script is queued; set before start().
    void setScripts(scheduler::ScriptRunner *scripts) { m_scripts = scripts; }
    // Work for active ticks on which no task was due (recording a window title).
    void setIdleWork(std::function<void()> work) { m_idleWork = std::move(work); }
    // Work at the start of every tick, active or not (the clipboard capture).
    void setEveryTick(std::function<void()> work) { m_everyTick = std::move(work); }
    // Restores the frame's place, shows it with the windows the settings open with it (or puts
    // it in the tray) and starts the timer; the first tick comes a second later. Minimised to
    // the tray when told so (started with the session) or when the settings say so.
    void start(bool minimized = false);
    // The area, the menus, the toolbar and the status bar are built, and the start-up windows
    // opened, when the frame is first shown.
    void setVisible(bool visible) override;

    // The frame's area, where the other windows open; made when first asked for.
    QMdiArea *area();
    store::RecordContext &context() { return m_ctx; }
    bool inTray() const { return m_inTray; }
    QString statusZone(int zone) const; // 2 to 4
    // The script's run-status line, in the zone of the next task.
    void showScriptStatus(const QString &text);
    QString scriptIndicator() const;
    QSystemTrayIcon *tray() const { return m_tray; }
    // The tray menu's items as they would be shown now.
    QStringList trayMenuItems() const;

    // One tick of the scheduler; none runs while one of a tick's own prompts is open.
    void tick();
    void restoreFromTray();
    // Brings the frame up from the tray or the task bar, in front of other windows.
    void bringUp();
    void run(Command command);
    // While keystrokes are sent: each round shows the next frame of the sending animation and
    // says so in the tray tip; when done the resting icon comes back. Only while in the tray.
    void keystrokeRound();
    void keystrokesDone();
    // Performs the task once, now; while one of a tick's prompts is open (the frame's current
    // task being that tick's), it waits for the next tick.
    void runTaskNow(const scheduler::Task &task);
    // Told whenever the frame's ticks have changed tasks.
    const TaskNotices &notices() const { return m_notices; }
    TaskNotices &notices() { return m_notices; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int ZoneCount = 3;

    void buildStatusBar();
    void showZone(int zone, const QString &text);
    void openStartUpWindows();
    void buildMenus();
    void buildToolbar();
    void buildTrayMenu();
    void makeRoomForTip(const QString &tip);
    bool scriptQueued() const;
    void stopScript();
    void animateTray(bool scriptQueued);
    void dueCheck();
    // `read`: the due check has just read the task table, so the next task may be another.
    void showNextTask(const std::optional<scheduler::Task> &next, bool read);
    void moveToTray();
    void runWaitingTasks();
    QString minimisedCaption(const scheduler::Task &task) const;

    store::Store &m_store;
    const store::Clock &m_clock;
    store::RecordContext m_ctx;
    std::map<Command, std::function<void()>> m_handlers;
    std::function<void()> m_idleWork;
    std::function<void()> m_everyTick;
    scheduler::ScriptRunner *m_scripts = nullptr;
    QMdiArea *m_area = nullptr;
    QLabel *m_zones[ZoneCount] = {};
    QString m_zoneTexts[ZoneCount]; // kept while the status bar is not built
    QToolBar *m_toolbar = nullptr;
    QLabel *m_scriptIndicator = nullptr;
    QSystemTrayIcon *m_tray;
    QMenu *m_trayMenu;
    QTimer *m_timer;
    TaskNotices m_notices;
    MessageWindows m_reminders;
    std::unique_ptr<scheduler::Dispatcher> m_dispatcher;
    std::optional<scheduler::Task> m_nextTask; // as the last due check found it
    std::vector<scheduler::Task> m_waitingRuns;
    // What the caption, the first zone and the tray's tip were last made from.
    struct NextShown {
        std::optional<scheduler::Task> task;
        bool minimised = false;
        bool zoneFree = false; // no script's progress in the first zone
        bool noTray = false;
    };
    std::optional<NextShown> m_nextShown;
    qint64 m_shownMinute = -1; // the minute the date and time zones show
    bool m_inTray = false;
    bool m_restoring = false; // shown from the tray, until the window manager has mapped it
    bool m_ticking = false;
    bool m_opened = false;
    bool m_furnished = false;
    bool m_startUpWindowsDue = false;
    bool m_closed = false;
    bool m_dueChecked = false;
    int m_keystrokeFrame = 0;
    int m_scriptFrame = 0;
    bool m_trayIconAtRest = true;
};

} // namespace frame
