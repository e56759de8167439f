/*
 * Reads, restores and measures a task's script lines through the KeyID key, limited to the task's
 * id. restoreScriptLines reads the stored lines inside its own transaction and leaves them alone
 * when they match the given ones in value and order; otherwise it deletes every stored line and
 * adds copies of the given ones.
 */
#include "store/ScriptLines.h"

#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/RecordIo.h"
#include "store/tables/Scripting.h"

#include <algorithm>

namespace store {

StoreError readScriptLines(Connection &c, qint64 taskId, std::vector<Record> *lines)
{
    // The read starts from a record holding the task's id, so it begins at the task's first line.
    Record first(SCR::table());
    first.setNumber(SCR::ID, taskId);
    return KeyRead(SCR::table(), SCR::KeyID).from(first).where(SCR::ID, taskId).read(c, lines);
}

StoreError restoreScriptLines(Connection &c, qint64 taskId, const std::vector<Record> &lines)
{
    if (StoreError e = c.begin(); !e.ok())
        return e;
    std::vector<Record> now;
    StoreError e = readScriptLines(c, taskId, &now);
    // Equal only in count and in each pair's values, in order.
    const bool unchanged =
        e.ok() && std::equal(now.begin(), now.end(), lines.begin(), lines.end(),
                             [](const Record &a, const Record &b) { return a.sameValues(b); });
    for (std::size_t i = 0; e.ok() && !unchanged && i < now.size(); ++i)
        e = deleteRecord(c, SCR::table(), now[i].position());
    for (std::size_t i = 0; e.ok() && !unchanged && i < lines.size(); ++i) {
        Record line = lines[i];
        line.setStored(0, 0);
        e = addRecord(c, &line);
    }
    if (!e.ok()) {
        c.rollback();
        return e;
    }
    return c.commit();
}

qint64 lastScriptSequence(Connection &c, qint64 taskId)
{
    Record last(SCR::table());
    // Read backward, the first record found is the task's last by key order; any failed read,
    // including a task with no line, gives 0.
    if (!KeyRead(SCR::table(), SCR::KeyID).backward().where(SCR::ID, taskId).first(c, &last).ok())
        return 0;
    return last.number(SCR::Sequence);
}

} // namespace store
