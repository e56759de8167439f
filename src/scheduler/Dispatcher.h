#pragma once

#include "scheduler/Reminders.h"
#include "scheduler/Task.h"
#include "scheduler/TickGate.h"
#include "store/Record.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class SoundPlayer;
}
namespace store {
class Clock;
class RecordContext;
struct Settings;
} // namespace store

namespace scheduler {

class Launcher;

// Performs due tasks, gives advance warnings and removes expired history, on the frame's
// timer ticks. It works in the frame's record context; its questions are modal.
class Dispatcher final {
public:
    static constexpr int MostMessageWindows = 60;

    struct Services {
        store::RecordContext &ctx;
        const store::Settings &settings;
        const store::Clock &clock;
        platform::SoundPlayer &sound;
        Launcher &launcher;
        Reminders &reminders;
        // Told of each occurrence performed at its time; may be empty.
        std::function<void(const Task &)> performed;
        // Brings the frame back from the tray or the task bar before a task shows itself.
        std::function<void()> restoreFrame;
        std::function<bool()> frameMinimised;
    };

    explicit Dispatcher(Services services);

    // The earliest enabled task, performed when its moment has come (at most one a tick); the
    // next task that will be performed, nullopt when there is none. `dispatched` tells whether
    // one was performed.
    std::optional<Task> dueCheck(bool *dispatched);
    // Performs the task and moves it on. Everything the occurrence changes is written first,
    // in one transaction; only when that succeeds is the task performed, so another process or
    // a write lock can never make it run twice. False: the write failed (logged), nothing was
    // performed, and the next tick decides again from the stored task.
    bool DispatchTask(const Task &task);
    // Gives at most one due advance warning.
    void advanceWarningCheck();
    struct TickOutcome {
        bool read = false;       // the checks ran: `next` is what the table holds now
        bool dispatched = false; // a task was performed
    };
    // A tick of the frame's timer: the due check and the warning check, run only when the table
    // or the clock may have brought work since the last time (TickGate); `next` is what the
    // last due check found.
    TickOutcome tick(std::optional<Task> *next);
    // The earliest moment at which the last due check and warning check could find work
    // without the table changing: the first task's moment, the first warning's, or at once
    // after one was performed or a read failed; nullopt when only a change can bring any.
    std::optional<QDateTime> nextWorkAt() const;
    // Once a day, removes history older than HistoryExpires days; true when it ran.
    bool historyCheck();
    // Performs the task once, leaving its schedule alone.
    void RunTaskNow(const Task &task);

private:
    // The missed-task question, or else the confirmation; a No marks the run skipped.
    void askToRun(const Task &task, bool *skipped, bool log);
    void playAlarm(const Task &task);
    // A message shows in the frame's area, and Maximize on Run asks for the frame: a frame in
    // the tray or minimised comes up first.
    void bringFrameUp(const Task &task);
    // `script`: the task's lines read before it was written, when they are to be run.
    void perform(const Task &task, bool startProgram,
                 const std::optional<std::vector<store::Record>> &script = std::nullopt);
    // The task whose exception link names this one, when this one is its pending shifted copy.
    std::optional<Task> linkingTask(const Task &task);
    Moment now() const;

    // What the last checks found to wait for; nullopt: nothing.
    std::optional<QDateTime> m_taskDueAt;
    std::optional<QDateTime> m_warningDueAt;
    Services m_s;
    std::unique_ptr<TickGate> m_gate; // made at the first tick, once the task table is open
    QDate m_historyCheckDate;
    qint64 m_historyCheckDueMs = 0; // the midnight after the last look
    // The task and error of the last write that failed, told once while it goes on failing.
    QString m_lastFailure;
};

} // namespace scheduler
