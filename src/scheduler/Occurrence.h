#pragma once

#include "scheduler/Task.h"

namespace store {
class MessagePresenter;
}

// When a task happens next: pure functions of task values.
namespace scheduler {

// -1, 0 or 1 as the first moment is earlier than, equal to or later than the second.
int CompareDateTime(const Moment &first, const Moment &second);

// A task moved on, and whether its custom repetition's unit is one of the six.
struct NextStep {
    Task task;
    bool unitKnown = true;
};

// The task moved to its next occurrence after the reference moment, by its schedule: the date
// (and, for repetitions in minutes or hours, the time) changes; a one-time task is completed
// instead. A repetition count below 1 is raised to 1. A custom repetition whose unit is
// unknown recurs daily, and unitKnown is false so the caller can tell the user (once, however
// often it steps). Whole periods are skipped by arithmetic, so a task far behind costs no
// more than one just due.
NextStep NextOccurrence(const Task &task, const Moment &reference);

// The task's first occurrence after now: today's own when it is still to come. A repetition in
// minutes or hours steps from now, or from the start of today when it skips what it missed.
NextStep FirstOccurrenceAfter(const Task &task, const Moment &now);

// Tells the user that a custom repetition's unit is not one of the six.
void reportInvalidUnits(store::MessagePresenter &messages);

// Whether the schedule would ever put the task on this date.
bool DateFitsSchedule(const Schedule &schedule, const QDate &date);

} // namespace scheduler
