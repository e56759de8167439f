#pragma once

#include "store/Record.h"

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
    std::vector<store::Record> holidays;
    // Annual holidays dated before this day move on a year.
    qint64 today = 0;
    // A shifted copy is made only for a moment after this one: at or before it, the task ran
    // there itself or the moment has passed.
    qint64 afterDate = 0;
    qint64 afterTime = 0;
    // The task's earlier shifted copy as stored, when its link names one that is still a copy
    // of this task.
    std::optional<store::Record> linkedCopy;
    // Set by the task form: an earlier shifted copy is deleted when a new one is made.
    bool replacePrevious = false;
};

// What the rule decided. Nothing is written: the caller writes it all as one unit.
struct ExceptionOutcome {
    explicit ExceptionOutcome(const store::Record &t) : task(t) {}
    store::Record task;
    // The task differs from what the caller passed in and must be written.
    bool changed = false;
    // A one-time copy on the allowed day; the task's SCH:ExceptionLink takes its number.
    std::optional<store::Record> shiftedCopy;
    // The earlier shifted copy, to be deleted.
    std::optional<store::Record> replacedCopy;
    // Annual holidays moved on a year, to be written.
    std::vector<store::Record> movedHolidays;
    // The custom repetition's unit is unknown: tell the user (once).
    bool unknownUnit = false;
};

// Applies the task's exception rule to its next occurrence: an occurrence inside the excepted
// time window moves out of it; one on an excepted day (weekend, weekday, holiday) is skipped,
// or handed to a one-time copy on the nearest allowed day before or after it, linked from the
// task, unless the task (or its linked copy) already runs at that moment. A one-time task
// loses its rule.
ExceptionOutcome ApplyExceptions(const store::Record &task, const ExceptionFacts &facts);

// Whether the task excepts weekends, weekdays or holidays.
bool exceptsDays(const store::Record &task);

// Reads from the context what ApplyExceptions needs for this task (Schedule and Holidays open).
ExceptionFacts readExceptionFacts(store::RecordContext &ctx, const store::Record &task);

// Whether `copy`, as stored, is a shifted copy made from `task`: a pending one-time task that
// does what the task does. A link that names anything else is stale and is never followed.
bool isShiftedCopyOf(const store::Record &copy, const store::Record &task);

// Adds the outcome's writes besides the task's own to a unit; the index of the shifted copy
// for the task's link, or -1 when there is none.
int addExceptionWrites(store::UnitOfWork &unit, const ExceptionOutcome &outcome);

} // namespace scheduler
