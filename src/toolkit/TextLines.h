#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace toolkit {

// The lines of a text file as a viewer keeps them: one buffer of UTF-8 text and where each
// line starts, so a file of a million lines costs little more than its own size. A line keeps
// its first MaxLineChars characters. A line that is not UTF-8 is read as Windows-1252.
class TextLines final {
public:
    static constexpr int MaxLineChars = 255;

    // Room for this many bytes of text, so loading a file of known size never copies it.
    void reserve(qsizetype bytes) { m_text.reserve(bytes); }
    // Adds a line (without its line end).
    void append(QByteArrayView line);
    void clear();

    qsizetype count() const { return qsizetype(m_starts.size()); }
    // The characters of the longest line kept.
    qsizetype longest() const { return m_longest; }
    QString line(qsizetype row) const { return QString::fromUtf8(bytes(row)); }
    QByteArrayView bytes(qsizetype row) const;
    // Whether the line is plain ASCII, so it can be compared byte by byte.
    bool isAscii(qsizetype row) const { return !(m_starts[size_t(row)] & NonAsciiBit); }
    // Bytes held: text and line index together.
    qsizetype memoryUsed() const;

private:
    static constexpr quint64 NonAsciiBit = quint64(1) << 63;

    qsizetype start(qsizetype row) const { return qsizetype(m_starts[size_t(row)] & ~NonAsciiBit); }

    QByteArray m_text;
    std::vector<quint64> m_starts;
    qsizetype m_longest = 0;
};

} // namespace toolkit
