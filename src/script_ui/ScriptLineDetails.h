#pragma once

#include <QString>

namespace store {
class Record;
}

namespace script_ui {

// Where a line's details are shown: the editor's list, or the printed listing (which leaves the
// target of a Close Program line out).
enum class DetailsFor { List, Print };

// What a script line does, in a few words beside its action: the keys it sends, the window it
// looks for, the program it starts. At most 80 characters.
QString scriptDetails(const store::Record &line, DetailsFor use);

} // namespace script_ui
