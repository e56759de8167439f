#pragma once

#include <QString>

#include <memory>

namespace platform {

// Types into whichever window has the keyboard focus, as the user would.
class KeyInjector {
public:
    virtual ~KeyInjector() = default;

    // False when keystrokes cannot be sent here (no display, no XTest, no virtual keyboard);
    // nothing is sent.
    virtual bool isAvailable() const = 0;
    // A key by its code: a virtual-key code with Shift (0x100), Ctrl (0x200) and Alt (0x400)
    // held around it (the number pad's digits whatever Num Lock says); the mouse codes 1, 2, 3
    // click the left, right and middle button at the pointer, 5, 6, 7 double-click them.
    virtual void pressKey(int code) = 0;
    // Each character as the key that makes it in the keyboard's current layout and group,
    // with the Shift, AltGr or Level5 keys it needs and in its own case whatever Caps Lock
    // says; a character no key makes is bound to a spare key for a moment. Returns the
    // characters that could not be typed at all.
    virtual QString pressText(const QString &text) = 0;
    // Whether another program holds the keyboard, as a screen locker does: keys sent now would
    // go to it (a password prompt) and not to any window.
    virtual bool keyboardHeldElsewhere() = 0;
};

// Whether the desktop says the screen is locked or its screensaver is on (the session's
// org.freedesktop.ScreenSaver); false where no desktop says.
bool screenSaverActive();

// Keystrokes on this desktop: through the compositor's virtual keyboard where a Wayland one
// offers it, else through XTest on the X server (XWayland's beside a compositor, which only
// X11 programs' windows hear).
std::unique_ptr<KeyInjector> createKeyInjector();
// Keystrokes through XTest on the given X display (the environment's when blank).
std::unique_ptr<KeyInjector> createX11KeyInjector(const QString &display = QString());

} // namespace platform
