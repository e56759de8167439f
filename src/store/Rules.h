#pragma once

#include "store/Relations.h"
#include "store/StandardMessage.h"
#include "store/TableDef.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace store {

class Connection;
class Record;
class RecordContext;
class TableUse;

enum class SaveResult { Done = 0, Failed = 1, ChangedElsewhere = 2 };

// Writes the context's current record of the table, applying the referential rules when its key
// value changed since the snapshot, all in one transaction. Failed: the message has been shown
// and nothing was written. ChangedElsewhere: another window or station wrote the record since it
// was read; the user has been told (message 38 when fromForm, else 15) and the current record now
// holds the stored values, the user's own being kept as the context's user values.
//
// `alsoWrite`, when given, runs first inside the same transaction: writes that belong with the
// record's own (a copy it links to, say), which may set fields of the record. Its failure fails
// the save (message 15) and nothing is written.
using CompanionWrites = std::function<StoreError(Connection &, Record &)>;
SaveResult SaveWithRules(RecordContext &ctx, TableId id, bool fromForm,
                         const CompanionWrites &alsoWrite = {});

// Why a delete failed: the standard message that tells it (0 when the program is ending and
// nothing more is to be shown).
struct RuleFailure {
    int message = 0;
    MessageArgs args;
};

// The child tables of a table's referential rules, opened in a context for the length of a scope.
class ChildTables final {
public:
    ChildTables(RecordContext &ctx, TableId parent);
    ~ChildTables();
    ChildTables(const ChildTables &) = delete;
    ChildTables &operator=(const ChildTables &) = delete;
    bool isOpen() const { return m_open; }

private:
    std::vector<std::unique_ptr<TableUse>> m_uses;
    bool m_open = true;
};

// Inside an open transaction: deletes the children of a parent record about to be deleted, or
// refuses while a restricting child refers to it; the children in the spared table stay, for a
// moveChildren to follow. The caller rolls back on a failure.
std::optional<RuleFailure> applyDeleteRules(Connection &c, const Record &parent,
                                            std::optional<TableId> spared = std::nullopt);

// Inside an open transaction: the children the relation gives one parent value are given to
// another (the contact links of a task, say, to its history copy).
StoreError moveChildren(Connection &c, const Relation &r, const QVariant &from, const QVariant &to);

// DeleteWithRules without its messages, for callers that report failures their own way;
// nullopt when the record and its cascades are gone.
std::optional<RuleFailure> DeleteCascading(RecordContext &ctx, TableId id);

// Deletes the context's current record of the table with its cascades, refusing while a
// restricting child refers to it, all in one transaction. False: the message has been shown and
// nothing was deleted.
bool DeleteWithRules(RecordContext &ctx, TableId id);

} // namespace store
