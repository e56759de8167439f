#pragma once

#include <QHash>

#include <memory>
#include <optional>
#include <vector>
#include <xkbcommon/xkbcommon.h>

struct xcb_connection_t;

namespace platform::x11 {

// The keys and modifier keys to hold that make a keysym.
struct KeyChord {
    xkb_keycode_t key = 0;
    std::vector<xkb_keycode_t> held; // modifier keys, pressed in order before the key
};

// The X server's keyboard as it is now: its keymap and its state (the active group, locked
// modifiers such as Caps Lock and Num Lock), read through libxkbcommon.
class CurrentKeyboard final {
public:
    // Nullptr when the server has no XKB extension.
    static std::unique_ptr<CurrentKeyboard> open(xcb_connection_t *connection);
    ~CurrentKeyboard();

    // Reads the keymap and state again: the user may have switched layout or group, locked
    // Caps Lock, or a key may have been remapped.
    void refresh();

    // How to type the keysym in the current state: the key and the Shift, Level3 (AltGr) and
    // Level5 keys to hold, so that the key's type (and Caps Lock and Num Lock where the type
    // heeds them) yields exactly this keysym. Empty when no key makes it.
    std::optional<KeyChord> chordFor(xkb_keysym_t keysym) const;
    // The key that shows the keysym without modifiers in any group (for shortcuts such as
    // Ctrl+C, typed by key whatever the layout); 0 when none does.
    xkb_keycode_t plainKeyFor(xkb_keysym_t keysym) const;
    // The keys that make nothing, free to be bound to characters no other key makes.
    std::vector<xkb_keycode_t> spareKeys() const;
    // Whether Caps Lock is locked.
    bool capsLocked() const;

private:
    CurrentKeyboard(xcb_connection_t *connection, xkb_context *context, int32_t device);
    void buildChords();
    // The key that makes the keysym in the current state without further modifiers; 0 if none.
    xkb_keycode_t keyShowing(xkb_keysym_t keysym) const;

    xcb_connection_t *m_connection;
    xkb_context *m_context;
    int32_t m_device;
    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
    QHash<xkb_keysym_t, KeyChord> m_chords;
};

} // namespace platform::x11
