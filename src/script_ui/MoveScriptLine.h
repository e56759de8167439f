#pragma once

#include "store/Record.h"

#include <optional>

namespace store {
class RecordContext;
}

namespace script_ui {

// Where a script line goes: back (towards the first line) or forward, one step, to the end
// of the task's lines, or back until it stands directly after the line numbered `after`.
struct LineMove {
    enum Direction { Back, Forward } direction;
    enum Stop { OneStep, ToEnd, ToAfter } stop;
    qint64 after = 0; // for ToAfter
};

// Moves a line of a task's script by exchanging sequence numbers: the lines it passes each
// move one place towards where it was, and the set of numbers in use stays the same. All of
// it is written in one transaction. Returns the line as it now stands; nullopt when nothing
// moved: it was already first (or last), or a read or write failed ("Record swap error"
// shown, the script left as it was).
std::optional<store::Record> moveScriptLine(store::RecordContext &ctx, const store::Record &line,
                                            LineMove move);

} // namespace script_ui
