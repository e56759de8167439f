#pragma once

#include "exchange/CsvLine.h"
#include "store/Record.h"

#include <QString>

#include <optional>
#include <vector>

namespace store {
class RecordContext;
}

namespace exchange {

class CsvFileWriter;
struct ExchangeDecl;

// A field the export writes, with its picture.
struct ExportColumn {
    int field;
    QString picture;
};

// Writes a table to an export file, a few records at a time, in the order of the table's
// exchange key: one line per record, the chosen fields in the chosen order. The lines of a
// step that cannot be written are offered to be tried again; given up, the export ends with
// the lines of the steps before. The table must be open in the context.
class ExportRun final {
public:
    ExportRun(store::RecordContext &ctx, const ExchangeDecl &decl,
              std::vector<ExportColumn> columns, CsvFileWriter &file);

    // The line of field names; false when it could not be written.
    bool writeNames();
    // How many records the table holds (for the progress); 0 when it cannot be counted.
    qint64 total() const;
    // Writes up to so many more records; returns how many are written in all.
    qint64 step(int records);
    // Through the table, or stopped by a failure.
    bool done() const { return m_done; }
    bool failed() const { return m_failed; }
    qint64 written() const { return m_written; }

private:
    // Writes the lines of a step, offering to try again while it fails.
    bool flush();

    store::RecordContext &m_ctx;
    const ExchangeDecl &m_decl;
    std::vector<ExportColumn> m_columns;
    CsvFileWriter &m_file;
    CsvLineWriter m_line;
    std::optional<store::Record> m_last; // the last record written: the next read starts after
    qint64 m_written = 0;
    bool m_done = false;
    bool m_failed = false;
};

} // namespace exchange
