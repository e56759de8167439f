/*
 * Reads the stored schedule into the types the calendar is written from: tasks not completed,
 * every holiday, and every to-do. openScheduleTables must run first on the same context;
 * readSchedule does not open tables, and it fails if any of the three has no connection. Results
 * are appended to the caller's vectors, which are never cleared.
 */
#include "calendar/ScheduleReader.h"

#include "scheduler/TaskRecord.h"
#include "store/Connection.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"

namespace calendar {

bool openScheduleTables(store::RecordContext &ctx)
{
    using store::TableId;
    // The tables are opened in order and `&&` stops at the first failure, so later tables stay
    // unopened; true only when all three open.
    return store::OpenTable(ctx, TableId::Schedule) && store::OpenTable(ctx, TableId::Holidays) &&
           store::OpenTable(ctx, TableId::Todo);
}

bool readSchedule(store::RecordContext &ctx, std::vector<scheduler::Task> *tasks,
                  std::vector<scheduler::Holiday> *holidays, std::vector<TodoItem> *todos)
{
    using store::TableId;
    // Checked before any read, so an unopened table fails the call with nothing appended.
    if (!ctx.connection(TableId::Schedule) || !ctx.connection(TableId::Holidays) ||
        !ctx.connection(TableId::Todo))
        return false;
    std::vector<store::Record> rows;
    // History copies are left in the table: a long history costs the read nothing.
    store::StoreError e = store::KeyRead(store::SCH::table(), store::SCH::KEYDATEENABLED)
                              .where(store::SCH::COMPLETED, 0)
                              .read(*ctx.connection(TableId::Schedule), &rows);
    // RecordNotAvailable means the table is empty. Any other error returns false, leaving the rows
    // of earlier tables already appended.
    if (!e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
        return false;
    for (const store::Record &row : rows)
        tasks->push_back(scheduler::taskFromRecord(row));
    rows.clear();
    e = store::KeyRead(store::HOL::table(), store::HOL::KeyHolidayDate)
            .read(*ctx.connection(TableId::Holidays), &rows);
    if (!e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
        return false;
    for (const store::Record &row : rows)
        holidays->push_back(scheduler::holidayFromRecord(row));
    rows.clear();
    namespace TDO = store::TDO;
    e = store::KeyRead(TDO::table(), TDO::KEYPRIORITY).read(*ctx.connection(TableId::Todo), &rows);
    if (!e.ok() && !e.is(store::ErrorCode::RecordNotAvailable))
        return false;
    for (const store::Record &row : rows) {
        TodoItem item;
        // The row's position becomes the id, so a read item is never 0, which marks one not stored
        // yet.
        item.id = row.position();
        item.text = row.text(TDO::ToDo);
        item.notes = row.text(TDO::Notes);
        item.category = row.text(TDO::Category);
        item.priority = int(row.number(TDO::Priority));
        item.done = row.number(TDO::Done) != 0;
        const QDate date = store::dates::toDate(row.number(TDO::CompletionDate));
        // A completion time is kept only for a done item with a valid date; otherwise `completed`
        // stays an invalid QDateTime.
        if (item.done && date.isValid())
            item.completed = QDateTime(date, store::dates::toTime(row.number(TDO::CompletionTime)));
        todos->push_back(item);
    }
    return true;
}

} // namespace calendar
