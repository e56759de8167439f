#pragma once

#include "scheduler/Task.h"

namespace store {
class Record;
}

// The one place where task values meet the stored records: the store keeps its encodings
// (day numbers, hundredths, the texts the forms show), nothing above this sees them.
namespace scheduler {

Task taskFromRecord(const store::Record &record);
// The task as a record: onto the record it was read from (a text or number that already
// means the task's value is kept as it is), or a new record for a task made as a value or
// copied from another.
store::Record recordFromTask(const Task &task);

Holiday holidayFromRecord(const store::Record &record);
store::Record recordFromHoliday(const Holiday &holiday);

// The values of the texts the task form shows and stores. A blank schedule type was never
// set; any other the engine does not know repeats as Custom does. A task type it does not
// know is Unset.
TaskKind kindFromText(const QString &text);
Repeat repeatFromText(const QString &text);

// The texts the task form shows and stores for these values.
QString taskKindText(TaskKind kind);
QString repeatText(Repeat repeat);
QString unitText(Unit unit);
QString shiftText(Shift shift);

} // namespace scheduler
