#pragma once

#include "store/StoreError.h"

#include <QString>

namespace store {

class Connection;

// The task category of this name (without regard to case) in its stored spelling, added to
// the categories when it is missing, so that every list of categories offers it. Added
// meanwhile by another window or program, it is found all the same.
StoreError categoryNamed(Connection &categories, const QString &name, QString *spelling);
// The task category of this name in its stored spelling; RecordNotAvailable when there is none.
StoreError existingCategory(Connection &categories, const QString &name, QString *spelling);

} // namespace store
