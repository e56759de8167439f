#pragma once

#include <QString>

namespace script_ui {

// What a script action does and what its fields take, shown beneath the line's form; blank for
// "...End If" and for names that are no action.
QString actionHelp(const QString &action);

} // namespace script_ui
