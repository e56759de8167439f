/*
 * Reads and writes single records on one connection. Rows are read as rowid, then revision, then
 * the fields in definition order. Changing or deleting a record that was read requires its
 * revision to be unchanged. When no row is affected, the record is read again to tell a record
 * changed elsewhere (RecordChanged) from one already gone (RecordNotFound).
 */
#include "store/RecordIo.h"

#include "store/Connection.h"
#include "store/RawStatement.h"
#include "store/Sql.h"
#include "store/Statement.h"

namespace store {

namespace {

void bindFields(Statement &q, const Record &record)
{
    for (int i = 0; i < int(record.def().fields.size()); ++i)
        q.bindValue(i, record.value(i));
}

} // namespace

void readRow(const QSqlQuery &q, Record *record)
{
    const int fields = int(record->def().fields.size());
    for (int i = 0; i < fields; ++i)
        record->setValue(i, q.value(i + 2));
    record->setStored(q.value(0).toLongLong(), q.value(1).toLongLong());
}

StoreError addRecord(Connection &c, Record *record)
{
    // Imports add many records this way: through SQLite itself.
    RawStatement q(c, sql::insertRecord(record->def()));
    for (int i = 0; i < int(record->def().fields.size()); ++i)
        q.bind(i, record->value(i));
    if (StoreError e = q.exec(); !e.ok())
        return e;
    // A new record starts at revision 1, at the rowid SQLite assigned.
    record->setStored(c.lastInsertRowid(), 1);
    return {};
}

StoreError putRecord(Connection &c, Record *record)
{
    const TableDef &def = record->def();
    Statement q(c, sql::updateRecord(def));
    bindFields(q, *record);
    const int fields = int(def.fields.size());
    // The position and revision are bound after the fields, at indexes n and n + 1 for n fields.
    q.bindValue(fields, record->position());
    q.bindValue(fields + 1, record->revision());
    if (StoreError e = q.exec(); !e.ok())
        return e;
    // One row updated means the stored revision matched; the record's revision goes up by one for
    // the next write.
    if (q.numRowsAffected() == 1) {
        record->setStored(record->position(), record->revision() + 1);
        return {};
    }
    // Nothing was updated. If the row can still be read, its revision differs and the result is
    // RecordChanged; otherwise fetchRecord's RecordNotFound or read error is returned. The row
    // read is not kept.
    Record stored(def);
    const StoreError e = fetchRecord(c, record->position(), &stored);
    return e.ok() ? StoreError(ErrorCode::RecordChanged) : e;
}

StoreError deleteRecord(Connection &c, const TableDef &def, qint64 position)
{
    Statement q(
        c, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sql::quoted(def.internalName)));
    q.bindValue(0, position);
    return q.exec();
}

StoreError deleteReadRecord(Connection &c, const Record &record)
{
    const TableDef &def = record.def();
    Statement q(c, QStringLiteral("DELETE FROM %1 WHERE rowid = ? AND %2 = ?")
                       .arg(sql::quoted(def.internalName), sql::quoted(sql::RevisionColumn)));
    q.bindValue(0, record.position());
    q.bindValue(1, record.revision());
    if (StoreError e = q.exec(); !e.ok())
        return e;
    if (q.numRowsAffected() == 1)
        return {};
    Record stored(def);
    const StoreError e = fetchRecord(c, record.position(), &stored);
    return e.ok() ? StoreError(ErrorCode::RecordChanged) : e;
}

StoreError countRecords(Connection &c, const TableDef &def, qint64 *count)
{
    Statement q(c, QStringLiteral("SELECT count(*) FROM %1").arg(sql::quoted(def.internalName)));
    const StoreError e = q.exec();
    *count = e.ok() && q.next() ? q.value(0).toLongLong() : 0;
    return e;
}

StoreError fetchRecord(Connection &c, qint64 position, Record *record)
{
    const TableDef &def = record->def();
    RawStatement q(c, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                          .arg(sql::selectList(def), sql::quoted(def.internalName)));
    q.bind(0, position);
    if (!q.next())
        return q.error().ok() ? StoreError(ErrorCode::RecordNotFound) : q.error();
    q.readFields(record, 2);
    record->setStored(q.number(0), q.number(1));
    return {};
}

} // namespace store
