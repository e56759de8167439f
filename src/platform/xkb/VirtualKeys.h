#pragma once

#include <xkbcommon/xkbcommon.h>

namespace platform::xkb {

// The key codes scripts name (virtual-key codes, with Shift, Ctrl and Alt as high bits) and
// the keysyms they stand for on this desktop, whatever its keyboard backend.
constexpr int ShiftBit = 0x100;
constexpr int CtrlBit = 0x200;
constexpr int AltBit = 0x400;

// The mouse buttons a code clicks: 1, 2, 3 (left, right, middle) once, 5, 6, 7 twice.
bool isMouseCode(int vk);
bool isDoubleClick(int vk);
// The number pad's digits and decimal point, typed whatever Num Lock says.
bool isKeypadDigit(int vk);

// The keysym of a key code's key (without its modifier bits); NoSymbol for none.
xkb_keysym_t keysymOfCode(int vk);
// The keysym that types a character: line ends and tabs as the Return and Tab keys.
xkb_keysym_t keysymOfCharacter(char32_t c);

} // namespace platform::xkb
