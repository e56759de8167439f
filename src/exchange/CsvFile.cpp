#include "exchange/CsvFile.h"

#include "exchange/CsvLine.h"
#include "store/Text.h"

#include <QBuffer>
#include <QStringDecoder>

#include <algorithm>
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
const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LeMark("\xFF\xFE");
const QByteArray Utf16BeMark("\xFE\xFF");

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

CsvRecordReader::CsvRecordReader(const QString &path) : m_file(path), m_device(&m_file) {}

CsvRecordReader::~CsvRecordReader() = default;

qint64 CsvRecordReader::size() const
{
    return m_device->size();
}

bool CsvRecordReader::open()
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = {errno, m_file.errorString()};
        return false;
    }
    const QByteArray head = m_file.peek(BinarySniffBytes);
    const bool utf16le = head.startsWith(Utf16LeMark);
    if (utf16le || head.startsWith(Utf16BeMark)) {
        // Spreadsheets' "Unicode text": read as the UTF-8 it says.
        QStringDecoder utf16(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = utf16.decode(m_file.readAll());
        auto *converted = new QBuffer;
        converted->setData(text.toUtf8());
        converted->open(QIODevice::ReadOnly);
        m_converted.reset(converted);
        m_device = converted;
    } else {
        m_binary = head.contains('\0');
    }
    m_start = m_device->peek(Utf8Mark.size()) == Utf8Mark ? Utf8Mark.size() : 0;
    // One look through: the lines, and which of those beyond ASCII are UTF-8.
    seek(m_start);
    qint64 line = 0;
    qint64 utf8Lines = 0;
    QList<qint64> notUtf8;
    QByteArray ending;
    while (const std::optional<QByteArray> bytes = readRawLine(&ending)) {
        ++line;
        if (std::all_of(bytes->begin(), bytes->end(), [](char c) { return uchar(c) < 0x80; }))
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        [[maybe_unused]] const QString text = utf8.decode(*bytes);
        if (utf8.hasError())
            notUtf8 << line;
        else
            ++utf8Lines;
    }
    m_lineCount = line;
    if (notUtf8.isEmpty())
        m_encoding = Encoding::Utf8;
    else if (utf8Lines == 0)
        m_encoding = Encoding::Windows1252;
    else {
        m_encoding = Encoding::Mixed;
        m_linesInDoubt = notUtf8;
    }
    rewind();
    return true;
}

void CsvRecordReader::rewind()
{
    seek(m_start);
    m_lineNumber = 0;
}

void CsvRecordReader::seek(qint64 position)
{
    if (position >= m_bufferStart && position <= m_bufferStart + m_buffer.size()) {
        m_at = position - m_bufferStart;
        return;
    }
    m_device->seek(position);
    m_buffer.clear();
    m_bufferStart = position;
    m_at = 0;
}

QString CsvRecordReader::decode(const QByteArray &bytes) const
{
    switch (m_encoding) {
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Windows1252:
        return store::fromWindows1252(bytes);
    case Encoding::Mixed:
        break;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? store::fromWindows1252(bytes) : text;
}

std::optional<QByteArray> CsvRecordReader::readRawLine(QByteArray *ending)
{
    qsizetype from = m_at;
    for (;;) {
        qsizetype end = from;
        while (end < m_buffer.size() && m_buffer.at(end) != '\n' && m_buffer.at(end) != '\r')
            ++end;
        // A run of CRs is a line end of its own only once what follows it is known.
        qsizetype runEnd = end;
        while (runEnd < m_buffer.size() && m_buffer.at(runEnd) == '\r')
            ++runEnd;
        const bool known = runEnd < m_buffer.size() || m_device->atEnd();
        if (known && (end < m_buffer.size() || m_at < m_buffer.size())) {
            QByteArray line = m_buffer.mid(m_at, end - m_at);
            if (end == m_buffer.size()) {
                ending->clear(); // the last line, without an end
                m_at = end;
            } else if (runEnd < m_buffer.size() && m_buffer.at(runEnd) == '\n') {
                *ending = runEnd > end ? QByteArray("\r\n") : QByteArray("\n");
                m_at = runEnd + 1;
            } else {
                *ending = "\r";
                m_at = end + 1;
            }
            return line;
        }
        if (m_device->atEnd())
            return std::nullopt;
        // Keep only what is still to be read, then read on.
        m_buffer.remove(0, m_at);
        m_bufferStart += m_at;
        from = end - m_at;
        m_at = 0;
        m_buffer += m_device->read(ChunkBytes);
    }
}

std::optional<QString> CsvRecordReader::readLine(QString *ending)
{
    QByteArray end;
    const std::optional<QByteArray> bytes = readRawLine(&end);
    if (!bytes)
        return std::nullopt;
    ++m_lineNumber;
    *ending = QString::fromLatin1(end);
    return decode(*bytes);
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
    const qint64 afterFirst = position();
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
            seek(afterFirst);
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
