#pragma once

#include "store/QueryMatch.h"
#include "store/StoreError.h"
#include "store/TableDef.h"

#include <QList>
#include <QVariantList>

#include <optional>

namespace store {

class Connection;
class RawStatement;

// Finds, a slice at a time, the records of a table that satisfy a query. Where the query fixes
// the leading field of one of the keys offered (a date, a date range, the start of a name), only
// the records that key holds in that range are read; otherwise the whole table is, or only the
// records at given positions (the marked ones). Every record read is tested against the whole
// query, so the keys change how many are read, never which match. Records come in the order
// they were stored.
class QueryScan final {
public:
    // `keys`: the keys that may narrow the read, in order of preference; none for a plain scan.
    QueryScan(const TableDef &def, std::vector<QueryTerm> terms, const std::vector<int> &keys);

    // When no key narrows the read: only the records at these positions.
    void limitTo(const QList<qint64> &positions);
    // The key narrowing the read, or -1.
    int key() const { return m_key; }

    // How many records the scan will read in all.
    StoreError count(Connection &c, qint64 *total) const;
    // Reads up to `records` more, adding those that match; false at the end. With
    // `mostMatches`, it stops just after that many matches, leaving the rest for later.
    bool next(Connection &c, int records, std::vector<Record> *matches, StoreError *error,
              int mostMatches = -1);
    qint64 read() const { return m_read; }
    bool atEnd() const { return m_atEnd; }
    // Starts again from the first record.
    void restart();

private:
    // The condition on a key's leading field that every match satisfies, with its values;
    // empty when the term gives none the key can search.
    QString candidates(int key, const QueryTerm &term, QVariantList *values) const;
    QString whereText() const;
    QString sliceText() const;
    // Binds the where clause's values from the first; the index of the next.
    int bindWhere(RawStatement &q, qint64 last) const;

    const TableDef *m_def;
    std::vector<QueryTerm> m_terms;
    QueryMatcher m_matcher;
    QString m_sliceText; // made at the first slice
    int m_key = -1;
    QString m_condition;
    QVariantList m_values;
    std::optional<QList<qint64>> m_positions;
    qint64 m_last = 0;
    qint64 m_read = 0;
    bool m_atEnd = false;
};

} // namespace store
