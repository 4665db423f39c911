// SDL key codes as Windows virtual-key codes, the numbers the saver's window
// procedures compare wParam with (F1 is 112, letters 'A'..'Z', digits '0'..'9').
#pragma once

#include <SDL2/SDL_keycode.h>

#include <cstdint>

#include "win16/display/desktop_keys.h"

namespace win16 {

uint16_t VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace win16
