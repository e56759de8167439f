/*
 * Gives a new record the next number of its table's numbering key. A backward key read finds the
 * highest number in the record's group, and the record is added with one more. ReserveNumber
 * repeats this inside an immediate transaction until an add commits, and asks the user after every
 * three failures. nextTaskNumber serves a caller already inside a transaction, and AddTaskCopy
 * leaves the whole add to a unit of work.
 */
#include "store/AutoNumber.h"

#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/Log.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/UnitOfWork.h"
#include "store/tables/Schedule.h"

namespace store {

namespace {

constexpr int AttemptsBeforeAsking = 3;

// The highest number in use within the record's group, 0 when there is none.
StoreError highestNumber(Connection &c, const Record &primed, qint64 *highest)
{
    // Every key component but the last is fixed from the primed record, and reading backward puts
    // the group's highest number first.
    const TableDef &def = primed.def();
    const KeyDef &key = def.keys.at(def.autoNumberKey);
    const int numberField = key.components.back();
    KeyRead read(def, def.autoNumberKey);
    read.backward();
    for (std::size_t i = 0; i + 1 < key.components.size(); ++i)
        read.where(key.components[i], primed.value(key.components[i]));
    Record last(def);
    const StoreError e = read.first(c, &last);
    *highest = e.ok() ? last.number(numberField) : 0;
    // An empty group is not an error: highest stays 0, so the first number given is 1.
    return e.is(ErrorCode::RecordNotAvailable) ? StoreError() : e;
}

} // namespace

bool ReserveNumber(RecordContext &ctx, TableId id)
{
    Record &current = ctx.record(id);
    // primed keeps the caller's values for every attempt; current is overwritten only once an add
    // has committed.
    const Record primed = current;
    const TableDef &def = primed.def();
    const int numberField = def.keys.at(def.autoNumberKey).components.back();
    Connection &c = *ctx.connection(id);

    int attempts = 0;
    for (;;) {
        // The highest number is read under the write lock, so another process adding at the
        // same moment cannot take it too.
        if (StoreError e = c.begin(); !e.ok()) {
            ctx.messages().show(35, argsFor(id, e));
            return false;
        }
        qint64 highest = 0;
        if (StoreError e = highestNumber(c, primed, &highest); !e.ok()) {
            c.rollback();
            ctx.messages().show(35, argsFor(id, e));
            return false;
        }
        Record candidate = primed;
        candidate.setNumber(numberField, highest + 1);
        // A failed add or commit is rolled back, which releases the write lock before the next
        // attempt reads the highest number again.
        StoreError e = addRecord(c, &candidate);
        if (e.ok())
            e = c.commit();
        else
            c.rollback();
        if (e.ok()) {
            current = candidate;
            return true;
        }
        qCDebug(lcStore) << "numbering" << def.label << "failed:" << e.text();
        // Failures stay silent until AttemptsBeforeAsking of them; then message 25 asks, and Retry
        // grants three more attempts.
        if (++attempts < AttemptsBeforeAsking)
            continue;
        MessageArgs args;
        args.error = e;
        if (ctx.messages().show(25, args) != Button::Retry)
            return false;
        attempts = 0;
    }
}

StoreError nextTaskNumber(Connection &c, qint64 *number)
{
    qint64 highest = 0;
    const StoreError e = highestNumber(c, Record(SCH::table()), &highest);
    *number = highest + 1;
    return e;
}

StoreError AddTaskCopy(RecordContext &ctx, const Record &image)
{
    UnitOfWork unit;
    // unit.copy(copy) gives the record as added, with its new number; it becomes the current task
    // only when the unit succeeded.
    const int copy = unit.addTaskCopy(image);
    const StoreError e = unit.run(ctx);
    if (e.ok())
        ctx.record(TableId::Schedule) = unit.copy(copy);
    else
        qCWarning(lcStore) << "cannot add the copy of task" << image.number(SCH::ID) << e.text();
    return e;
}

} // namespace store
