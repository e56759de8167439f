/*
 * Decides whether records satisfy a query made of per-field terms, each with a match type from 1
 * to 17, a value and, for ranges, an upper limit. satisfies() dispatches on kind: textual kinds
 * compare capitalised text, and date types above 12 compare calendar parts. Everything else
 * compares whole numbers, with ordered() mapping three-way results onto the eight comparison
 * types. QueryMatcher capitalises the query texts once and lists the fields it needs, and its
 * ScannedValue overload compares plain ASCII bytes without decoding them.
 */
#include "store/QueryMatch.h"

#include "store/Dates.h"

#include <QDate>

#include <algorithm>
#include <array>

namespace store {

namespace {

struct TypeText {
    const char *text;
    const char *indicator;
};

// Index: the match type.
constexpr std::array<TypeText, LastMatchType + 1> Types{{
    {"&Ignore this field", ""},
    {"&Equals this", "="},
    {"&Does not equal this", "\u2260"},
    {"&More than this", ">"},
    {"&Less than this", "<"},
    {"More &than or equal to this", "\u2265"},
    {"Less t&han or equal to this", "\u2264"},
    {"Inside &range starting with this", "\u2194"},
    {"&Outside range starting with this", "\u25CA"},
    {"&Begins with this", "\u2192"},
    {"E&nds with this", "\u2190"},
    {"&Contains this", "\u2227"},
    {"Doe&s not contain this", "\u2228"},
    {"I&n this month of each year", "m"},
    {"On this d&ay of each month", "d"},
    {"In this &year", "y"},
    {"On thi&s month + day", "M"},
    {"I&n this year + month", "Y"},
}};

bool textual(FieldKind kind)
{
    // Option values are compared as text, even though only equals and not-equals are offered for
    // them.
    return kind == FieldKind::String || kind == FieldKind::Option || kind == FieldKind::Text ||
           kind == FieldKind::Picture;
}

QString rightTrimmed(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    s.truncate(n);
    return s;
}

// A record's text as the query sees it: in capitals, a single-line field without its leading
// blanks.
QString comparable(FieldKind kind, const QString &value)
{
    // Text fields keep their leading blanks while every other kind drops them; every kind loses
    // its trailing blanks.
    if (kind == FieldKind::Text)
        return rightTrimmed(value.toUpper());
    qsizetype start = 0;
    while (start < value.size() && value.at(start).isSpace())
        ++start;
    return rightTrimmed(value.mid(start).toUpper());
}

template <typename T> int compare(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// againstQuery and againstUpper are three-way results of the value against the query and against
// the upper limit. Ranges include both ends: from 10 to 20, a value of 20 gives 1 and 0, so it is
// inside. Types outside 1 to 8 give false.
bool ordered(int type, int againstQuery, int againstUpper)
{
    switch (type) {
    case 1:
        return againstQuery == 0;
    case 2:
        return againstQuery != 0;
    case 3:
        return againstQuery > 0;
    case 4:
        return againstQuery < 0;
    case 5:
        return againstQuery >= 0;
    case 6:
        return againstQuery <= 0;
    case InsideRange:
        return againstQuery >= 0 && againstUpper <= 0;
    case OutsideRange:
        return againstQuery < 0 || againstUpper > 0;
    default:
        return false;
    }
}

// A query's text as records are compared with it: in capitals, without trailing blanks.
QString queryText(const QVariant &value)
{
    // Only trailing blanks are removed; leading blanks in the query stay and must be matched.
    return rightTrimmed(value.toString().toUpper());
}

// `q` and `upper`: the term's value and upper limit as queryText() gives them.
bool textMatches(const QueryTerm &term, const QString &value, const QString &q,
                 const QString &upper)
{
    const QString v = comparable(term.kind, value);
    switch (term.type) {
    // An empty query text begins, ends and is contained in every value, so type 12 then matches
    // nothing.
    case 9:
        return v.startsWith(q);
    case 10:
        return v.endsWith(q);
    case 11:
        return v.contains(q);
    case 12:
        return !v.contains(q);
    default:
        return ordered(term.type, compare(v, q), compare(v, upper));
    }
}

bool dateMatches(int type, qint64 value, qint64 query)
{
    const QDate v = dates::toDate(value);
    const QDate q = dates::toDate(query);
    // A value or query that is not a valid date matches none of the calendar types.
    if (!v.isValid() || !q.isValid())
        return false;
    switch (type) {
    case 13:
        return v.month() == q.month();
    case 14:
        return v.day() == q.day();
    case 15:
        return v.year() == q.year();
    case 16:
        return v.month() == q.month() && v.day() == q.day();
    default:
        return v.year() == q.year() && v.month() == q.month();
    }
}

} // namespace

const std::vector<int> &matchTypesOffered(FieldKind kind)
{
    // Text lacks the orderings and ranges. Check and Option reach the end of the switch and offer
    // only equals and not-equals.
    static const std::vector<int> string{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    static const std::vector<int> number{1, 2, 3, 4, 5, 6, 7, 8};
    static const std::vector<int> picture{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static const std::vector<int> date{1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17};
    static const std::vector<int> text{1, 2, 9, 10, 11, 12};
    static const std::vector<int> choice{1, 2};
    switch (kind) {
    case FieldKind::String:
        return string;
    case FieldKind::Number:
        return number;
    case FieldKind::Picture:
        return picture;
    case FieldKind::Date:
        return date;
    case FieldKind::Text:
        return text;
    case FieldKind::Check:
    case FieldKind::Option:
        break;
    }
    return choice;
}

int defaultMatchType(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String:
        return 9;
    case FieldKind::Text:
        return 11;
    default:
        return 1;
    }
}

QString matchTypeText(int type)
{
    // std::array::at throws std::out_of_range for a type outside 0 to LastMatchType.
    return QString::fromUtf8(Types.at(std::size_t(type)).text);
}

QString matchIndicator(int type)
{
    return QString::fromUtf8(Types.at(std::size_t(type)).indicator);
}

QString kindName(FieldKind kind)
{
    static const char *const names[] = {"STRING", "NUMBER", "PICTURE", "DATE",
                                        "TEXT",   "CHECK",  "OPTION"};
    // The enum starts at 1, so the kind minus one indexes the table.
    return QLatin1String(names[int(kind) - 1]);
}

namespace {

bool satisfies(const QueryTerm &term, const QVariant &value, const QString &q, const QString &upper)
{
    if (term.type == IgnoreField)
        return true;
    if (textual(term.kind))
        return textMatches(term, value.toString(), q, upper);
    // Types above 12 compare calendar parts. Other non-text kinds compare their values as whole
    // numbers, with the upper limit used only by ranges.
    if (term.type > 12)
        return dateMatches(term.type, value.toLongLong(), term.value.toLongLong());
    return ordered(term.type, compare(value.toLongLong(), term.value.toLongLong()),
                   compare(value.toLongLong(), term.upper.toLongLong()));
}

} // namespace

bool termMatches(const QueryTerm &term, const QVariant &value)
{
    return satisfies(term, value, queryText(term.value), queryText(term.upper));
}

namespace {

bool plainAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool asciiSpace(char c)
{
    // These are the ASCII characters QChar::isSpace() counts (space, and tab through carriage
    // return), so the byte path trims exactly what comparable() trims.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

QueryMatcher::QueryMatcher(const std::vector<QueryTerm> &terms)
{
    for (const QueryTerm &term : terms) {
        if (term.type == IgnoreField)
            continue;
        Prepared p{term, queryText(term.value), queryText(term.upper), {}, {}, false, 0};
        const QByteArray text = p.text.toUtf8();
        const QByteArray upper = p.upper.toUtf8();
        // The byte path needs both texts in ASCII. An empty upper limit counts as ASCII, so
        // non-range terms depend only on the value.
        if (plainAscii(text) && plainAscii(upper)) {
            p.ascii = true;
            p.asciiText = text;
            p.asciiUpper = upper;
        }
        const auto at = std::find(m_fields.begin(), m_fields.end(), term.field);
        // Measured before push_back: for a new field the distance equals the old size, which is
        // the index the field receives. Fields 5, 3, 5 give fields() 5, 3 and columns 0, 1, 0.
        p.column = std::size_t(at - m_fields.begin());
        if (at == m_fields.end())
            m_fields.push_back(term.field);
        m_terms.push_back(std::move(p));
    }
}

bool QueryMatcher::textMatches(const Prepared &p, QByteArrayView utf8) const
{
    // Capitals of plain ASCII are ASCII's own, and no other character becomes plain ASCII
    // unless it is one already; anything else is compared as a record's text is.
    if (!p.ascii || !plainAscii(utf8)) {
        return store::textMatches(p.term, QString::fromUtf8(utf8.data(), utf8.size()), p.text,
                                  p.upper);
    }
    qsizetype begin = 0;
    qsizetype end = utf8.size();
    if (p.term.kind != FieldKind::Text) {
        while (begin < end && asciiSpace(utf8[begin]))
            ++begin;
    }
    while (end > begin && asciiSpace(utf8[end - 1]))
        --end;
    // m_buffer is reused, so each call overwrites the previous capitalised value.
    m_buffer.resize(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const char c = utf8[i];
        m_buffer[i - begin] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    const QByteArrayView v(m_buffer);
    switch (p.term.type) {
    case 9:
        return v.startsWith(p.asciiText);
    case 10:
        return v.endsWith(p.asciiText);
    case 11:
        return v.contains(p.asciiText);
    case 12:
        return !v.contains(p.asciiText);
    default:
        // For ASCII, byte order equals UTF-16 code unit order, so this agrees with the decoding
        // path. compare() reduces the result to -1, 0 or 1.
        return ordered(p.term.type, compare(v.compare(p.asciiText), 0),
                       compare(v.compare(p.asciiUpper), 0));
    }
}

bool QueryMatcher::matches(const ScannedValue *values) const
{
    for (const Prepared &p : m_terms) {
        // values must hold one entry per element of fields(), in that order; terms on the same
        // field read the same column.
        const ScannedValue &value = values[p.column];
        if (textual(p.term.kind) ? !textMatches(p, value.text)
                                 : !satisfies(p.term, value.number, p.text, p.upper))
            return false;
    }
    return true;
}

bool QueryMatcher::matches(const Record &record) const
{
    for (const Prepared &p : m_terms) {
        if (!satisfies(p.term, record.value(p.term.field), p.text, p.upper))
            return false;
    }
    return true;
}

bool queryMatches(const std::vector<QueryTerm> &terms, const Record &record)
{
    // Prepares the query texts again on each call; a scan of many records builds one QueryMatcher
    // instead.
    return QueryMatcher(terms).matches(record);
}

} // namespace store
