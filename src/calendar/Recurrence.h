#pragma once

#include "scheduler/Exceptions.h"
#include "scheduler/Task.h"

#include <QString>

#include <optional>
#include <vector>

// A task's occurrences in the terms of iCalendar (RFC 5545).
namespace calendar {

// The RRULE value that yields exactly the task's occurrences from its next one on, when one
// does: every N minutes or hours (in a time zone without summer time), days or weeks, days of the
// week, the month's nth or last weekdays or last day, a day of the month up to the 28th, a yearly
// date other than 29 February. None for a one-time task and a task with an exception rule (days or
// quiet hours): their occurrences are listed instead.
std::optional<QString> exactRule(const scheduler::Task &task);

// The moments the dispatcher would perform the task at, from its next occurrence up to and
// including `until`, at most `most` of them: its exception rule applied to each (a day
// excepted passes the occurrence over, or hands it to a one-time copy on the nearest allowed
// day), as the program would go on from each.
std::vector<scheduler::Moment> performedOccurrences(const scheduler::Task &task,
                                                    const std::vector<scheduler::Holiday> &holidays,
                                                    const QDate &until, int most);

} // namespace calendar
