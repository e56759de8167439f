#include "platform/x11/CurrentKeyboard.h"

#include <algorithm>
#include <bit>
#include <xkbcommon/xkbcommon-x11.h>

namespace platform::x11 {

namespace {

// The modifier keys a chord may hold, fewest first, so a keysym is typed with as few as
// possible. Shift, Level3 (AltGr) and Level5 reach every level of the common key types.
constexpr xkb_keysym_t ModifierKeysyms[] = {XKB_KEY_Shift_L, XKB_KEY_ISO_Level3_Shift,
                                            XKB_KEY_ISO_Level5_Shift};

} // namespace

std::unique_ptr<CurrentKeyboard> CurrentKeyboard::open(xcb_connection_t *connection)
{
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (device == -1 || !context) {
        xkb_context_unref(context);
        return nullptr;
    }
    std::unique_ptr<CurrentKeyboard> keyboard(new CurrentKeyboard(connection, context, device));
    keyboard->refresh();
    if (!keyboard->m_keymap)
        return nullptr;
    return keyboard;
}

CurrentKeyboard::CurrentKeyboard(xcb_connection_t *connection, xkb_context *context, int32_t device)
    : m_connection(connection), m_context(context), m_device(device)
{}

CurrentKeyboard::~CurrentKeyboard()
{
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

void CurrentKeyboard::refresh()
{
    xkb_keymap *keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_device,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state *state =
        keymap ? xkb_x11_state_new_from_device(keymap, m_connection, m_device) : nullptr;
    if (!state) {
        // The keyboard as last read stays: better than typing nothing.
        xkb_keymap_unref(keymap);
        return;
    }
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = state;
    buildChords();
}

void CurrentKeyboard::buildChords()
{
    m_chords.clear();
    std::vector<xkb_keycode_t> modifiers;
    for (const xkb_keysym_t symbol : ModifierKeysyms) {
        if (const xkb_keycode_t key = keyShowing(symbol))
            modifiers.push_back(key);
    }
    // Tried as the server would see them: from the locked state (group, Caps Lock, Num Lock)
    // with the chosen modifier keys down.
    const xkb_mod_mask_t locked = xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED);
    const xkb_layout_index_t group =
        xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE);
    std::vector<unsigned> subsets(1u << modifiers.size());
    for (unsigned i = 0; i < subsets.size(); ++i)
        subsets[i] = i;
    std::stable_sort(subsets.begin(), subsets.end(),
                     [](unsigned a, unsigned b) { return std::popcount(a) < std::popcount(b); });
    const xkb_keycode_t first = xkb_keymap_min_keycode(m_keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(m_keymap);
    for (const unsigned subset : subsets) {
        xkb_state *trial = xkb_state_new(m_keymap);
        xkb_state_update_mask(trial, 0, 0, locked, 0, 0, group);
        KeyChord chord;
        for (size_t m = 0; m < modifiers.size(); ++m) {
            if (subset & (1u << m)) {
                xkb_state_update_key(trial, modifiers[m], XKB_KEY_DOWN);
                chord.held.push_back(modifiers[m]);
            }
        }
        for (xkb_keycode_t key = first; key <= last; ++key) {
            if (std::find(modifiers.begin(), modifiers.end(), key) != modifiers.end())
                continue;
            const xkb_keysym_t symbol = xkb_state_key_get_one_sym(trial, key);
            if (symbol != XKB_KEY_NoSymbol && !m_chords.contains(symbol)) {
                chord.key = key;
                m_chords.insert(symbol, chord);
            }
        }
        xkb_state_unref(trial);
    }
}

xkb_keycode_t CurrentKeyboard::keyShowing(xkb_keysym_t keysym) const
{
    for (xkb_keycode_t key = xkb_keymap_min_keycode(m_keymap);
         key <= xkb_keymap_max_keycode(m_keymap); ++key) {
        if (xkb_state_key_get_one_sym(m_state, key) == keysym)
            return key;
    }
    return 0;
}

std::optional<KeyChord> CurrentKeyboard::chordFor(xkb_keysym_t keysym) const
{
    if (const auto found = m_chords.constFind(keysym); found != m_chords.constEnd())
        return *found;
    return std::nullopt;
}

xkb_keycode_t CurrentKeyboard::plainKeyFor(xkb_keysym_t keysym) const
{
    const xkb_layout_index_t current =
        xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE);
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(m_keymap);
    // The current group first, then the others.
    for (xkb_layout_index_t step = 0; step < layouts; ++step) {
        const xkb_layout_index_t layout = (current + step) % layouts;
        for (xkb_keycode_t key = xkb_keymap_min_keycode(m_keymap);
             key <= xkb_keymap_max_keycode(m_keymap); ++key) {
            if (layout >= xkb_keymap_num_layouts_for_key(m_keymap, key))
                continue;
            const xkb_keysym_t *symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(m_keymap, key, layout, 0, &symbols);
            if (std::find(symbols, symbols + count, keysym) != symbols + count)
                return key;
        }
    }
    return 0;
}

std::vector<xkb_keycode_t> CurrentKeyboard::spareKeys() const
{
    std::vector<xkb_keycode_t> spare;
    for (xkb_keycode_t key = xkb_keymap_min_keycode(m_keymap);
         key <= xkb_keymap_max_keycode(m_keymap); ++key) {
        if (xkb_keymap_num_layouts_for_key(m_keymap, key) == 0)
            spare.push_back(key);
    }
    return spare;
}

bool CurrentKeyboard::capsLocked() const
{
    return xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_CAPS, XKB_STATE_MODS_LOCKED) > 0;
}

} // namespace platform::x11
