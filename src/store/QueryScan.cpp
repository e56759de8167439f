/*
 * Reads a table's records that satisfy a query, one slice per call. The constructor picks at most
 * one key whose leading field a query term limits, and turns that term into a SQL condition with
 * its bound values. Each slice selects the rowid and the query's fields of rows past the last
 * rowid read, in rowid order, and tests them with the matcher; matches are then fetched whole.
 * m_last, m_read and m_atEnd carry progress between next() calls; restart() resets them, and
 * count() uses the same where clause from the start.
 */
#include "store/QueryScan.h"

#include "store/Connection.h"
#include "store/Dates.h"
#include "store/RawStatement.h"
#include "store/RecordIo.h"
#include "store/Sql.h"

#include <QDate>

namespace store {

namespace {

// These kinds are stored as whole numbers, so candidates() builds comparisons or BETWEEN for them
// rather than LIKE.
bool numeric(FieldKind kind)
{
    return kind == FieldKind::Number || kind == FieldKind::Date || kind == FieldKind::Check;
}

// A text the database compares without regard to case as the query does: letters, digits and
// punctuation of plain ASCII.
bool plainAscii(const QString &text)
{
    // One character outside 0x20..0x7e, such as an accented letter, rejects the whole text.
    // SQLite's LIKE folds case only for ASCII letters.
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Escapes the LIKE wildcards and the backslash itself, then appends %. For example, "5%_" becomes
// "5\%\_%", matching the ESCAPE '\' clause in candidates().
QString likePattern(const QString &prefix)
{
    QString escaped;
    for (QChar c : prefix) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped + u'%';
}

} // namespace

// Keys are tried in the given order and terms in query order. The first pair that yields a
// condition wins and returns, so at most one key narrows the read. m_matcher is declared after
// m_terms, so it is built from the moved-in terms.
QueryScan::QueryScan(const TableDef &def, std::vector<QueryTerm> terms,
                     const std::vector<int> &keys)
    : m_def(&def), m_terms(std::move(terms)), m_matcher(m_terms)
{
    for (int key : keys) {
        const int leading = def.keys.at(key).components.front();
        for (const QueryTerm &term : m_terms) {
            if (term.field != leading || term.type == IgnoreField)
                continue;
            QVariantList values;
            const QString condition = candidates(key, term, &values);
            // No condition for this term: the next term, then the next key, is tried. If none
            // gives one, m_key stays -1 and the whole table is read.
            if (condition.isEmpty())
                continue;
            m_key = key;
            m_condition = condition;
            m_values = values;
            // Records the key leaves out (blank in all its fields) cannot match then either:
            // saying so lets the database use the key, which holds only the others.
            const QVariant blank =
                def.fields.at(leading).isText() ? QVariant(QString()) : QVariant(qint64(0));
            // The blank is tested with the leading field's own type. When a blank value would
            // match, no blanks condition is added, so blank records are still read.
            if (!termMatches(term, blank)) {
                if (const QString blanks = sql::blanksCondition(def, key); !blanks.isEmpty())
                    m_condition += QStringLiteral(" AND ") + blanks;
            }
            return;
        }
    }
}

QString QueryScan::candidates(int key, const QueryTerm &term, QVariantList *values) const
{
    // The field is the key's leading field; the constructor passes only terms on that field.
    const QString f = sql::quoted(m_def->fields.at(m_def->keys.at(key).components.front()).name);
    if (numeric(term.kind)) {
        const qint64 q = term.value.toLongLong();
        const auto range = [&](qint64 low, qint64 high) {
            *values << low << high;
            return QStringLiteral("%1 BETWEEN ? AND ?").arg(f);
        };
        // Computed for every numeric term but used only by the year and month cases below.
        const QDate day = dates::toDate(q);
        switch (term.type) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6: {
            // Indexed by type − 1: type 1 gives "=", 3 gives ">", 4 gives "<", 5 gives ">=" and 6
            // gives "<=". For example, type 5 with 100 gives `"f" >= ?` with 100 bound.
            static const char *const ops[] = {"=", "", ">", "<", ">=", "<="};
            *values << q;
            return QStringLiteral("%1 %2 ?").arg(f, QLatin1String(ops[term.type - 1]));
        }
        case InsideRange:
            // Both ends are inclusive, from the term's value to its upper value.
            return range(q, term.upper.toLongLong());
        case 15:
            // A value that is no valid day gives no condition, so this key is not used for the
            // term.
            if (!day.isValid())
                return {};
            // Spans the whole year of the day: the day numbers of January 1 and December 31 of
            // that year.
            return range(dates::dayNumber(QDate(day.year(), 1, 1)),
                         dates::dayNumber(QDate(day.year(), 12, 31)));
        case 17:
            if (!day.isValid())
                return {};
            // Spans the day's month; daysInMonth gives the last day, which is 29 for February in a
            // leap year.
            return range(dates::dayNumber(QDate(day.year(), day.month(), 1)),
                         dates::dayNumber(QDate(day.year(), day.month(), day.daysInMonth())));
        default:
            // Other types give no condition; the scan then reads without this key, and the matcher
            // still tests every row.
            return {};
        }
    }
    // A text that starts with the query's, in any case, or one the query would see without its
    // leading blanks.
    const QString prefix = term.value.toString().trimmed();
    // Only types 1 and 9 give a LIKE condition, and only with a non-empty, trimmed, ASCII prefix
    // on a kind other than Text.
    if ((term.type != 1 && term.type != 9) || prefix.isEmpty() || !plainAscii(prefix) ||
        term.kind == FieldKind::Text)
        return {};
    *values << likePattern(prefix);
    // The second alternative also reads any value that begins with a blank, as the comment above
    // says.
    return QStringLiteral("(%1 LIKE ? ESCAPE '\\' OR %1 LIKE ' %')").arg(f);
}

// Has no effect once a key narrows the read. The cached slice text is cleared so the next slice
// rebuilds it with the positions clause.
void QueryScan::limitTo(const QList<qint64> &positions)
{
    if (m_key < 0)
        m_positions = positions;
    m_sliceText.clear();
}

// The order of the conditions must match bindWhere(): last rowid, then the key condition's values,
// then the positions array.
QString QueryScan::whereText() const
{
    QStringList conditions{QStringLiteral("rowid > ?")};
    if (!m_condition.isEmpty())
        conditions << m_condition;
    if (m_positions)
        conditions << QStringLiteral("rowid IN (SELECT value FROM json_each(?))");
    return conditions.join(QStringLiteral(" AND "));
}

// Returns the next free index, which next() uses to bind the LIMIT.
int QueryScan::bindWhere(RawStatement &q, qint64 last) const
{
    int bind = 0;
    q.bind(bind++, last);
    for (const QVariant &v : m_values)
        q.bind(bind++, v);
    if (m_positions)
        q.bind(bind++, sql::positionsArray(*m_positions));
    return bind;
}

// Binds 0 as the last rowid, so it counts every row the where clause admits, whatever the
// progress. That is rows read, not matches. On an error the total is 0.
StoreError QueryScan::count(Connection &c, qint64 *total) const
{
    RawStatement q(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                          .arg(sql::quoted(m_def->internalName), whereText()));
    bindWhere(q, 0);
    *total = q.next() ? q.number(0) : 0;
    return q.error();
}

// Column i + 1 holds m_matcher.fields()[i]; next() reads them back at that offset.
QString QueryScan::sliceText() const
{
    QStringList columns{QStringLiteral("rowid")};
    for (int field : m_matcher.fields())
        columns << sql::quoted(m_def->fields.at(field).name);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT ?")
        .arg(columns.join(u", "), sql::quoted(m_def->internalName), whereText());
}

bool QueryScan::next(Connection &c, int records, std::vector<Record> *matches, StoreError *error,
                     int mostMatches)
{
    if (m_atEnd)
        return false;
    // Built once and kept; limitTo() clears it so it is built again.
    if (m_sliceText.isEmpty())
        m_sliceText = sliceText();
    int got = 0;
    std::vector<qint64> found;
    {
        // Only the query's fields of each record, straight from SQLite: a scan reads the whole
        // table where no key narrows it, and most records read do not match.
        RawStatement q(c, m_sliceText);
        // The LIMIT is the parameter after the where clause's values.
        q.bind(bindWhere(q, m_last), records);
        std::vector<ScannedValue> values(m_matcher.fields().size());
        while (q.next()) {
            ++got;
            // Advances for every row read, whether it matches or not, so the next slice starts
            // after it.
            m_last = q.number(0);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The bytes view is valid only until the next step; matches() uses it before
                // q.next() runs again.
                if (m_def->fields.at(m_matcher.fields()[i]).isText())
                    values[i].text = q.bytes(int(i) + 1);
                else
                    values[i].number = q.number(int(i) + 1);
            }
            if (m_matcher.matches(values.data())) {
                found.push_back(m_last);
                // With the default of -1 this never holds, because found has at least one entry
                // here.
                if (int(found.size()) == mostMatches)
                    break;
            }
        }
        // On an error, no match from this slice is fetched.
        if (!q.error().ok()) {
            *error = q.error();
            return false;
        }
    }
    // Counts rows read, including those that did not match.
    m_read += got;
    // The matches read whole; one deleted in between by another program is passed over.
    for (qint64 position : found) {
        // The slice statement is already reset by the end of its block when the whole records are
        // fetched.
        Record whole(*m_def);
        const StoreError e = fetchRecord(c, position, &whole);
        if (e.ok())
            matches->push_back(std::move(whole));
        else if (e.code() != ErrorCode::RecordNotFound) {
            *error = e;
            return false;
        }
    }
    // Stopped early, so rows may remain past m_last; m_atEnd is left as it was.
    if (int(found.size()) == mostMatches)
        return true;
    // Fewer rows than asked means the where clause ran out. For example, asking for 100 and
    // getting 37 ends the scan. A full slice that happens to be the last is found at the end on
    // the next call, which gets 0 rows.
    m_atEnd = got < records;
    return !m_atEnd;
}

// Resets only the progress; the key, condition, positions and cached slice text stay.
void QueryScan::restart()
{
    m_last = 0;
    m_read = 0;
    m_atEnd = false;
}

} // namespace store
