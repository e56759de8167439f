#pragma once

#include <QString>
#include <QStringView>

// One line of a comma-delimited exchange file: built field by field on export, taken apart
// field by field on import.
namespace exchange {

// A line holds at most so many characters, and a field's text so many.
inline constexpr int MaxLineChars = 16000;
inline constexpr int MaxFieldChars = 4096; // the longest a field of the tables holds

// How a field is written: quoted text, a bare number, or a value in its picture (quoted).
enum class FieldKind { Text, Number, Formatted };

class CsvLineWriter final {
public:
    void start();
    // Appends one field; the value is cut to MaxFieldChars and loses its trailing blanks (text)
    // or its leading and trailing blanks (number). On the field-name line quotes are left as
    // they are, and a name with "[" has its "," and "[" made "_" and its "]" a blank.
    void append(const QString &value, FieldKind kind, bool nameLine = false);
    const QString &line() const { return m_line; }

private:
    void appendQuoted(QStringView value, bool doubleQuotes);

    QString m_line;
    bool m_first = true;
};

// What taking the next field found.
enum class FieldFound { None = 0, Quoted = 1, Unquoted = 2 };

// Takes a line's fields in order. A quoted field ends at the first quote not doubled, and the
// character after that quote is passed over whatever it is; an unquoted one ends at the next
// comma. A quoted field never closed takes the rest of the line. A blank rest of the line
// holds no field, so a comma at the end gives none.
class CsvFieldReader final {
public:
    explicit CsvFieldReader(QStringView line) : m_line(line) {}

    // The next field's text into `value` (cleared when there is none).
    FieldFound next(QString *value);
    // Whether the last quoted field taken had no closing quote.
    bool lastWasUnclosed() const { return m_unclosed; }

private:
    QStringView m_line;
    qsizetype m_at = 0; // -1 once the line has no further fields
    bool m_unclosed = false;
};

} // namespace exchange
