#pragma once

#include "store/TableDef.h"

#include <QString>

#include <vector>

namespace store {
class Record;
}

namespace toolkit {

// How a value is printed.
enum class Print {
    Text,     // the field's text; wraps at word ends within its column
    Date,     // in the date format of the settings
    Time,     // 12-hour clock
    Number,   // a whole number
    Box,      // a flag, drawn as a check box with its label after it
    LongDate, // the desktop's long date
};

// One value of a record's band.
struct ReportItem {
    int field;
    Print print = Print::Text;
    const char *label = nullptr; // printed before the value ("Last Run:"), or after a box
    int timeField = -1;          // a time printed after the value (a date) with a blank
    int nextLineField = -1;      // a text printed on a line of its own after it, when not blank
    int maxChars = 0;            // a text printed up to this many characters; 0: all of it
    // A text made from the record, printed instead of the field's.
    QString (*made)(const store::Record &) = nullptr;
};

// A column of the band's first row, under its heading; width is relative to the others.
struct ReportColumn {
    const char *heading;
    ReportItem item;
    int width = 1;
};

// A report: one table read in the order of one key (optionally only the records of one
// category), each record laid out as a band under the page heading: a row of columns under
// the headings, then rows of further items side by side.
struct ReportDecl {
    const char *procedure;
    const char *title;
    store::TableId table;
    int key;
    std::vector<ReportColumn> columns;
    std::vector<std::vector<ReportItem>> detailRows = {};
    std::vector<ReportItem> fullWidthItems = {}; // long texts under the band, the page's width
    int categoryField = -1;                      // limits the report to one category when set
    bool landscape = false;
    bool longDateFooter = false; // "Page n" and the date the report was made
    int assumedTotal = 0;        // the progress total when not the table's record count
};

} // namespace toolkit
