#pragma once

#include "platform/DesktopSession.h"
#include "platform/WindowSystem.h"
#include "scheduler/Launcher.h"
#include "scheduler/ScriptRunner.h"
#include "script/KeySender.h"
#include "script/RunQueue.h"
#include "script/StartedWindowMode.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class KeyInjector;
class Process;
} // namespace platform
namespace store {
class Clock;
class MessagePresenter;
class RecordContext;
} // namespace store

namespace script {

// Runs the scripts of started tasks: their lines are planned into one run queue and the entry
// at its head is run when its moment has come, one entry a tick of the frame's timer. Scripts
// queued one after another run strictly in order, each closed by its end marker.
class ScriptInterpreter final : public scheduler::ScriptQueue, public scheduler::ScriptRunner {
public:
    struct Services {
        store::RecordContext &ctx; // with Scripting open
        const store::Clock &clock;
        store::MessagePresenter &messages;
        scheduler::Launcher &launcher;
        platform::WindowSystem &windows;
        platform::KeyInjector &keys;
        KeyFeedback keyFeedback;
        std::function<void(const QString &)> showStatus; // the run-status line
        QString terminator; // the program that ends processes by name; blank when missing
        bool debug = false; // show what window waits, focus changes and If lines decide
        // The windows the desktop lets scripts reach: where some are hidden, a window search
        // that finds nothing says why in the event log.
        platform::WindowReach reach = platform::WindowReach::All;
    };

    explicit ScriptInterpreter(Services services);
    ~ScriptInterpreter() override;

    void QueueScript(qint64 taskId,
                     const std::optional<std::vector<store::Record>> &lines) override;
    bool isQueued() const override { return !m_queue.empty(); }
    void ScriptStep() override;
    void StopRunningScript() override;

    const std::deque<QueueEntry> &entries() const { return m_queue; }

private:
    enum class Outcome { Finished, Holding };

    void RunScriptItem(Moment now);
    Outcome runHead(Moment now);
    void ShowScriptStatus();
    Outcome exitScript();
    Outcome sendKeystrokes(Moment now);
    Outcome setFocus();
    Outcome closeProgram();
    platform::WindowId mainWindowOf(qint64 process);
    Outcome wait(Moment now);
    Outcome startProgram(Moment now);
    Outcome waitForProgramEnd(Moment now);
    Outcome ifLine(Moment now);
    Outcome skipBlock();
    platform::WindowId findWindow(const QString &pattern);
    void shiftLaterEntries(Moment now);
    void debugMessage(const QString &caption, const QString &text);
    bool stopped(quint64 generation) const { return generation != m_generation; }

    Services m_s;
    std::deque<QueueEntry> m_queue;
    // Counts the stops, so an action that let events in can tell the queue was emptied.
    quint64 m_generation = 0;
    // Said after the finished line in the event log (the characters a keystroke line could
    // not type).
    QString m_logNote;
    // Started programs whose first window is still to be given its mode.
    std::vector<std::unique_ptr<StartedWindowMode>> m_windowModes;
    bool m_windowWaitActive = false;
    Moment m_waitStart;
    std::unique_ptr<platform::Process> m_process;
    // Since when a keystroke line waits for the screen to be unlocked; unset when none does.
    Moment m_heldSince;
    // The window the script gave the focus to last.
    platform::WindowId m_focused = 0;
    // Whether the running script was told which windows it cannot reach.
    bool m_reachTold = false;
};

} // namespace script
