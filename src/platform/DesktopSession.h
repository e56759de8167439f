#pragma once

namespace platform {

// Which other programs' windows scripts can find, focus and type into on this desktop.
enum class WindowReach {
    All,     // an X11 desktop, or a Wayland compositor that lists its windows to programs
    X11Only, // a Wayland compositor that keeps its windows to itself, with XWayland beside it:
             // only X11 programs' windows
    None,    // such a compositor without XWayland, or no desktop at all
};

// The desktop the program runs on, as it was at the first question.
struct DesktopSession {
    bool wayland = false;                // a Wayland compositor answers
    bool x11 = false;                    // an X server answers: the desktop's own, or XWayland
    bool compositorListsWindows = false; // lets programs list, focus and close its windows
    bool compositorTakesKeys = false;    // lets programs type through a virtual keyboard

    WindowReach reach() const;
};

const DesktopSession &desktopSession();

} // namespace platform
