#pragma once

class QWidget;

namespace store {
class Record;
}

namespace script_ui {

// "Advanced...": how a Start Program line starts its program (wait for its end, and how long;
// priority; window mode), kept in the first three characters of the line's
// SCR:DDEAPPLICATIONNAME and in SCR:TIMEELAPSED. Changes the line in memory on "&Ok" only.
void ScriptingStartProgramAdvanced(store::Record &line, QWidget *parent);

} // namespace script_ui
