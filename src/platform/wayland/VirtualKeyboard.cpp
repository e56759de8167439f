#include "platform/wayland/Backends.h"
#include "platform/wayland/Connection.h"
#include "platform/xkb/VirtualKeys.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

Q_DECLARE_LOGGING_CATEGORY(lcWayland)

namespace platform::wayland {

namespace {

using xkb::AltBit;
using xkb::CtrlBit;
using xkb::ShiftBit;

// Key codes as the keymap numbers them; Wayland's key events count from 8 below (evdev's).
constexpr xkb_keycode_t FirstKey = 9;
constexpr xkb_keycode_t LastKey = 255; // the most an X server (XWayland) takes
constexpr xkb_keycode_t EvdevOffset = 8;
// The modifier keys come first, at fixed codes; the keys for characters follow.
constexpr xkb_keysym_t ModifierKeys[] = {XKB_KEY_Shift_L, XKB_KEY_Control_L, XKB_KEY_Alt_L};
constexpr const char *ModifierMaps[] = {"Shift", "Control", "Mod1"};
constexpr size_t CharacterKeys = LastKey - FirstKey + 1 - std::size(ModifierKeys);

// The layout of a keyboard whose keys are exactly the keysyms asked for, one level each.
QByteArray keymapText(const std::vector<xkb_keysym_t> &symbols)
{
    QByteArray codes = "xkb_keycodes \"tl97\" { minimum = 8; maximum = 255;\n";
    QByteArray keys = "xkb_symbols \"tl97\" {\n";
    char name[64];
    const auto add = [&](xkb_keycode_t code, xkb_keysym_t symbol) {
        xkb_keysym_get_name(symbol, name, sizeof name);
        const QByteArray key = "<I" + QByteArray::number(code) + '>';
        codes += key + " = " + QByteArray::number(code) + ";\n";
        keys += "key " + key + " { [ " + name + " ] };\n";
        return key;
    };
    xkb_keycode_t code = FirstKey;
    for (size_t i = 0; i < std::size(ModifierKeys); ++i) {
        const QByteArray key = add(code++, ModifierKeys[i]);
        keys += QByteArray("modifier_map ") + ModifierMaps[i] + " { " + key + " };\n";
    }
    for (const xkb_keysym_t symbol : symbols)
        add(code++, symbol);
    return "xkb_keymap {\n" + codes + "};\n" +
           "xkb_types \"tl97\" { include \"complete\" };\n"
           "xkb_compat \"tl97\" { include \"complete\" };\n" +
           keys + "};\n};\n";
}

// Types through a virtual keyboard of the program's own, whose layout it sets to the keys the
// text needs: every character is one key, in any layout the user has, with no key borrowed.
// Clicks go through a virtual pointer where the compositor offers one.
class VirtualKeyboard final : public KeyInjector {
public:
    explicit VirtualKeyboard(std::unique_ptr<Connection> connection)
        : m_connection(std::move(connection)), m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
    {
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
            m_connection->keyboardManager(), m_connection->seat());
        if (m_connection->pointerManager())
            m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
                m_connection->pointerManager(), m_connection->seat());
        m_working = m_context && m_connection->roundtrip() && setKeys({});
    }
    ~VirtualKeyboard() override
    {
        if (m_pointer)
            zwlr_virtual_pointer_v1_destroy(m_pointer);
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
        m_connection->roundtrip();
        if (m_context)
            xkb_context_unref(m_context);
    }

    bool isAvailable() const override { return m_working; }

    // The compositor does not tell a program whether the screen is locked; the desktop's
    // screensaver service, asked beside this, does where there is one.
    bool keyboardHeldElsewhere() override { return false; }

    void pressKey(int code) override
    {
        if (!m_working)
            return;
        const int vk = code & 0xFF;
        if (xkb::isMouseCode(vk)) {
            click(code);
            return;
        }
        const xkb_keysym_t symbol = xkb::keysymOfCode(vk);
        if (symbol == XKB_KEY_NoSymbol || !useKeys({symbol})) {
            qCInfo(lcWayland) << "no key for code" << Qt::hex << code;
            return;
        }
        holdModifiers(code);
        tap(keyOf(symbol));
        holdModifiers(0);
        m_connection->roundtrip();
    }

