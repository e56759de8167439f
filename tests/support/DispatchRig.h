#pragma once

#include "DataFolder.h"
#include "ManualClock.h"
#include "RecordingSoundPlayer.h"
#include "scheduler/Dispatcher.h"
#include "scheduler/Launcher.h"
#include "store/EventLog.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Settings.h"

#include <QList>

// Remembers the tasks whose scripts it was asked to run.
class RecordingQueue final : public scheduler::ScriptQueue {
public:
    void QueueScript(qint64 id, const std::optional<std::vector<store::Record>> &) override
    {
        queued << id;
    }
    QList<qint64> queued;
};

// Remembers the reminders the dispatcher showed, as the message windows would show them.
class RecordingReminders final : public scheduler::Reminders {
public:
    int openCount() const override { return int(shown.size()); }
    void show(const scheduler::Reminder &reminder) override { shown.push_back(reminder); }
    std::vector<scheduler::Reminder> shown;
};

// The scheduler's dispatcher over a temporary data folder, as the frame has it: a clock the
// test sets, the sound, reminders and script queue recorded, the event log on.
struct DispatchRig {
    explicit DispatchRig(const QDateTime &start) : clock(start)
    {
        store::settings() = store::Settings();
        store::settings().logEvents = true;
        settings.logEvents = true;
        launcher.setScriptQueue(&queue);
        store::installEventLog(&log);
    }
    ~DispatchRig() { store::installEventLog(nullptr); }
    DispatchRig(const DispatchRig &) = delete;
    DispatchRig &operator=(const DispatchRig &) = delete;

    // The tables the frame keeps open; false when one cannot be opened.
    bool openTables()
    {
        for (store::TableId id : {store::TableId::Schedule, store::TableId::Holidays,
                                  store::TableId::Scripting, store::TableId::Link}) {
            if (!store::OpenTable(ctx, id))
                return false;
        }
        return true;
    }
    // One due check; true when it performed a task.
    bool tick()
    {
        bool dispatched = false;
        dispatcher.dueCheck(&dispatched);
        return dispatched;
    }
    QByteArray logged() const { return data.readFile(store::EventLog::FileName); }

    DataFolder data;
    store::RecordContext ctx{data.store()};
    ManualClock clock;
    RecordingSoundPlayer sound;
    RecordingQueue queue;
    RecordingReminders reminders;
    store::Settings settings;
    scheduler::Launcher launcher{data.messages()};
    // The frame as the dispatcher sees it: down (in the tray or minimised), and how often it
    // was brought up.
    bool frameDown = false;
    int frameRestored = 0;
    scheduler::Dispatcher dispatcher{{ctx, settings, clock, sound, launcher, reminders, nullptr,
                                      [this] {
                                          ++frameRestored;
                                          frameDown = false;
                                      },
                                      [this] { return frameDown; }}};
    store::EventLog log{data.store(), clock};
};
