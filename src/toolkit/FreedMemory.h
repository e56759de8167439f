#pragma once

namespace toolkit {

// Hands the memory freed by a large piece of work (a long report's pages) back to the
// system: the C library otherwise keeps it for the process, which would carry a report's
// size for as long as it stays in the tray.
void giveFreedMemoryBack();

} // namespace toolkit
