#pragma once

#include "store/Record.h"
#include "store/StoreError.h"

#include <vector>

namespace store {

class Connection;

// A task's script lines in sequence order.
StoreError readScriptLines(Connection &c, qint64 taskId, std::vector<Record> *lines);

// Gives the task exactly these lines, as read before, in one transaction: whatever was written
// to its script since is undone. Nothing is written when they are the lines stored.
StoreError restoreScriptLines(Connection &c, qint64 taskId, const std::vector<Record> &lines);

// The highest sequence number of the task's lines; 0 when it has none.
qint64 lastScriptSequence(Connection &c, qint64 taskId);

} // namespace store
