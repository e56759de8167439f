#pragma once

#include <QString>

// As Xlib names it; Xlib itself is left to the sources, after Qt's headers its macros upset.
typedef struct _XDisplay Display;

namespace platform::x11 {

// A connection to the X display named (the environment's when blank); nullptr when there is
// none. A server that is there but busy (a loaded desktop starting many programs at once) can
// turn a connection away for a moment: it is asked again shortly before the answer is no.
Display *openDisplay(const QString &name);

} // namespace platform::x11
