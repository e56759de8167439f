#pragma once

#include "scheduler/MessageWindow.h"

#include <QString>

#include <functional>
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

    Services m_s;
    qint64 m_historyCheckDate = 0;
    // The task and error of the last write that failed, told once while it goes on failing.
    QString m_lastFailure;
};

} // namespace scheduler
