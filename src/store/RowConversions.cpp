#include "store/RowConversions.h"

#include "store/ClipboardEntries.h"

namespace store {

namespace {

struct RowConversion {
    TableId table;
    int beforeVersion; // applies to records stored under an older version than this
    StoreError (*convert)(Connection &c, const QString &table);
};

// Each step once, in the order the versions came.
const RowConversion Conversions[] = {
    {TableId::Clipboard, 4, clipboard::signAgain},
};

} // namespace

StoreError convertRows(Connection &c, const TableDef &def, const QString &table, int fromVersion)
{
    for (const RowConversion &step : Conversions) {
        if (step.table != def.id || fromVersion >= step.beforeVersion)
            continue;
        if (StoreError e = step.convert(c, table); !e.ok())
            return e;
    }
    return {};
}

} // namespace store
