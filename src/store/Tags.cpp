/*
 * Keeps tags in the tag file. Each tag row marks one record, identified by its table number and
 * row position under the set TagSet, and holds a text value. SetTag_ and ClrTag_ find a tag
 * through PTRKEY and then add, rewrite or delete it. setTags and clearTags run a whole batch of
 * these in one transaction. The remaining functions list, page through or remove the tagged
 * positions of a table, and every query filters on USR = TagSet.
 */
#include "store/Tags.h"

#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/RecordIo.h"
#include "store/Statement.h"
#include "store/tables/TagFile.h"

namespace store {

namespace {

constexpr int TagSet = 0;

// Callers treat RecordNotAvailable from this read as "no tag for that record".
StoreError findTag(Connection &tags, int table, qint64 position, Record *tag)
{
    return KeyRead(TF_::table(), TF_::PTRKEY)
        .where(TF_::USR, TagSet)
        .where(TF_::TBL, table)
        .where(TF_::PTR, position)
        .first(tags, tag);
}

// Runs the writes as one transaction.
template <typename Writes> StoreError inTransaction(Connection &c, Writes writes)
{
    // If begin fails, nothing was opened, so the error is returned without a rollback.
    if (StoreError e = c.begin(); !e.ok())
        return e;
    StoreError e = writes();
    if (e.ok())
        e = c.commit();
    // The rollback's own result is ignored, so the first failure is what the caller sees. The
    // inTransaction check skips the rollback when the connection is no longer in a transaction.
    if (!e.ok() && c.inTransaction())
        c.rollback();
    return e;
}

} // namespace

StoreError SetTag_(Connection &tags, int table, qint64 position, const QString &value)
{
    Record tag(TF_::table());
    StoreError e = findTag(tags, table, position, &tag);
    // When no tag exists, a fresh tag is built from a cleared record. Otherwise the found row
    // keeps its keys and only its value is rewritten.
    if (e.is(ErrorCode::RecordNotAvailable)) {
        tag.clear();
        tag.setNumber(TF_::USR, TagSet);
        tag.setNumber(TF_::TBL, table);
        tag.setNumber(TF_::PTR, position);
        tag.setText(TF_::VAL, value);
        return addRecord(tags, &tag);
    }
    if (!e.ok())
        return e;
    tag.setText(TF_::VAL, value);
    return putRecord(tags, &tag);
}

StoreError ClrTag_(Connection &tags, int table, qint64 position)
{
    Record tag(TF_::table());
    const StoreError e = findTag(tags, table, position, &tag);
    // Clearing a tag that is absent counts as success.
    if (e.is(ErrorCode::RecordNotAvailable))
        return {};
    if (!e.ok())
        return e;
    return deleteRecord(tags, TF_::table(), tag.position());
}

StoreError setTags(Connection &tags, int table, const std::vector<Record> &records, int valueField)
{
    return inTransaction(tags, [&] {
        for (const Record &r : records) {
            // The first failure ends the loop, and inTransaction rolls back every tag written
            // earlier in the batch.
            if (StoreError e = SetTag_(tags, table, r.position(), r.value(valueField).toString());
                !e.ok())
                return e;
        }
        return StoreError();
    });
}

StoreError clearTags(Connection &tags, int table, const std::vector<Record> &records)
{
    return inTransaction(tags, [&] {
        for (const Record &r : records) {
            if (StoreError e = ClrTag_(tags, table, r.position()); !e.ok())
                return e;
        }
        return StoreError();
    });
}

bool isTagged(Connection &tags, int table, qint64 position, StoreError *error)
{
    Record tag(TF_::table());
    const StoreError e = findTag(tags, table, position, &tag);
    // *error is written only for real failures. An absent tag returns false and leaves *error as
    // it was, so callers must initialise it.
    if (!e.ok() && !e.is(ErrorCode::RecordNotAvailable))
        *error = e;
    return e.ok();
}

QList<qint64> taggedPositions(Connection &tags, int table, StoreError *error)
{
    QList<qint64> positions;
    Statement q(tags, QStringLiteral("SELECT PTR FROM TagFile_ WHERE USR = ? AND TBL = ? "
                                     "ORDER BY PTR"));
    q.bindValue(0, TagSet);
    q.bindValue(1, table);
    // On failure the returned list is empty and *error holds the cause.
    if (StoreError e = q.exec(); !e.ok()) {
        *error = e;
        return positions;
    }
    while (q.next())
        positions << q.value(0).toLongLong();
    return positions;
}

// Pages through a table's tags. It counts up to limit tagged positions above after and leaves the
// largest one in *last. With tags at 3, 7 and 9, after 3 and limit 2, *counted is 2 and *last is
// 9. When nothing follows, *counted is 0 and *last is unchanged.
StoreError countTagsAfter(Connection &tags, int table, qint64 after, int limit, int *counted,
                          qint64 *last)
{
    Statement q(tags, QStringLiteral("SELECT PTR FROM TagFile_ WHERE USR = ? AND TBL = ? AND "
                                     "PTR > ? ORDER BY PTR LIMIT ?"));
    q.bindValue(0, TagSet);
    q.bindValue(1, table);
    q.bindValue(2, after);
    q.bindValue(3, limit);
    if (StoreError e = q.exec(); !e.ok())
        return e;
    *counted = 0;
    while (q.next()) {
        ++*counted;
        *last = q.value(0).toLongLong();
    }
    return {};
}

StoreError emptyTagsQuickly(Connection &tags, int table, int waitMs, bool *emptied)
{
    *emptied = false;
    StoreError e;
    const QVariant others = tags.scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM TagFile_ WHERE USR <> %1 OR TBL <> %2)")
            .arg(TagSet)
            .arg(table),
        &e);
    // If any tag belongs to another set or table, nothing is deleted and the result is no error
    // with *emptied false.
    if (!e.ok() || others.toBool())
        return e;
    const int usual = tags.busyTimeout();
    // The short busy timeout bounds how long the whole-file delete waits for a lock, and the usual
    // timeout is restored whatever the outcome.
    tags.setBusyTimeout(waitMs);
    e = inTransaction(tags, [&tags] { return tags.exec(QStringLiteral("DELETE FROM TagFile_")); });
    tags.setBusyTimeout(usual);
    // Losing the lock is not an error here: *emptied stays false, and the caller can remove the
    // tags in chunks through deleteSomeTags instead.
    if (e.is(ErrorCode::FileLocked))
        return {};
    *emptied = e.ok();
    return e;
}

// Removes at most limit of the table's tags in one transaction and reports how many were removed.
// A count of 0 means none are left.
StoreError deleteSomeTags(Connection &tags, int table, int limit, int *deleted)
{
    *deleted = 0;
    return inTransaction(tags, [&] {
        Statement q(tags, QStringLiteral("DELETE FROM TagFile_ WHERE rowid IN (SELECT rowid FROM "
                                         "TagFile_ WHERE USR = ? AND TBL = ? LIMIT ?)"));
        q.bindValue(0, TagSet);
        q.bindValue(1, table);
        q.bindValue(2, limit);
        StoreError e = q.exec();
        if (e.ok())
            *deleted = q.numRowsAffected();
        return e;
    });
}

} // namespace store
