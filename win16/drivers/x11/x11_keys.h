// X key symbols as Windows virtual-key codes (F1 is 112, letters 'A'..'Z', digits
// '0'..'9'); keys Windows has no code for come as kUnmappedKey.
#pragma once

#include <cstdint>

namespace win16::x11 {

// keysym: the key's symbol without modifiers (level 0), as XLookupKeysym(event, 0).
uint16_t VirtualKeyFromKeysym(unsigned long keysym);

}  // namespace win16::x11
