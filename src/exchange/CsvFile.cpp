#include "exchange/CsvFile.h"

#include "exchange/CsvLine.h"
#include "store/Text.h"

#include <QStringDecoder>

#include <cerrno>

namespace exchange {

namespace {

// Where a record stands after one more stretch of its text, for telling whether a line end
// falls inside a quoted field.
enum class Scan { FieldStart, Unquoted, Quoted, QuoteSeen, Broken };

// `strict`: a closing quote must be followed by a comma or the line end, as in the files
// spreadsheets write; text that breaks this was never meant to go on over a line end.
Scan scan(QStringView text, Scan state, bool strict = false)
{
    for (const QChar c : text) {
        switch (state) {
        case Scan::FieldStart:
            state = c == u'"' ? Scan::Quoted : c == u',' ? Scan::FieldStart : Scan::Unquoted;
            break;
        case Scan::Unquoted:
            if (c == u',')
                state = Scan::FieldStart;
            break;
        case Scan::Quoted:
            if (c == u'"')
                state = Scan::QuoteSeen;
            break;
        case Scan::QuoteSeen:
            // A doubled quote is part of the text; any other character after the closing
            // quote is passed over.
            if (strict && c != u'"' && c != u',' && c != u'\r' && c != u'\n')
                return Scan::Broken;
            state = c == u'"' ? Scan::Quoted : Scan::FieldStart;
            break;
        case Scan::Broken:
            return state;
        }
    }
    return state;
}

constexpr qint64 ChunkBytes = 1 << 20;
constexpr qint64 BinarySniffBytes = 1 << 16;
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

} // namespace

QString FileError::message() const
{
    return QStringLiteral("Error #%1 - %2").arg(code).arg(text);
}

bool CsvFileWriter::fail()
{
    m_error = {errno, m_file.errorString()};
    return false;
}

bool CsvFileWriter::create()
{
    // Unbuffered: the batches are the buffer, and a failure is told as a batch is written.
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
           fail();
}

void CsvFileWriter::addLine(const QString &line)
{
    m_pending += line.toUtf8();
    m_pending += "\r\n";
}

bool CsvFileWriter::flush()
{
    if (m_file.write(m_pending) == m_pending.size()) {
        m_written += m_pending.size();
        m_pending.clear();
        return true;
    }
    fail();
    // Part of a batch may have gone: the file goes back to its last complete line.
    m_file.resize(m_written);
    m_file.seek(m_written);
    return false;
}

bool CsvFileWriter::close()
{
    const bool flushed = m_pending.isEmpty() || flush();
    m_file.close();
    return flushed;
}

bool CsvRecordReader::open()
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = {errno, m_file.errorString()};
        return false;
    }
    // The whole file is one or the other: a byte that is not UTF-8 anywhere makes it
    // Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!m_file.atEnd() && !utf8.hasError()) {
        // The bytes are decoded only when made a text.
        [[maybe_unused]] const QString chunk = utf8.decode(m_file.read(ChunkBytes));
    }
    m_utf8 = !utf8.hasError();
    m_file.seek(0);
    m_start = m_file.peek(ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
    m_binary = m_file.peek(BinarySniffBytes).contains('\0');
    rewind();
    return true;
}

void CsvRecordReader::rewind()
{
    m_file.seek(m_start);
    m_lineNumber = 0;
}

QString CsvRecordReader::decode(const QByteArray &bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : store::fromWindows1252(bytes);
}

std::optional<QString> CsvRecordReader::readLine(QString *ending)
{
    if (m_file.atEnd())
        return std::nullopt;
    QByteArray bytes = m_file.readLine();
    ++m_lineNumber;
    ending->clear();
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        *ending = QStringLiteral("\n");
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
            ending->prepend(u'\r');
        }
    }
    return decode(bytes);
}

std::optional<CsvRecord> CsvRecordReader::next()
{
    QString ending;
    std::optional<QString> first = readLine(&ending);
    if (!first)
        return std::nullopt;
    CsvRecord record{*first, m_lineNumber};
    if (record.text.size() > MaxLineChars) {
        record.text.clear();
        record.problem = CsvRecord::Problem::TooLong;
        return record;
    }
    const qint64 afterFirst = m_file.pos();
    Scan state = scan(record.text, Scan::FieldStart);
    while (state == Scan::Quoted) {
        QString more = ending;
        std::optional<QString> line = readLine(&ending);
        if (line) {
            more += *line;
            state = scan(more, Scan::Quoted, true);
        }
        if (!line || state == Scan::Broken || record.text.size() + more.size() > MaxLineChars) {
            // Never closed: the first line is the record, the rest are records again.
            m_file.seek(afterFirst);
            m_lineNumber = record.lineNumber;
            record.text = *first;
            record.problem = CsvRecord::Problem::Unclosed;
            return record;
        }
        record.text += more;
    }
    return record;
}

} // namespace exchange
