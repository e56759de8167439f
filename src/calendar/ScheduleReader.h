#pragma once

#include "scheduler/Task.h"

#include <vector>

namespace store {
class RecordContext;
}

namespace calendar {

// The tasks (history copies left out) and the holidays, as values; false when either cannot
// be read.
bool readSchedule(store::RecordContext &ctx, std::vector<scheduler::Task> *tasks,
                  std::vector<scheduler::Holiday> *holidays);

} // namespace calendar
