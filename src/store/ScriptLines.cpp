#include "store/ScriptLines.h"

#include "store/KeyRead.h"
#include "store/tables/Scripting.h"

namespace store {

StoreError readScriptLines(Connection &c, qint64 taskId, std::vector<Record> *lines)
{
    Record first(SCR::table());
    first.setNumber(SCR::ID, taskId);
    return KeyRead(SCR::table(), SCR::KeyID).from(first).where(SCR::ID, taskId).read(c, lines);
}

qint64 lastScriptSequence(Connection &c, qint64 taskId)
{
    Record last(SCR::table());
    if (!KeyRead(SCR::table(), SCR::KeyID).backward().where(SCR::ID, taskId).first(c, &last).ok())
        return 0;
    return last.number(SCR::Sequence);
}

} // namespace store
