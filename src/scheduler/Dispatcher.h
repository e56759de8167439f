#pragma once

#include "scheduler/MessageWindow.h"
#include "scheduler/TickGate.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace store {
class Record;
}

namespace scheduler {

// Performs due tasks, gives advance warnings and removes expired history, on the frame's
// timer ticks. It works in the frame's record context; its questions are modal.
class Dispatcher final {
public:
    static constexpr int MostMessageWindows = 60;

    struct Services {
        store::RecordContext &ctx;
        MessageServices messages;
        // Brings the frame back from the tray or the task bar before a task shows itself.
        std::function<void()> restoreFrame;
        std::function<bool()> frameMinimised;
    };

    explicit Dispatcher(Services services);

    // The earliest enabled task, performed when its moment has come (at most one a tick);
    // nullopt when there is no enabled task. `dispatched` tells whether one was performed.
    std::optional<store::Record> dueCheck(bool *dispatched);
    // Performs the context's current task and moves it on. Everything the occurrence changes is
    // written first, in one transaction; only when that succeeds is the task performed, so
    // another process or a write lock can never make it run twice. False: the write failed
    // (logged), nothing was performed, and the next tick decides again from the stored task.
    bool DispatchTask();
    // Gives at most one due advance warning.
    void advanceWarningCheck();
    // A tick of the frame's timer: the due check and the warning check, run only when the table
    // or the clock may have brought work since the last time (TickGate); `next` is what the
    // last due check found. True when a task was performed.
    bool tick(std::optional<store::Record> *next);
    // The earliest moment at which the last due check and warning check could find work
    // without the table changing: the first task's moment, the first warning's, or at once
    // after one was performed or a read failed; nullopt when only a change can bring any.
    std::optional<QDateTime> nextWorkAt() const;
    // Once a day, removes history older than HistoryExpires days; true when it ran.
    bool historyCheck();
    // Performs the context's current task once, leaving its schedule alone.
    void RunTaskNow();

private:
    // The missed-task question, or else the confirmation; a No marks the run skipped.
    void askToRun(const store::Record &task, bool *skipped, bool log);
    void playAlarm(const store::Record &task);
    // `script`: the task's lines read before it was written, when they are to be run.
    void perform(const store::Record &task, bool startProgram,
                 const std::optional<std::vector<store::Record>> &script = std::nullopt);
    // The task whose exception link names this one, when this one is its pending shifted copy.
    std::optional<store::Record> linkingTask(const store::Record &task);

    // What the last checks found to wait for; nullopt: nothing.
    std::optional<QDateTime> m_taskDueAt;
    std::optional<QDateTime> m_warningDueAt;
    Services m_s;
    std::unique_ptr<TickGate> m_gate; // made at the first tick, once the task table is open
    qint64 m_historyCheckDate = 0;
    // The task and error of the last write that failed, told once while it goes on failing.
    QString m_lastFailure;
};

} // namespace scheduler
