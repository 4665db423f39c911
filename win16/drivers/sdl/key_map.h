// SDL key codes as Windows virtual-key codes, the numbers the saver's window
// procedures compare wParam with (F1 is 112, letters 'A'..'Z', digits '0'..'9').
#pragma once

#include <SDL2/SDL_keycode.h>

#include <cstdint>

namespace win16 {

// Keys Windows has no code for come as kUnmappedKey: still a key press, so that any
// key dismisses the saver.
constexpr uint16_t kUnmappedKey = 0xFF;

uint16_t VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace win16
