/*
 * Searches text lines for a query, row by row up or down from a given row. LineMatcher prepares
 * the query once: trailing blanks dropped, upper-cased unless case matters, and, for an ASCII
 * query, a Boyer-Moore-Horspool searcher over bytes. Plain ASCII lines are searched as bytes;
 * other lines are decoded into one reused buffer, upper-cased the same way and searched with
 * QString::indexOf.
 */
#include "toolkit/TextSearch.h"

#include <QStringDecoder>

#include <algorithm>
#include <functional>

namespace toolkit {

namespace {

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Each character in its upper case, one for one (a "ß" stays itself, as it has no single
// upper-case letter), in place: the search puts a million lines in upper case.
void toUpperInPlace(QString &text)
{
    QChar *c = text.data();
    QChar *const end = c + text.size();
    for (; c != end; ++c) {
        const char16_t unit = c->unicode();
        // ASCII is handled inline, without the Unicode tables.
        if (unit < 0x80) {
            if (unit >= u'a' && unit <= u'z')
                *c = QChar(char16_t(unit - u'a' + u'A'));
        } else if (c->isHighSurrogate() && c + 1 != end && c[1].isLowSurrogate()) {
            // A surrogate pair is upper-cased as one code point and written back as two units,
            // skipping its low half.
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c[0], c[1]));
            c[0] = QChar(QChar::highSurrogate(upper));
            c[1] = QChar(QChar::lowSurrogate(upper));
            ++c;
        } else {
            *c = QChar(char16_t(QChar::toUpper(char32_t(unit))));
        }
    }
}

bool isAscii(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// "abc  " becomes "abc"; only spaces are dropped.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

bool isBlank(char c)
{
    return c == ' ';
}
bool isBlank(QChar c)
{
    return c == u' ';
}

template <typename Text> bool isWholeWordAt(const Text &line, qsizetype at, qsizetype length)
{
    const qsizetype after = at + length;
    // Only a space or a line end bounds a word: in "a cat." the text "cat" at 2 is not a whole
    // word, as '.' follows.
    return (at == 0 || isBlank(line[at - 1])) && (after >= line.size() || isBlank(line[after]));
}

} // namespace

LineMatcher::LineMatcher(const TextQuery &query)
    : m_text(withoutTrailingBlanks(query.text)), m_wholeWord(query.wholeWord),
      m_matchCase(query.matchCase)
{
    // The query is upper-cased once so each line only needs the same treatment.
    if (!m_matchCase)
        toUpperInPlace(m_text);
    // A query beyond ASCII gets no byte searcher, which matches relies on for ASCII lines.
    if (!isAscii(m_text))
        return;
    m_ascii = m_text.toLatin1();
    const char *first = m_ascii.constData();
    const char *last = first + m_ascii.size();
    if (m_matchCase) {
        m_find = [searcher = std::boyer_moore_horspool_searcher(first, last)](
                     const char *from, const char *to) { return searcher(from, to).first; };
    } else {
        // Both fold ASCII case, so lower-case line bytes match the upper-cased query without
        // converting the line.
        const auto hash = [](char c) { return std::hash<char>()(asciiUpper(c)); };
        const auto equal = [](char a, char b) { return asciiUpper(a) == asciiUpper(b); };
        m_find = [searcher = std::boyer_moore_horspool_searcher(first, last, hash, equal)](
                     const char *from, const char *to) { return searcher(from, to).first; };
    }
}

bool LineMatcher::matches(const TextLines &lines, qsizetype row) const
{
    if (lines.isAscii(row)) {
        // A text beyond ASCII, even in upper case, is never in a line of plain ASCII.
        return m_find && matchesBytes(lines.bytes(row));
    }
    // Decoded into the same buffer line after line: a search over a million lines makes no
    // million strings.
    const QByteArrayView bytes = lines.bytes(row);
    // A UTF-8 line never decodes to more UTF-16 units than it has bytes, so this size is enough;
    // truncate then trims to the units written.
    m_line.resize(bytes.size());
    QStringDecoder decoder(QStringDecoder::Utf8);
    m_line.truncate(decoder.appendToBuffer(m_line.data(), bytes) - m_line.data());
    if (!m_matchCase)
        toUpperInPlace(m_line);
    return matchesText(m_line);
}

bool LineMatcher::matchesBytes(QByteArrayView line) const
{
    const char *end = line.data() + line.size();
    const char *found = m_find(line.data(), end);
    // An empty query is found at the line's start, which in an empty line equals end, so reaching
    // end counts as no match only for a non-empty query.
    if (found == end && !m_ascii.isEmpty())
        return false;
    return !m_wholeWord || isWholeWordAt(line, found - line.data(), m_ascii.size());
}

bool LineMatcher::matchesText(const QString &line) const
{
    const qsizetype at = line.indexOf(m_text);
    if (at < 0)
        return false;
    return !m_wholeWord || isWholeWordAt(line, at, m_text.size());
}

qsizetype findLine(const TextLines &lines, const TextQuery &query, qsizetype from)
{
    const LineMatcher matcher(query);
    const qsizetype step = query.down ? 1 : -1;
    // The search starts next to from, not on it: from -1 searching down starts at row 0; -1 is
    // returned when no row matches.
    for (qsizetype row = from + step; row >= 0 && row < lines.count(); row += step) {
        if (matcher.matches(lines, row))
            return row;
    }
    return -1;
}

} // namespace toolkit
