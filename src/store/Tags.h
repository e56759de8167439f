#pragma once

#include "store/Record.h"
#include "store/StoreError.h"

#include <QList>
#include <QString>

#include <vector>

// Marks on records (TagFile_): a mark names a table by its number and a record by its position,
// and carries a value of its own. The marks of this program are all in set 0.
namespace store {

class Connection;

// Marks the record, or gives its mark the new value.
StoreError SetTag_(Connection &tags, int table, qint64 position, const QString &value);
// Removes the record's mark where it has one.
StoreError ClrTag_(Connection &tags, int table, qint64 position);
// Marks, or unmarks, several records in one transaction; a mark's value is the record's field.
StoreError setTags(Connection &tags, int table, const std::vector<Record> &records, int valueField);
StoreError clearTags(Connection &tags, int table, const std::vector<Record> &records);
bool isTagged(Connection &tags, int table, qint64 position, StoreError *error);
// The positions of the table's marked records, in order.
QList<qint64> taggedPositions(Connection &tags, int table, StoreError *error);

// A slice of counting a table's marks: up to `limit` marks after the position, the last
// position counted, and how many there were (fewer than asked at the end).
StoreError countTagsAfter(Connection &tags, int table, qint64 after, int limit, int *counted,
                          qint64 *last);
// Empties the whole file in one go when it holds marks of this table only, taking the file for
// at most `waitMs`; false (with no error) when it holds others or stayed busy.
StoreError emptyTagsQuickly(Connection &tags, int table, int waitMs, bool *emptied);
// A slice of clearing a table's marks one by one: up to `limit` of them.
StoreError deleteSomeTags(Connection &tags, int table, int limit, int *deleted);

} // namespace store
