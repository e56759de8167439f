/*
 * Builds and takes apart the fields of one comma-delimited line. CsvLineWriter gathers a line in
 * m_line: start clears it, and each append puts a comma before every field but the first, then
 * writes the value quoted or bare according to its kind. CsvFieldReader walks a line view from
 * m_at, returning each field's text and whether it was quoted. It sets m_at to -1 once no field is
 * left.
 */
#include "exchange/CsvLine.h"

#include "store/Text.h"

namespace exchange {

namespace {

// Only spaces count as blank; a tab or any other character makes a field.
bool isBlank(QStringView text)
{
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

} // namespace

// Must be called before each new line; without it the next append would add a comma and continue
// the previous line.
void CsvLineWriter::start()
{
    m_line.clear();
    m_first = true;
}

// With doubleQuotes, a"b is written as "a""b". Without it, the quotes inside are written as they
// are, which is how the name line is written.
void CsvLineWriter::appendQuoted(QStringView value, bool doubleQuotes)
{
    m_line += u'"';
    if (doubleQuotes && value.contains(u'"')) {
        for (const QChar c : value) {
            m_line += c;
            if (c == u'"')
                m_line += u'"';
        }
    } else {
        m_line += value;
    }
    m_line += u'"';
}

void CsvLineWriter::append(const QString &value, FieldKind kind, bool nameLine)
{
    if (!m_first)
        m_line += u',';
    m_first = false;
    // The value is cut to MaxFieldChars before trimming or removing trailing blanks.
    const QString cut = store::cutToChars(value, MaxFieldChars);
    switch (kind) {
    case FieldKind::Number: {
        const QString number = cut.trimmed();
        // A value that is no plain number (a text given a number's picture) would be split
        // or cut short on reading: it is written as text instead.
        if (number.contains(u',') || number.contains(u'"') || number.contains(u'\n') ||
            number.contains(u'\r'))
            appendQuoted(number, true);
        else
            m_line += number;
        break;
    }
    case FieldKind::Text:
        if (nameLine) {
            QString name = store::withoutTrailingBlanks(cut);
            if (name.contains(u'[')) {
                // For example, Phone[1,2] becomes "Phone_1_2 ". The blank that replaces "]" comes
                // after trailing blanks were removed, so it stays.
                name.replace(u',', u'_').replace(u'[', u'_').replace(u']', u' ');
            }
            appendQuoted(name, false);
        } else {
            appendQuoted(store::withoutTrailingBlanks(cut), true);
        }
        break;
    case FieldKind::Formatted:
        appendQuoted(cut, true);
        break;
    }
}

FieldFound CsvFieldReader::next(QString *value)
{
    value->clear();
    m_unclosed = false;
    // Once m_at is -1, every later call returns None. For "a, " the reader returns a, then None,
    // because the rest after the comma is blank.
    if (m_at < 0 || m_at >= m_line.size() || isBlank(m_line.mid(m_at))) {
        m_at = -1;
        return FieldFound::None;
    }
    // An unquoted field runs to the next comma with its spaces kept; with no comma left, it takes
    // the rest of the line and ends the line.
    if (m_line.at(m_at) != u'"') {
        const qsizetype comma = m_line.indexOf(u',', m_at);
        if (comma < 0) {
            *value = m_line.mid(m_at).toString();
            m_at = -1;
        } else {
            *value = m_line.mid(m_at, comma - m_at).toString();
            m_at = comma + 1;
        }
        return FieldFound::Unquoted;
    }
    qsizetype from = m_at + 1;
    for (;;) {
        const qsizetype quote = m_line.indexOf(u'"', from);
        // With no closing quote, the field takes the rest of the line and lastWasUnclosed()
        // reports it.
        if (quote < 0) {
            *value += m_line.mid(from);
            m_unclosed = true;
            m_at = -1;
            return FieldFound::Quoted;
        }
        *value += m_line.mid(from, quote - from);
        // A doubled quote adds one quote to the value, and the search goes on past both quote
        // characters.
        if (quote + 1 < m_line.size() && m_line.at(quote + 1) == u'"') {
            *value += u'"';
            from = quote + 2;
            continue;
        }
        // The character after the closing quote is passed over, whatever it is.
        m_at = quote + 2;
        return FieldFound::Quoted;
    }
}

} // namespace exchange
