#pragma once

#include "scheduler/Task.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace store {
class Clock;
class RecordContext;
class UnitOfWork;
} // namespace store

// Requests on the schedule from outside its windows (the command line, the bus interface),
// in task values; every write goes through the store's units of work.
namespace service {

// A task to add, as a request asks for it.
struct NewTask {
    QString description;
    scheduler::TaskKind kind = scheduler::TaskKind::Message;
    QString message;
    QString command;
    QString category; // blank: none
    bool createCategory = false;
    scheduler::Moment at; // its first occurrence, on the local clock
    scheduler::Schedule schedule;
    bool alarm = false;
    std::optional<int> warnMinutes; // an advance warning so many minutes before
};

struct TaskFilter {
    QDate date; // invalid: any day
    QString category;
};

// What a request gives: its value, or one line saying why it was refused.
template <typename Value> struct Answer {
    Value value{};
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

template <typename Value> Answer<Value> refused(const QString &why)
{
    return {Value{}, why};
}

inline constexpr const char *NoSuchTask = "there is no task %1";

class TaskDesk final {
public:
    // `changed` is told after every write, so that open windows read the tasks again.
    TaskDesk(store::RecordContext &ctx, const store::Clock &clock,
             std::function<void()> changed = nullptr);

    // Checks the task as the task form would and adds it; its number.
    Answer<qint64> add(const NewTask &task);
    // The scheduled tasks (not history copies) in the order they come.
    Answer<std::vector<scheduler::Task>> list(const TaskFilter &filter) const;
    // The next task that will be performed; none when nothing is.
    Answer<std::optional<scheduler::Task>> next() const;
    Answer<scheduler::Task> find(qint64 id) const;
    // Deletes the task with its script lines and contact links.
    Answer<bool> remove(qint64 id);
    Answer<bool> setEnabled(qint64 id, bool enabled);

private:
    // Runs a unit that changes task `id`, and says what went wrong.
    Answer<bool> written(store::UnitOfWork &unit, qint64 id, const QString &what);
    QString checkCategory(const NewTask &task, QString *spelling) const;

    store::RecordContext &m_ctx;
    const store::Clock &m_clock;
    std::function<void()> m_changed;
};

// A schedule in words, as the command line and its listings write it: "once", "monthly",
// "every 2 weeks", "on Mon,Wed", "on 2nd,last Fri", "on the month's last day".
QString scheduleWords(const scheduler::Schedule &schedule);

} // namespace service
