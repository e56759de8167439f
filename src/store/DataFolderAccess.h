#pragma once

#include <QString>

namespace store {

// Makes the folder the program's data folder and working folder: a new one is created private
// to the user, an existing one keeps the mode its owner gave it. Returns why the folder cannot
// be used (it is a file, read-only, not the user's to write in, cannot be created), or an empty
// text when it can; a refused folder has had nothing written into it.
QString useDataFolder(const QString &folder);

} // namespace store
