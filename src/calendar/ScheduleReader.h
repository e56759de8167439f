#pragma once

#include "calendar/CalendarImport.h"
#include "scheduler/Task.h"

#include <vector>

namespace store {
class RecordContext;
}

namespace calendar {

// Opens what readSchedule reads; false when a table cannot be opened.
bool openScheduleTables(store::RecordContext &ctx);

// The tasks (history copies left out), the holidays and the to-do list, as values; false
// when one of them is not open or cannot be read.
bool readSchedule(store::RecordContext &ctx, std::vector<scheduler::Task> *tasks,
                  std::vector<scheduler::Holiday> *holidays, std::vector<TodoItem> *todos);

} // namespace calendar
