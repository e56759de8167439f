#pragma once

#include "scheduler/Exceptions.h"
#include "scheduler/Task.h"
#include "store/UnitOfWork.h"

#include <QDateTime>

#include <optional>

// What a handled (performed or skipped) occurrence changes, decided without the store: the task
// moved on or deleted, its history copy, what its exception rule makes. The dispatcher writes it
// all as one unit, so a crash or another process never sees half of it.
namespace scheduler {

struct HandledOccurrence {
    QDateTime now;
    // Skipped by an answer or the ten-minute rule (not through the task's skip-next-time).
    bool skipped = false;
    // What the task's exception rule needs, read before deciding.
    ExceptionFacts exceptions;
    // When the task is a shifted copy: the task whose link names it, as stored.
    std::optional<Task> linkingTask;
};

struct OccurrenceOutcome {
    explicit OccurrenceOutcome(const Task &t) : task(t) {}
    // The task as it was handled: with the last-run moment the dispatcher gave it.
    Task task;
    // No further occurrence: the task is deleted with its script lines and links.
    bool deleted = false;
    // The task moved on, with its exception rule applied (when not deleted).
    std::optional<ExceptionOutcome> next;
    std::optional<Task> history;
    // The task that linked to this shifted copy, its link cleared.
    std::optional<Task> unlinkedTask;
    bool unknownUnit = false;
};

// The ten-minute rule, in time elapsed since the task's moment (a moment the clock skipped at
// the change to summer time counts from the change).
bool tenMinutesLate(const Task &task, const QDateTime &now);

// Moves a handled task on: to its first occurrence after now (a task met after midnight keeps
// the new day's own occurrence), through its exception rule, with a history copy of the
// occurrence unless the task keeps none.
OccurrenceOutcome moveOn(const Task &task, const HandledOccurrence &handled);

// The writes of an outcome, the task's own guarded by the revision it was read with.
store::UnitOfWork writesOf(const OccurrenceOutcome &outcome);

} // namespace scheduler
