#include "calendar/ScheduleReader.h"

#include "scheduler/TaskRecord.h"
#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"

namespace calendar {

bool readSchedule(store::RecordContext &ctx, std::vector<scheduler::Task> *tasks,
                  std::vector<scheduler::Holiday> *holidays)
{
    using store::TableId;
    if (!store::OpenTable(ctx, TableId::Schedule) || !store::OpenTable(ctx, TableId::Holidays))
        return false;
    std::vector<store::Record> rows;
    store::StoreError e = store::KeyRead(store::SCH::table(), store::SCH::KEYDATEENABLED)
                              .read(*ctx.connection(TableId::Schedule), &rows);
    if (!e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
        return false;
    for (const store::Record &row : rows) {
        scheduler::Task task = scheduler::taskFromRecord(row);
        if (!task.completed)
            tasks->push_back(std::move(task));
    }
    rows.clear();
    e = store::KeyRead(store::HOL::table(), store::HOL::KeyHolidayDate)
            .read(*ctx.connection(TableId::Holidays), &rows);
    if (!e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
        return false;
    for (const store::Record &row : rows)
        holidays->push_back(scheduler::holidayFromRecord(row));
    return true;
}

} // namespace calendar