    QString pressText(const QString &text) override
    {
        const QList<uint> characters = text.toUcs4();
        QString leftOut;
        qsizetype next = 0;
        while (m_working && next < characters.size()) {
            // As many characters as the keyboard has keys for, in one layout.
            std::vector<xkb_keysym_t> needed;
            qsizetype end = next;
            for (; end < characters.size(); ++end) {
                const xkb_keysym_t symbol = xkb::keysymOfCharacter(characters[end]);
                if (symbol == XKB_KEY_NoSymbol ||
                    std::find(needed.begin(), needed.end(), symbol) != needed.end())
                    continue;
                if (needed.size() == CharacterKeys)
                    break;
                needed.push_back(symbol);
            }
            if (!useKeys(needed))
                break;
            for (; next < end; ++next) {
                const xkb_keysym_t symbol = xkb::keysymOfCharacter(characters[next]);
                if (symbol == XKB_KEY_NoSymbol)
                    leftOut +=
                        QString::fromUcs4(reinterpret_cast<const char32_t *>(&characters[next]), 1);
                else
                    tap(keyOf(symbol));
            }
            m_connection->roundtrip();
        }
        if (next < characters.size())
            leftOut += QString::fromUcs4(reinterpret_cast<const char32_t *>(&characters[next]),
                                         characters.size() - next);
        if (!leftOut.isEmpty())
            qCInfo(lcWayland) << "not typed:" << leftOut;
        return leftOut;
    }

private:
    static uint32_t now()
    {
        using namespace std::chrono;
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    xkb_keycode_t keyOf(xkb_keysym_t symbol) const
    {
        const auto it = std::find(m_symbols.begin(), m_symbols.end(), symbol);
        return FirstKey + xkb_keycode_t(std::size(ModifierKeys) + size_t(it - m_symbols.begin()));
    }

    // The layout has keys for all the keysyms: those missing are added while there is room,
    // else the layout is made anew for these alone.
    bool useKeys(const std::vector<xkb_keysym_t> &needed)
    {
        std::vector<xkb_keysym_t> symbols = m_symbols;
        for (const xkb_keysym_t symbol : needed) {
            if (std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
                symbols.push_back(symbol);
        }
        if (symbols.size() == m_symbols.size())
            return true;
        return setKeys(symbols.size() <= CharacterKeys ? symbols : needed);
    }

    bool setKeys(const std::vector<xkb_keysym_t> &symbols)
    {
        const QByteArray text = keymapText(symbols);
        xkb_keymap *keymap =
            xkb_keymap_new_from_buffer(m_context, text.constData(), size_t(text.size()),
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap) {
            qCWarning(lcWayland) << "the keyboard layout for the keys did not compile";
            return false;
        }
        // The compositor and the windows get the layout whole, with nothing left to look up.
        char *whole = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(whole) + 1;
        const int fd = memfd_create("tl97-keymap", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, whole, size) == ssize_t(size);
        std::free(whole);
        if (!written) {
            if (fd >= 0)
                ::close(fd);
            xkb_keymap_unref(keymap);
            qCWarning(lcWayland) << "the keyboard layout could not be handed over";
            return false;
        }
        zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       uint32_t(size));
        ::close(fd);
        m_symbols = symbols;
        const auto mask = [keymap](const char *name) {
            const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
            return index == XKB_MOD_INVALID ? 0U : 1U << index;
        };
        m_shift = mask(XKB_MOD_NAME_SHIFT);
        m_ctrl = mask(XKB_MOD_NAME_CTRL);
        m_alt = mask(XKB_MOD_NAME_ALT);
        xkb_keymap_unref(keymap);
        m_working = m_connection->roundtrip();
        return m_working;
    }

    void holdModifiers(int code)
    {
        const uint32_t mods = ((code & ShiftBit) ? m_shift : 0) | ((code & CtrlBit) ? m_ctrl : 0) |
                              ((code & AltBit) ? m_alt : 0);
        zwp_virtual_keyboard_v1_modifiers(m_keyboard, mods, 0, 0, 0);
    }

    void tap(xkb_keycode_t key)
    {
        zwp_virtual_keyboard_v1_key(m_keyboard, now(), key - EvdevOffset,
                                    WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(m_keyboard, now(), key - EvdevOffset,
                                    WL_KEYBOARD_KEY_STATE_RELEASED);
    }

    void click(int code)
    {
        if (!m_pointer) {
            qCInfo(lcWayland) << "the compositor offers no virtual pointer to click with";
            return;
        }
        const int vk = code & 0xFF;
        const uint32_t button = (vk % 4) == 1 ? BTN_LEFT : (vk % 4) == 2 ? BTN_RIGHT : BTN_MIDDLE;
        holdModifiers(code);
        for (int i = 0; i < (xkb::isDoubleClick(vk) ? 2 : 1); ++i) {
            for (const auto state :
                 {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
                zwlr_virtual_pointer_v1_button(m_pointer, now(), button, state);
                zwlr_virtual_pointer_v1_frame(m_pointer);
            }
        }
        holdModifiers(0);
        m_connection->roundtrip();
    }

    std::unique_ptr<Connection> m_connection;
    xkb_context *m_context;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    zwlr_virtual_pointer_v1 *m_pointer = nullptr;
    std::vector<xkb_keysym_t> m_symbols; // the character keys, in key order
    uint32_t m_shift = 0, m_ctrl = 0, m_alt = 0;
    bool m_working = false;
};

} // namespace

std::unique_ptr<KeyInjector> createVirtualKeyboard(std::unique_ptr<Connection> connection)
{
    return std::make_unique<VirtualKeyboard>(std::move(connection));
}

} // namespace platform::wayland
