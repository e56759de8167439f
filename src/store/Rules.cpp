/*
 * Saves and deletes records while keeping their relations to child tables. Each operation opens
 * the child tables in the context and runs in one transaction on the parent's connection. Children
 * are read through the child key with the parent's old value; a Restrict rule refuses the change
 * when any exist, and otherwise the change is carried to them. On any failure the transaction is
 * rolled back and a numbered message is shown or returned.
 */
#include "store/Rules.h"

#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Relations.h"
#include "store/Tables.h"

#include <memory>

namespace store {

namespace {

// The children that carry exactly the parent's value (case and blanks as stored). The child key
// folds case, so every row of the case-insensitive range is looked at, not just the first.
StoreError readChildren(Connection &c, const Relation &r, const QVariant &parentValue,
                        std::vector<Record> *children)
{
    const TableDef &def = tableDef(r.child);
    KeyRead read(def, r.childKey);
    if (def.fields.at(r.childField).isText())
        read.whereNoCase(r.childField, parentValue);
    // For text fields the exact condition comes after the case-folding one and narrows its range
    // to equal values.
    read.where(r.childField, parentValue);
    return read.read(c, children);
}

// Rolls back before the message: no lock is held while the user reads it.
template <typename Result>
Result abandon(RecordContext &ctx, Connection &c, int message, const MessageArgs &args,
               Result result)
{
    c.rollback();
    ctx.messages().show(message, args);
    return result;
}

} // namespace

// isOpen() turns false as soon as any child table fails to open; the uses are held until the
// object is destroyed.
ChildTables::ChildTables(RecordContext &ctx, TableId parent)
{
    for (const Relation &r : childRelations(parent)) {
        m_uses.push_back(std::make_unique<TableUse>(ctx, r.child));
        m_open = m_open && m_uses.back()->isOpen();
    }
}

ChildTables::~ChildTables() = default;

// Expects a transaction already begun on the connection; on a failure the caller rolls back.
// Children are removed with deleteRecord(), which applies no rules of their own.
std::optional<RuleFailure> applyDeleteRules(Connection &c, const Record &parent,
                                            std::optional<TableId> spared)
{
    for (const Relation &r : childRelations(parent.def().id)) {
        // The spared child table is neither checked nor emptied.
        if (r.child == spared)
            continue;
        std::vector<Record> rows;
        if (StoreError e = readChildren(c, r, parent.value(r.parentField), &rows); !e.ok())
            return RuleFailure{35, argsFor(r.child, e)};
        if (r.onDelete == Rule::Restrict && !rows.empty())
            return RuleFailure{13, argsFor(r.child)};
        for (const Record &child : rows) {
            if (StoreError e = deleteRecord(c, child.def(), child.position()); !e.ok())
                return RuleFailure{17, argsFor(r.child, e)};
        }
    }
    return std::nullopt;
}

StoreError moveChildren(Connection &c, const Relation &r, const QVariant &from, const QVariant &to)
{
    std::vector<Record> rows;
    if (StoreError e = readChildren(c, r, from, &rows); !e.ok())
        return e;
    for (Record &child : rows) {
        // Each child is saved with putRecord(), so a child changed since it was read fails with
        // RecordChanged.
        child.setValue(r.childField, to);
        if (StoreError e = putRecord(c, &child); !e.ok())
            return e;
    }
    return {};
}

SaveResult SaveWithRules(RecordContext &ctx, TableId id, bool fromForm,
                         const CompanionWrites &alsoWrite)
{
    const std::vector<Relation> children = childRelations(id);
    ChildTables childTables(ctx, id);
    if (!childTables.isOpen())
        return SaveResult::Failed;
    Connection &c = *ctx.connection(id);
    Record &rec = ctx.record(id);

    MessageArgs update = argsFor(id);
    update.op = QStringLiteral("Update");
    if (StoreError e = c.begin(); !e.ok()) {
        update.error = e;
        ctx.messages().show(34, update);
        return SaveResult::Failed;
    }
    // Kept so that failures after putRecord has raised the revision can give the record its read
    // position and revision back, since the rollback undoes the stored raise.
    const qint64 position = rec.position();
    const qint64 revision = rec.revision();
    const Record asEdited = rec;
    auto restoreRevision = [&] { rec.setStored(position, revision); };

    if (alsoWrite) {
        // The companion write may change the record; on a failure the edited values are restored.
        if (StoreError e = alsoWrite(c, rec); !e.ok()) {
            rec = asEdited;
            return abandon(ctx, c, 15, argsFor(id, e), SaveResult::Failed);
        }
    }
    if (StoreError e = putRecord(c, &rec); !e.ok()) {
        if (!e.is(ErrorCode::RecordChanged))
            return abandon(ctx, c, 15, argsFor(id, e), SaveResult::Failed);
        // Changed elsewhere: the transaction ends before anything is shown. The user's values are
        // kept for the form, and the record is then replaced by the stored one with a fresh
        // snapshot.
        c.rollback();
        if (fromForm)
            ctx.setUserValues(id, rec);
        ctx.messages().show(fromForm ? 38 : 15, argsFor(id, e));
        if (StoreError reread = fetchRecord(c, position, &rec); !reread.ok())
            ctx.messages().show(35, argsFor(id, reread));
        ctx.takeSnapshot(id);
        return SaveResult::ChangedElsewhere;
    }

    // Only a snapshot of this very record tells what its key value was.
    const std::optional<Record> &snapshot = ctx.snapshot(id);
    // A snapshot of another position holds another record's key values, so no children are moved
    // then.
    const bool snapshotOfRecord = snapshot && snapshot->position() == position;
    for (const Relation &r : children) {
        if (!snapshotOfRecord)
            break;
        const QVariant oldValue = snapshot->value(r.parentField);
        const QVariant newValue = rec.value(r.parentField);
        if (oldValue == newValue)
            continue;
        std::vector<Record> rows;
        if (StoreError e = readChildren(c, r, oldValue, &rows); !e.ok()) {
            restoreRevision();
            return abandon(ctx, c, 35, argsFor(r.child, e), SaveResult::Failed);
        }
        // The parent's field goes back to its old value before the refusal is returned.
        if (r.onChange == Rule::Restrict && !rows.empty()) {
            restoreRevision();
            rec.setValue(r.parentField, oldValue);
            return abandon(ctx, c, 12, argsFor(r.child), SaveResult::Failed);
        }
        for (Record &child : rows) {
            // Each child takes the new value and is written with a revision check.
            child.setValue(r.childField, newValue);
            if (StoreError e = putRecord(c, &child); !e.ok()) {
                restoreRevision();
                return abandon(ctx, c, 15, argsFor(r.child, e), SaveResult::Failed);
            }
        }
    }
    if (StoreError e = c.commit(); !e.ok()) {
        restoreRevision();
        ctx.messages().show(15, argsFor(id, e));
        return SaveResult::Failed;
    }
    // A new snapshot, so the next save compares against the values just saved.
    ctx.takeSnapshot(id);
    return SaveResult::Done;
}

std::optional<RuleFailure> DeleteCascading(RecordContext &ctx, TableId id)
{
    ChildTables childTables(ctx, id);
    // Children that cannot be opened give a failure with message 0; DeleteWithRules() then shows
    // nothing but still reports failure.
    if (!childTables.isOpen())
        return RuleFailure{};
    Connection &c = *ctx.connection(id);
    Record &rec = ctx.record(id);

    if (StoreError e = c.begin(); !e.ok()) {
        MessageArgs args = argsFor(id, e);
        args.op = QStringLiteral("Delete");
        return RuleFailure{34, args};
    }
    auto fail = [&c](int message, const MessageArgs &args) {
        c.rollback();
        return RuleFailure{message, args};
    };
    // The record is read again inside the transaction, so the rules act on its stored values; this
    // fails if it is gone.
    if (StoreError e = fetchRecord(c, rec.position(), &rec); !e.ok())
        return fail(35, argsFor(id, e));

    // The rules run before the parent is deleted, so a Restrict refusal leaves everything in
    // place.
    if (std::optional<RuleFailure> failure = applyDeleteRules(c, rec)) {
        c.rollback();
        return failure;
    }
    if (StoreError e = deleteRecord(c, rec.def(), rec.position()); !e.ok())
        return fail(17, argsFor(id, e));
    if (StoreError e = c.commit(); !e.ok())
        return RuleFailure{17, argsFor(id, e)};
    return std::nullopt;
}

bool DeleteWithRules(RecordContext &ctx, TableId id)
{
    // Returns true only when there is no failure at all.
    const std::optional<RuleFailure> failure = DeleteCascading(ctx, id);
    if (failure && failure->message != 0)
        ctx.messages().show(failure->message, failure->args);
    return !failure;
}

} // namespace store
