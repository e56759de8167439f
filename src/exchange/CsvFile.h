#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The exchange file itself: lines written one at a time on export, records read one at a time
// on import.
namespace exchange {

// Why a file operation failed, as the messages give it: "Error #" code " - " text.
struct FileError {
    int code = 0;
    QString text;
    QString message() const;
};

// Writes an export file line by line, each ended by CR LF, in UTF-8. Lines are kept until
// flushed, a batch at a time; a batch that cannot be written is taken back out of the file
// whole, so a file cut short by Cancel or an error holds complete lines only.
class CsvFileWriter final {
public:
    explicit CsvFileWriter(const QString &path) : m_file(path) {}

    // Creates the file, replacing one of the name. False: the reason is in error().
    bool create();
    void addLine(const QString &line);
    // Writes the lines added since the last flush. False: the reason is in error(), and the
    // lines are still held for another try.
    bool flush();
    // Gives up the lines not yet written, after a failure that has been told.
    void dropPending() { m_pending.clear(); }
    bool close();
    const FileError &error() const { return m_error; }
    QString fileName() const { return m_file.fileName(); }

private:
    bool fail();

    QFile m_file;
    FileError m_error;
    QByteArray m_pending;
    qint64 m_written = 0;
};

// One record of an import file: its text without the line end, and the line it starts on.
struct CsvRecord {
    enum class Problem {
        None,
        Unclosed, // a quote never closed: the record is its first line alone
        TooLong,  // longer than a line may be; its text is not kept
    };
    QString text;
    qint64 lineNumber = 0;
    Problem problem = Problem::None;
};

// Reads an import file record by record. The file is UTF-8 (with or without a byte-order mark),
// UTF-16 with its byte-order mark, or else Windows-1252; a UTF-8 file with a few lines that are
// not UTF-8 has those lines read as Windows-1252, and says which. A line ends with LF, CR LF,
// any run of CR before LF (what Python's csv module writes on Windows when the file was not
// opened with newline=''), or a CR alone (old Mac files). A quoted field may hold line ends, as
// spreadsheets and our own export write them, so a record goes on over the next lines while a
// quote is open; a quote still open at the end of the file or past the longest line leaves the
// record its first line alone, and the lines after it are records of their own again.
class CsvRecordReader final {
public:
    explicit CsvRecordReader(const QString &path);
    ~CsvRecordReader();

    // Opens the file for reading and looks it through once. False: the reason is in error().
    bool open();
    // Bytes in all and read so far, for progress.
    qint64 size() const;
    qint64 position() const { return m_bufferStart + m_at; }
    const FileError &error() const { return m_error; }
    QString fileName() const { return m_file.fileName(); }
    // No text file holds a NUL byte: this is a picture, a program or the like.
    bool isBinary() const { return m_binary; }
    // The lines of the file, as the reader ends them.
    qint64 lineCount() const { return m_lineCount; }
    // The lines read so far.
    qint64 linesRead() const { return m_lineNumber; }
    // The lines read as Windows-1252 in a file that is otherwise UTF-8: their letters may be
    // wrong. Empty for a file wholly in one encoding.
    const QList<qint64> &linesInDoubt() const { return m_linesInDoubt; }

    // The next record, or nothing at the end of the file (or on an error, in error()).
    std::optional<CsvRecord> next();
    // Back before the first record.
    void rewind();

private:
    // The next line's bytes without its end (given in `ending`); nothing at the end.
    std::optional<QByteArray> readRawLine(QByteArray *ending);
    std::optional<QString> readLine(QString *ending);
    void seek(qint64 position);
    QString decode(const QByteArray &bytes) const;

    enum class Encoding { Utf8, Windows1252, Mixed };

    QFile m_file;
    std::unique_ptr<QIODevice> m_converted; // a UTF-16 file as UTF-8
    QIODevice *m_device = nullptr;
    FileError m_error;
    Encoding m_encoding = Encoding::Utf8;
    qint64 m_start = 0; // after a byte-order mark
    qint64 m_lineNumber = 0;
    qint64 m_lineCount = 0;
    QList<qint64> m_linesInDoubt;
    bool m_binary = false;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0; // where the buffer's first byte stands in the file
    qsizetype m_at = 0;       // the next byte to read, in the buffer
};

} // namespace exchange
