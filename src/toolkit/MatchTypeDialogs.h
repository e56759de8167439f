#pragma once

#include "store/QueryMatch.h"

class QWidget;

namespace toolkit {

// Asks how a field of a query by example is compared, offering the types its kind has. The type
// chosen, or -1 when the user cancelled.
int ASKMATCHTYPE_(store::FieldKind kind, int current, QWidget *parent = nullptr);

// Asks the upper limit of a range that starts at `lower`; false when cancelled.
bool GETUPPERLIMIT_(const QString &lower, QString *upper, QWidget *parent = nullptr);

} // namespace toolkit
