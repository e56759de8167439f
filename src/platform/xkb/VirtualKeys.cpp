/*
 * Turns the key codes scripts use into xkbcommon keysyms, and sorts the mouse codes from the
 * keyboard ones. Ranges of consecutive codes map onto xkbcommon's consecutive keysyms by offset.
 * Scattered codes are looked up in a table, and character input goes through xkbcommon's own
 * Unicode mapping.
 */
#include "platform/xkb/VirtualKeys.h"

#include <QHash>

namespace platform::xkb {

bool isMouseCode(int vk)
{
    // Code 4 is not a mouse code here.
    return vk == 1 || vk == 2 || vk == 3 || vk == 5 || vk == 6 || vk == 7;
}

bool isDoubleClick(int vk)
{
    return vk >= 5 && vk <= 7;
}

bool isKeypadDigit(int vk)
{
    return (vk >= 0x60 && vk <= 0x69) || vk == 0x6E;
}

// Works by offset within each range: 0x35 gives XKB_KEY_0 + 5, and 0x43 gives XKB_KEY_a + 2, the
// lower-case keysym. Modifier bits must already be stripped, since 0x143 matches no range or table
// entry.
xkb_keysym_t keysymOfCode(int vk)
{
    if (vk >= 0x30 && vk <= 0x39)
        return XKB_KEY_0 + xkb_keysym_t(vk - 0x30);
    if (vk >= 0x41 && vk <= 0x5A)
        return XKB_KEY_a + xkb_keysym_t(vk - 0x41);
    if (vk >= 0x60 && vk <= 0x69)
        return XKB_KEY_KP_0 + xkb_keysym_t(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x7B)
        return XKB_KEY_F1 + xkb_keysym_t(vk - 0x70);
    static const QHash<int, xkb_keysym_t> named{
        {0x08, XKB_KEY_BackSpace},   {0x09, XKB_KEY_Tab},       {0x0D, XKB_KEY_Return},
        {0x13, XKB_KEY_Pause},       {0x14, XKB_KEY_Caps_Lock}, {0x1B, XKB_KEY_Escape},
        {0x20, XKB_KEY_space},       {0x21, XKB_KEY_Prior},     {0x22, XKB_KEY_Next},
        {0x23, XKB_KEY_End},         {0x24, XKB_KEY_Home},      {0x25, XKB_KEY_Left},
        {0x26, XKB_KEY_Up},          {0x27, XKB_KEY_Right},     {0x28, XKB_KEY_Down},
        {0x2C, XKB_KEY_Print},       {0x2D, XKB_KEY_Insert},    {0x2E, XKB_KEY_Delete},
        {0x6A, XKB_KEY_KP_Multiply}, {0x6B, XKB_KEY_KP_Add},    {0x6D, XKB_KEY_KP_Subtract},
        {0x6E, XKB_KEY_KP_Decimal},  {0x6F, XKB_KEY_KP_Divide}};
    return named.value(vk, XKB_KEY_NoSymbol);
}

xkb_keysym_t keysymOfCharacter(char32_t c)
{
    return c == U'\n' ? XKB_KEY_Return : c == U'\t' ? XKB_KEY_Tab : xkb_utf32_to_keysym(c);
}

} // namespace platform::xkb
