#include "toolkit/TextLines.h"

#include <algorithm>

namespace toolkit {

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the line's first `chars` characters (a character here is what QString counts:
// a code point outside the basic plane counts two, as it takes two UTF-16 units).
qsizetype prefixBytes(QByteArrayView line, int chars)
{
    qsizetype at = 0;
    int counted = 0;
    while (at < line.size() && counted < chars) {
        const auto lead = static_cast<unsigned char>(line[at]);
        const int units = lead >= 0xF0 ? 2 : 1;
        if (counted + units > chars)
            break;
        counted += units;
        ++at;
        while (at < line.size() && isContinuationByte(line[at]))
            ++at;
    }
    return at;
}

} // namespace

void TextLines::append(QByteArrayView line)
{
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
    const QByteArrayView kept = ascii ? line.first(std::min<qsizetype>(line.size(), MaxLineChars))
                                      : line.first(prefixBytes(line, MaxLineChars));
    m_starts.push_back(quint64(m_text.size()) | (ascii ? 0 : NonAsciiBit));
    m_text.append(kept);
}

void TextLines::clear()
{
    m_text.clear();
    m_text.squeeze();
    m_starts.clear();
    m_starts.shrink_to_fit();
}

QByteArrayView TextLines::bytes(qsizetype row) const
{
    const qsizetype from = start(row);
    const qsizetype to = row + 1 < count() ? start(row + 1) : m_text.size();
    return QByteArrayView(m_text).sliced(from, to - from);
}

qsizetype TextLines::memoryUsed() const
{
    return m_text.capacity() + qsizetype(m_starts.capacity() * sizeof(quint64));
}

} // namespace toolkit
