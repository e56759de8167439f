#pragma once

#include "calendar/CalendarImport.h"
#include "scheduler/Task.h"

#include <vector>

namespace store {
class RecordContext;
}

namespace calendar {

// The tasks (history copies left out), the holidays and the to-do list, as values; false
// when one of them cannot be read.
bool readSchedule(store::RecordContext &ctx, std::vector<scheduler::Task> *tasks,
                  std::vector<scheduler::Holiday> *holidays, std::vector<TodoItem> *todos);

} // namespace calendar
