/*
 * Splits a file into lines across repeated readSome calls, carrying a line cut by a block boundary
 * in m_pending until its LF arrives. Reading stops at the size taken in open, or sooner when the
 * file shrinks.
 */
#include "toolkit/TextFileReader.h"

namespace toolkit {

namespace {

QByteArrayView withoutCarriageReturn(QByteArrayView line)
{
    // Drops one CR so a CR LF line equals its LF form.
    return line.endsWith('\r') ? line.chopped(1) : line;
}

} // namespace

TextFileReader::TextFileReader(const QString &path, TextLines &lines) : m_file(path), m_lines(lines)
{}

bool TextFileReader::open()
{
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = m_file.size();
    m_lines.reserve(m_size);
    return true;
}

qint64 TextFileReader::readSome(qint64 bytes)
{
    const qint64 goal = m_read + bytes;
    while (m_read < goal && !atEnd()) {
        // Bounded by the size at open, so bytes appended later are never read.
        const QByteArray block = m_file.read(std::min(goal, m_size) - m_read);
        if (block.isEmpty()) { // shortened by another program meanwhile
            m_size = m_read;
            break;
        }
        m_read += block.size();
        QByteArrayView rest(block);
        for (qsizetype end = rest.indexOf('\n'); end >= 0; end = rest.indexOf('\n')) {
            if (m_pending.isEmpty()) {
                m_lines.append(withoutCarriageReturn(rest.first(end)));
            } else {
                m_pending.append(rest.first(end));
                m_lines.append(withoutCarriageReturn(m_pending));
                m_pending.clear();
            }
            rest = rest.sliced(end + 1);
        }
        m_pending.append(rest);
    }
    // A last line without an LF is still kept.
    if (atEnd() && !m_pending.isEmpty()) {
        m_lines.append(withoutCarriageReturn(m_pending));
        m_pending.clear();
    }
    return m_read;
}

} // namespace toolkit
