#pragma once

#include "store/Record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <vector>

// Records described by example: for some fields a value and how a record's value must compare
// with it. Works on any table's fields.
namespace store {

// How a field's values compare; the numbers are the codes the match-type dialog is asked with.
enum class FieldKind { String = 1, Number, Picture, Date, Text, Check, Option };

// 0: the field is not part of the query; 1 to 17 as matchTypeText() names them.
inline constexpr int IgnoreField = 0;
inline constexpr int LastMatchType = 17;
inline constexpr int InsideRange = 7;
inline constexpr int OutsideRange = 8;

// The types a kind offers besides "Ignore this field", in order.
const std::vector<int> &matchTypesOffered(FieldKind kind);
// The type a field gets when a value is entered while it is ignored.
int defaultMatchType(FieldKind kind);
QString matchTypeText(int type);  // "&Equals this"
QString matchIndicator(int type); // "=", blank for 0
QString kindName(FieldKind kind); // "STRING"

// One field of a query. Text values are compared without regard to case.
struct QueryTerm {
    int field;
    FieldKind kind;
    int type = IgnoreField;
    QVariant value;
    QVariant upper; // the range types' upper limit
};

// Whether a record's value of the term's field satisfies it.
bool termMatches(const QueryTerm &term, const QVariant &value);
// Every term that is not ignored is satisfied.
bool queryMatches(const std::vector<QueryTerm> &terms, const Record &record);

// A field's value as a scan reads it from the database: a whole number, or UTF-8 text.
struct ScannedValue {
    qint64 number = 0;
    QByteArrayView text;
};

// A query made ready to test many records: its texts are put in the form records are compared
// with once, not for each record.
class QueryMatcher final {
public:
    explicit QueryMatcher(const std::vector<QueryTerm> &terms);
    // As queryMatches().
    bool matches(const Record &record) const;
    // The fields the query tests, each once.
    const std::vector<int> &fields() const { return m_fields; }
    // The same answer from the values of fields(), in their order, as the database holds them:
    // plain ASCII text is compared without being decoded, which a scan of a whole table needs.
    bool matches(const ScannedValue *values) const;

private:
    struct Prepared {
        QueryTerm term;
        QString text;         // the value as compared
        QString upper;        // the upper limit as compared
        QByteArray asciiText; // the same in ASCII; both empty unless both are plain ASCII
        QByteArray asciiUpper;
        bool ascii = false;
        std::size_t column; // its field's place in fields()
    };
    bool textMatches(const Prepared &p, QByteArrayView utf8) const;

    std::vector<Prepared> m_terms;
    std::vector<int> m_fields;
    mutable QByteArray m_buffer; // a value in capitals, reused
};

} // namespace store
