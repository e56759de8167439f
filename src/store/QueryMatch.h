#pragma once

#include "store/Record.h"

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

} // namespace store
