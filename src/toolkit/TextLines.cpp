#include "toolkit/TextLines.h"

#include "store/Text.h"

#include <QStringDecoder>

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

qsizetype characters(QByteArrayView utf8)
{
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return !isContinuationByte(c); });
}

bool isUtf8(QByteArrayView line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder(line);
    return !decoder.hasError();
}

} // namespace

void TextLines::append(QByteArrayView line)
{
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        const QByteArrayView kept = line.first(std::min<qsizetype>(line.size(), MaxLineChars));
        m_longest = std::max(m_longest, kept.size());
        m_starts.push_back(quint64(m_text.size()));
        m_text.append(kept);
        return;
    }
    // A line of a program that writes the older Windows encoding is read as that, as other
    // text files are.
    const QByteArray utf8 =
        isUtf8(line) ? line.toByteArray() : store::fromWindows1252(line.toByteArray()).toUtf8();
    const QByteArrayView kept = QByteArrayView(utf8).first(prefixBytes(utf8, MaxLineChars));
    m_longest = std::max(m_longest, characters(kept));
    m_starts.push_back(quint64(m_text.size()) | NonAsciiBit);
    m_text.append(kept);
}

void TextLines::clear()
{
    m_text.clear();
    m_text.squeeze();
    m_starts.clear();
    m_starts.shrink_to_fit();
    m_longest = 0;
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
