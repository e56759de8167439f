#pragma once

#include "store/Record.h"
#include "store/StoreError.h"
#include "store/TableDef.h"

#include <functional>
#include <optional>
#include <vector>

namespace store {

class Connection;
class RecordContext;

// Writes that belong together, to tables of one data file: all of them in one transaction, or
// none. Each write of a record read before is guarded, so a record someone else changed or
// deleted since it was read fails the whole unit (RecordChanged or RecordNotFound).
class UnitOfWork final {
public:
    // Adds a copy of a task under a new number, one above the highest, taken inside the
    // transaction so that two processes adding at once never take the same one. Returns the
    // copy's index for linkTo() and copy().
    int addTaskCopy(const Record &image);
    // Adds a new record to its table.
    void add(const Record &record);
    // Writes a record back where it was read; with a link, its field first takes the number
    // given to an added copy.
    void put(const Record &record);
    void put(const Record &record, int linkField, int copyIndex);
    // Deletes a record with its cascading children, but for those of the spared child table,
    // which a moveChildren() gives to another record.
    void remove(const Record &record, std::optional<TableId> spared = std::nullopt);
    // Gives the record's children in the table (a task's contact links, say) to an added copy.
    void moveChildren(const Record &record, TableId childTable, int copyIndex);

    bool isEmpty() const { return m_steps.empty(); }

    // Begins a transaction (waiting the busy time-out for other writers), writes everything in
    // order and commits; on any failure rolls back and returns why.
    StoreError run(RecordContext &ctx);
    // The writes alone, inside a transaction the caller holds on the data file's connection.
    StoreError writeInside(Connection &c);

    // After a successful run: the copy as added (its number in its key field).
    const Record &copy(int copyIndex) const { return m_steps.at(m_copies.at(copyIndex)).record; }

    // A seam for crash tests: called after each write, inside the transaction.
    static void setAfterWriteHook(std::function<void()> hook);

private:
    enum class Kind { Add, AddCopy, Put, Remove, MoveChildren };
    struct Step {
        Kind kind;
        Record record;
        int linkField = -1;
        int copyIndex = -1;
        std::optional<TableId> childTable = std::nullopt;
    };

    StoreError write(Connection &c, Step &step);

    std::vector<Step> m_steps;
    std::vector<std::size_t> m_copies;
};

} // namespace store
