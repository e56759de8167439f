#pragma once

#include "store/StoreError.h"
#include "store/TableDef.h"

namespace store {

class Connection;

// What a table's records need, beyond their fields copied by name, when they come from an
// older layout version. Runs inside the conversion's transaction, before the keys are made.
StoreError convertRows(Connection &c, const TableDef &def, const QString &table, int fromVersion);

} // namespace store
