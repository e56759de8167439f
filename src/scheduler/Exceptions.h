#pragma once

#include "scheduler/Task.h"

#include <optional>
#include <vector>

namespace store {
class RecordContext;
class UnitOfWork;
} // namespace store

namespace scheduler {

// What the exception rule needs to know besides the task itself.
struct ExceptionFacts {
    // The holidays in date order; read only for a task that excepts holidays.
    std::vector<Holiday> holidays;
    // Annual holidays dated before this day move on a year.
    QDate today;
    // A shifted copy is made only for a moment after this one: at or before it, the task ran
    // there itself or the moment has passed.
    Moment after;
    // The task's earlier shifted copy as stored, when its link names one that is still a copy
    // of this task.
    std::optional<Task> linkedCopy;
    // Set by the task form: an earlier shifted copy is deleted when a new one is made.
    bool replacePrevious = false;
};

// What the rule decided. Nothing is written: the caller writes it all as one unit.
struct ExceptionOutcome {
    explicit ExceptionOutcome(const Task &t) : task(t) {}
    Task task;
    // The task differs from what the caller passed in and must be written.
    bool changed = false;
    // A one-time copy on the allowed day; the task's exception link takes its number.
    std::optional<Task> shiftedCopy;
    // The earlier shifted copy, to be deleted.
    std::optional<Task> replacedCopy;
    // Annual holidays moved on a year, to be written.
    std::vector<Holiday> movedHolidays;
    // The custom repetition's unit is unknown: tell the user (once).
    bool unknownUnit = false;
};

// Applies the task's exception rule to its next occurrence: an occurrence inside the quiet
// hours moves out of them; one on an excepted day (weekend, weekday, holiday) is skipped, or
// handed to a one-time copy on the nearest allowed day before or after it, linked from the
// task, unless the task (or its linked copy) already runs at that moment. A one-time task
// loses its rule.
ExceptionOutcome ApplyExceptions(const Task &task, const ExceptionFacts &facts);

// Whether `copy`, as stored, is a shifted copy made from `task`: a pending one-time task that
// does what the task does. A link that names anything else is stale and is never followed.
bool isShiftedCopyOf(const Task &copy, const Task &task);

// Reads from the context what ApplyExceptions needs for this task (Schedule and Holidays open).
ExceptionFacts readExceptionFacts(store::RecordContext &ctx, const Task &task);

// Adds the outcome's writes besides the task's own to a unit; the index of the shifted copy
// for the task's link, or -1 when there is none.
int addExceptionWrites(store::UnitOfWork &unit, const ExceptionOutcome &outcome);

} // namespace scheduler
