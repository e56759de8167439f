/*
 * Queues writes as steps in call order and plays them back inside one transaction, on the
 * connection of the first step's table. write() performs each step according to its kind and
 * updates the step's record in place. An added copy gets its number only while its own step is
 * written, so later Put and MoveChildren steps refer to the copy by index and read that number
 * from the step's record. A copy's step must therefore be queued before any step that links to it.
 * A hook shared by the whole process runs after each write.
 */
#include "store/UnitOfWork.h"

#include "store/AutoNumber.h"
#include "store/Connection.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Rules.h"
#include "store/tables/Schedule.h"

#include <memory>

namespace store {

namespace {

// A function-local static, so every unit shares one hook. While it is empty, writeInside calls
// nothing.
std::function<void()> &afterWriteHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void UnitOfWork::setAfterWriteHook(std::function<void()> hook)
{
    afterWriteHook() = std::move(hook);
}

int UnitOfWork::addTaskCopy(const Record &image)
{
    // Holds the copy's step index, so copy(i) reaches the record that write() numbers in place.
    // For example, add() then addTaskCopy() gives m_copies {1} and returns 0.
    m_copies.push_back(m_steps.size());
    m_steps.push_back({Kind::AddCopy, image});
    return int(m_copies.size()) - 1;
}

void UnitOfWork::add(const Record &record)
{
    m_steps.push_back({Kind::Add, record});
}

void UnitOfWork::put(const Record &record)
{
    m_steps.push_back({Kind::Put, record});
}

void UnitOfWork::put(const Record &record, int linkField, int copyIndex)
{
    m_steps.push_back({Kind::Put, record, linkField, copyIndex});
}

void UnitOfWork::remove(const Record &record, std::optional<TableId> spared)
{
    m_steps.push_back({Kind::Remove, record, -1, -1, spared});
}

void UnitOfWork::moveChildren(const Record &record, TableId childTable, int copyIndex)
{
    m_steps.push_back({Kind::MoveChildren, record, -1, copyIndex, childTable});
}

StoreError UnitOfWork::write(Connection &c, Step &step)
{
    switch (step.kind) {
    case Kind::AddCopy: {
        qint64 number = 0;
        if (StoreError e = nextTaskNumber(c, &number); !e.ok())
            return e;
        step.record.setNumber(SCH::ID, number);
        step.record.setStored(0, 0);
        return addRecord(c, &step.record);
    }
    case Kind::Add:
        step.record.setStored(0, 0);
        return addRecord(c, &step.record);
    case Kind::Put:
        // Reads the number the copy received when its own step ran. This is correct only when that
        // AddCopy step comes earlier in m_steps.
        if (step.linkField >= 0)
            step.record.setNumber(step.linkField, copy(step.copyIndex).number(SCH::ID));
        return putRecord(c, &step.record);
    case Kind::Remove:
        if (StoreError e = deleteReadRecord(c, step.record); !e.ok())
            return e;
        // Delete rules run after the record itself is deleted. A failure that carries its own
        // error returns that error. A restricting child carries none, so an engine error naming
        // the referring table is made instead. run() then rolls everything back.
        if (const std::optional<RuleFailure> failure =
                applyDeleteRules(c, step.record, step.childTable)) {
            // A restricting child has no error of its own: say which table refers to it.
            return failure->args.error.ok()
                       ? StoreError::engine(QStringLiteral("referred to from ") +
                                                failure->args.file,
                                            failure->message)
                       : failure->args.error;
        }
        return {};
    case Kind::MoveChildren:
        // Each relation from the record's table to the named child table moves its children: the
        // link value changes from the record's parent field to the copy's.
        for (const Relation &r : childRelations(step.record.def().id)) {
            if (r.child != step.childTable)
                continue;
            if (StoreError e = store::moveChildren(c, r, step.record.value(r.parentField),
                                                   copy(step.copyIndex).value(r.parentField));
                !e.ok())
                return e;
        }
        return {};
    }
    return {};
}

StoreError UnitOfWork::writeInside(Connection &c)
{
    // Stops at the first failing step. Earlier writes stay only inside the caller's transaction,
    // which must be rolled back.
    for (Step &step : m_steps) {
        if (StoreError e = write(c, step); !e.ok())
            return e;
        if (afterWriteHook())
            afterWriteHook()();
    }
    return {};
}

StoreError UnitOfWork::run(RecordContext &ctx)
{
    if (m_steps.empty())
        return {};
    // Every step is written through this one connection, chosen by the first step's table.
    const TableId table = m_steps.front().record.def().id;
    std::vector<std::unique_ptr<ChildTables>> children;
    // The child tables of each removing or moving step are opened before the transaction begins
    // and kept open in `children` until run returns. If any is missing, FileNotFound is returned
    // before anything is written.
    for (const Step &step : m_steps) {
        if (step.kind != Kind::Remove && step.kind != Kind::MoveChildren)
            continue;
        children.push_back(std::make_unique<ChildTables>(ctx, step.record.def().id));
        if (!children.back()->isOpen())
            return StoreError(ErrorCode::FileNotFound);
    }
    Connection &c = *ctx.connection(table);
    if (StoreError e = c.begin(); !e.ok())
        return e;
    StoreError e = writeInside(c);
    // A commit error is returned as it is. On a write failure the rollback's own result is not
    // checked, and the write's error is what returns.
    if (e.ok())
        e = c.commit();
    else
        c.rollback();
    return e;
}

} // namespace store
