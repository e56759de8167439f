#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace store {
class Connection;
class Record;
class RecordContext;
class StoreError;
} // namespace store

namespace exchange {

class CsvRecordReader;
struct CsvRecord;
struct ExchangeDecl;

// A field of the file, in the order the lines hold them: its picture and the table's fields
// it fills (none when it is not imported).
struct ImportColumn {
    QString picture;
    std::vector<int> targets;
};

// The fields of a file's first line as an import first lists them: their texts, and for each
// the picture of a number when it stands unquoted, else of a text.
struct LineFields {
    QStringList values;
    QStringList pictures;
};
LineFields fieldsOf(const QString &line);

// The file's fields as an import window assigns them: each field's picture and, for each of
// the table's import targets in order, the index of the field that fills it (-1 for none).
struct ImportAssignment {
    QStringList pictures;
    std::vector<int> fieldOfTarget;

    // "Auto": every target without a field takes the first field whose text on the line shown
    // is the target's name, or else names it as a user would (without its prefix, in any
    // letter case, with or without blanks: "To Do" for "TDO:ToDo"); a date or time target
    // gives that field its picture, so that a file we exported reads back as it was written.
    // How many targets were assigned.
    int assignByName(const ExchangeDecl &decl, const QStringList &shownValues);
    // The columns an import reads, one per field of the file.
    std::vector<ImportColumn> columns(const ExchangeDecl &decl) const;
};

// A line that was not imported, or was imported with a loss, and why.
struct LineProblem {
    qint64 line;
    QString text;
    bool imported; // read all the same, short of what the text says
};

// Reads an import file into a table, a few lines at a time: each line's fields fill the
// fields they are assigned to, and the record is added (numbered one above the highest where
// the table numbers its records). A field the line ends before is empty; a table field no
// field is assigned to is blank. A line that cannot be read as a record (too long, not
// text, a value not in its picture) is passed over and told; an add that fails ends the
// import, keeping what was added before it. Nothing already in the table is changed. The
// table must be open in the context.
class ImportRun final {
public:
    ImportRun(store::RecordContext &ctx, const ExchangeDecl &decl,
              std::vector<ImportColumn> columns, CsvRecordReader &file, bool skipNames);

    ~ImportRun();
    ImportRun(const ImportRun &) = delete;
    ImportRun &operator=(const ImportRun &) = delete;

    // Reads up to so many more lines; returns the bytes of the file read so far. The records
    // added are committed a few times a second and at the end, not with every step.
    qint64 step(int lines);
    // Stops here, keeping the records added (after Cancel).
    void finish();
    bool done() const { return m_done; }
    bool failed() const { return m_failed; }
    int added() const { return m_added; }
    // The file's lines read so far.
    qint64 linesRead() const;
    // Lines passed over because they held nothing.
    int blankLines() const { return m_blankLines; }
    const std::vector<LineProblem> &problems() const { return m_problems; }

private:
    // Fills a copy of the record from the line; false (with the problem noted) when the line
    // is not to be imported.
    bool fill(const CsvRecord &line, store::Record *record);
    bool add(store::Connection &c, store::Record *record);
    bool commit();
    void fail(const store::StoreError &e);
    void note(qint64 line, const QString &text, bool imported);

    store::RecordContext &m_ctx;
    const ExchangeDecl &m_decl;
    std::vector<ImportColumn> m_columns;
    CsvRecordReader &m_file;
    bool m_skipNames;
    bool m_started = false;
    qint64 m_nextNumber = 0; // the number the next record takes; 0 until read
    int m_added = 0;
    int m_blankLines = 0;
    int m_pending = 0; // added in the transaction still open
    std::vector<LineProblem> m_problems;
    bool m_done = false;
    bool m_failed = false;
};

} // namespace exchange
