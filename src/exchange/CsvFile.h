#pragma once

#include <QFile>
#include <QString>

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

// Reads an import file record by record. The file is UTF-8 (with or without a byte-order mark)
// or else Windows-1252, its lines ended by CR LF or LF. A quoted field may hold line ends, as
// spreadsheets and our own export write them, so a record goes on over the next lines while a
// quote is open; a quote still open at the end of the file or past the longest line leaves
// the record its first line alone, and the lines after it are records of their own again.
class CsvRecordReader final {
public:
    explicit CsvRecordReader(const QString &path) : m_file(path) {}

    // Opens the file for reading. False: the reason is in error().
    bool open();
    qint64 size() const { return m_file.size(); }
    // Bytes read so far, for progress.
    qint64 position() const { return m_file.pos(); }
    const FileError &error() const { return m_error; }
    QString fileName() const { return m_file.fileName(); }
    // No text file holds a NUL byte: this is a picture, a program or the like.
    bool isBinary() const { return m_binary; }

    // The next record, or nothing at the end of the file (or on an error, in error()).
    std::optional<CsvRecord> next();
    // Back before the first record.
    void rewind();

private:
    std::optional<QString> readLine(QString *ending);
    QString decode(const QByteArray &bytes) const;

    QFile m_file;
    FileError m_error;
    bool m_utf8 = true;
    qint64 m_start = 0; // after a byte-order mark
    qint64 m_lineNumber = 0;
    bool m_binary = false;
};

} // namespace exchange
