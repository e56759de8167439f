/*
 * Drives an export in steps. writeNames writes the line of field names; each step then reads the
 * next batch of records in exchange-key order, starting after the last record written, turns each
 * record into one line and flushes the lines. A step's records count as written only once their
 * flush succeeds. A flush that fails and is not retried marks the run both done and failed.
 */
#include "exchange/ExportRun.h"

#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExchangeValues.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Tables.h"

namespace exchange {

ExportRun::ExportRun(store::RecordContext &ctx, const ExchangeDecl &decl,
                     std::vector<ExportColumn> columns, CsvFileWriter &file)
    : m_ctx(ctx), m_decl(decl), m_columns(std::move(columns)), m_file(file)
{}

bool ExportRun::flush()
{
    // Flushing repeats until it succeeds or the user picks any button other than Retry. Giving up
    // sets done, so every later step returns at once.
    while (!m_file.flush()) {
        if (m_ctx.messages().retry(QStringLiteral("Cannot ADD to ") + m_file.fileName(),
                                   m_file.error().message()) != store::Button::Retry) {
            m_done = m_failed = true;
            return false;
        }
    }
    return true;
}

bool ExportRun::writeNames()
{
    m_line.start();
    for (const ExportColumn &column : m_columns)
        m_line.append(exchangeName(m_decl.table, column.field), FieldKind::Text, true);
    m_file.addLine(m_line.line());
    return flush();
}

qint64 ExportRun::total() const
{
    qint64 count = 0;
    if (!store::countRecords(*m_ctx.connection(m_decl.table), store::tableDef(m_decl.table), &count)
             .ok())
        return 0;
    return count;
}

qint64 ExportRun::step(int records)
{
    if (m_done)
        return m_written;
    store::KeyRead read(store::tableDef(m_decl.table), m_decl.exportKey);
    // Starting after the last record written keeps batches from overlapping. The first step has no
    // last record and reads from the start of the key.
    if (m_last)
        read.after(*m_last);
    std::vector<store::Record> rows;
    if (const store::StoreError e =
            read.limit(records).read(*m_ctx.connection(m_decl.table), &rows);
        !e.ok()) {
        m_ctx.messages().show(35, store::argsFor(m_decl.table, e));
        m_done = m_failed = true;
        return m_written;
    }
    for (const store::Record &row : rows) {
        m_line.start();
        for (const ExportColumn &column : m_columns)
            m_line.append(exportedValue(row, column.field, column.picture),
                          pictureKind(column.picture));
        m_file.addLine(m_line.line());
    }
    if (!flush())
        return m_written;
    // The count and the resume point move forward only after a successful flush, so a failed step
    // adds nothing to either.
    m_written += qint64(rows.size());
    if (!rows.empty())
        m_last = rows.back();
    // A short batch means the key has run out: if 25 are asked for and 10 are read, the run is
    // done. A final batch of exactly 25 needs one more step, which reads none.
    m_done = int(rows.size()) < records;
    return m_written;
}

} // namespace exchange
