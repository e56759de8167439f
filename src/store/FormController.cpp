/*
 * Carries a record form through its request: the constructor takes the request and current record
 * from the context, open() acts on it, and accept() or cancel() ends it. close() only sets the
 * context's response and always returns true, so `return !close(...)` both sets the response and
 * returns false. m_reserved links an auto-numbered insert's open() to accept(), which writes with
 * putRecord, and to cancel(), which deletes it. m_asOpened is the baseline that acceptChange
 * compares against to skip an unchanged save.
 */
#include "store/FormController.h"

#include "store/AutoNumber.h"
#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/RecordIo.h"
#include "store/Rules.h"
#include "store/Tables.h"

namespace store {

FormController::FormController(RecordContext &ctx, TableId id)
    : m_ctx(ctx), m_id(id), m_request(ctx.request), m_asOpened(ctx.record(id))
{}

bool FormController::close(Response response)
{
    m_ctx.response = response;
    return true;
}

bool FormController::open()
{
    m_ctx.response = Response::None;
    switch (m_request) {
    case Request::Insert:
        if (tableDef(m_id).autoNumberKey >= 0) {
            // When no number can be reserved, the form closes as cancelled before it is shown.
            if (!ReserveNumber(m_ctx, m_id))
                return !close(Response::Cancelled);
            m_reserved = true;
        }
        m_asOpened = m_ctx.record(m_id);
        return true;
    case Request::Change:
        m_asOpened = m_ctx.record(m_id);
        m_ctx.takeSnapshot(m_id);
        m_ctx.setUserValues(m_id, std::nullopt);
        return true;
    case Request::Delete:
        // Any answer but Ok cancels. Without confirmation, the delete goes ahead at once.
        if (m_confirmDelete && m_ctx.messages().show(32) != Button::Ok)
            return !close(Response::Cancelled);
        // A failed delete is retried each time the user answers Yes; any other answer cancels.
        while (!DeleteWithRules(m_ctx, m_id)) {
            if (m_ctx.messages().show(18) != Button::Yes)
                return !close(Response::Cancelled);
        }
        return !close(Response::Completed);
    case Request::None:
    case Request::Select:
        break;
    }
    return !close(Response::Cancelled);
}

bool FormController::accept()
{
    return m_request == Request::Insert ? acceptInsert() : acceptChange();
}

bool FormController::acceptInsert()
{
    Connection &c = *m_ctx.connection(m_id);
    Record &rec = m_ctx.record(m_id);
    // On any failure the record is restored to this copy, so the form keeps what the user entered
    // even after the writes changed it.
    const Record asEdited = rec;
    // Each step runs only when the one before succeeded; the rollback is guarded because begin()
    // itself may have failed.
    StoreError e = c.begin();
    if (e.ok() && m_companions)
        e = m_companions(c, rec);
    if (e.ok())
        e = m_reserved ? putRecord(c, &rec) : addRecord(c, &rec);
    if (e.ok())
        e = c.commit();
    else if (c.inTransaction())
        c.rollback();
    if (e.ok())
        return close(Response::Completed);
    rec = asEdited;
    MessageArgs args;
    args.error = e;
    // A duplicate key names the key that clashes; any other error gets the general message.
    if (e.is(ErrorCode::DuplicateKey)) {
        args.key = duplicatedKeyName(m_ctx, m_id);
        m_ctx.messages().show(24, args);
    } else {
        m_ctx.messages().show(14, args);
    }
    return false;
}

bool FormController::acceptChange()
{
    // An unchanged record closes as completed without writing.
    if (m_ctx.record(m_id).sameValues(m_asOpened))
        return close(Response::Completed);
    for (;;) {
        switch (SaveWithRules(m_ctx, m_id, tableDef(m_id).formRecall, m_companions)) {
        case SaveResult::Done:
            return close(Response::Completed);
        case SaveResult::ChangedElsewhere:
            // The record now read becomes the new baseline and the form stays open, so another OK
            // is compared with these values.
            m_asOpened = m_ctx.record(m_id);
            return false;
        case SaveResult::Failed:
            break;
        }
        // Yes saves again, No closes as cancelled, and any other button keeps the form open.
        switch (m_ctx.messages().show(16)) {
        case Button::Yes:
            continue;
        case Button::No:
            return close(Response::Cancelled);
        default:
            return false;
        }
    }
}

void FormController::cancel()
{
    // Removing the reserved task also removes script lines and links added under its number,
    // which would otherwise pass to the next task given the same number.
    if (m_reserved)
        DeleteWithRules(m_ctx, m_id);
    close(Response::Cancelled);
}

QString duplicatedKeyName(RecordContext &ctx, TableId id)
{
    const TableDef &def = tableDef(id);
    const Record &rec = ctx.record(id);
    Connection &c = *ctx.connection(id);
    // The first unique key is kept as the answer when no key shows a clashing row.
    int firstUnique = -1;
    for (int key = 0; key < int(def.keys.size()); ++key) {
        const KeyDef &k = def.keys[key];
        if (!k.has(Unique))
            continue;
        if (firstUnique < 0)
            firstUnique = key;
        bool allBlank = true;
        KeyRead read(def, key);
        for (int field : k.components) {
            allBlank = allBlank && rec.isBlank(field);
            if (k.has(NoCase) && def.fields[field].isText())
                read.whereNoCase(field, rec.value(field));
            else
                read.where(field, rec.value(field));
        }
        // A key left wholly blank is skipped for a blanks-out key, since such records are not in
        // that key.
        if (allBlank && k.has(BlanksOut))
            continue;
        std::vector<Record> rows;
        // Two rows are enough: the record's own stored row plus at most one other. A read error
        // skips the key.
        if (!read.limit(2).read(c, &rows).ok())
            continue;
        for (const Record &row : rows) {
            // Rows at the record's own position are the record itself and are not a clash.
            if (row.position() != rec.position())
                return def.keyDisplayName(key);
        }
    }
    return firstUnique >= 0 ? def.keyDisplayName(firstUnique) : QString();
}

} // namespace store
