// X keysyms (the key symbols of X11 and of xkbcommon, which share their numbers) as
// Windows virtual-key codes, the numbers the program's window procedures compare wParam
// with (F1 is 112, letters 'A'..'Z', digits '0'..'9').
#pragma once

#include <cstdint>

namespace win16 {

// Keys Windows has no code for come as kUnmappedKeysym: still a key press, so that any
// key counts as input.
constexpr uint16_t kUnmappedKeysym = 0xFF;

// The keysym of the key without modifiers (lower-case letters, the digits row's digits).
uint16_t VirtualKeyFromKeysym(uint32_t keysym);

}  // namespace win16
