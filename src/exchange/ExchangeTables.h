#pragma once

#include "store/TableDef.h"

#include <QString>

#include <vector>

// What each table exchanges with comma-delimited files: the fields an export offers with their
// pictures, in order, and the fields an import can fill.
namespace exchange {

struct ExchangeField {
    int field;
    const char *picture;
};

struct ExchangeDecl {
    const char *exportProcedure; // where the windows' places are kept
    const char *importProcedure;
    const char *what; // the table as the import's failure names it: "Cannot ADD to Schedule!"
    const char *exportCaption; // the progress window's activity lines
    store::TableId table;
    int exportKey; // the order records are written in
    std::vector<ExchangeField> exported;
    std::vector<int> targets;
    // Given one above the highest on import, as new records are; -1 for none.
    int numberField = -1;
};

const ExchangeDecl &ScheduleExchange();
const ExchangeDecl &ContactExchange();
const ExchangeDecl &TodoExchange();

// A field as the lists and the field-name line name it: "SCH:Description".
QString exchangeName(store::TableId table, int field);

} // namespace exchange
