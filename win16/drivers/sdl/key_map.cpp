/*
 * Translates an SDL key code through two constant tables, without any state. Runs are tried first,
 * then the pairs in order, and a key in neither table gives kUnmappedKey.
 */
#include "win16/drivers/sdl/key_map.h"

#include <array>

#include "win16/drivers/kit/key_table.h"
#include "win16/drivers/kit/virtual_keys.h"
#include "win16/types.h"

namespace win16 {
namespace {

using namespace virtual_keys;
using Pair = KeyPair<SDL_Keycode>;
using Run = KeyRun<SDL_Keycode>;

// Left and right Shift, Control and Alt each fold into one code, while the two GUI keys keep
// separate ones. Both Return and the keypad's Enter give VK_RETURN.
constexpr std::array kKeys = {
    Pair{SDLK_BACKSPACE, VK_BACK},       Pair{SDLK_TAB, VK_TAB},
    Pair{SDLK_RETURN, VK_RETURN},        Pair{SDLK_KP_ENTER, VK_RETURN},
    Pair{SDLK_LSHIFT, VK_SHIFT},         Pair{SDLK_RSHIFT, VK_SHIFT},
    Pair{SDLK_LCTRL, VK_CONTROL},        Pair{SDLK_RCTRL, VK_CONTROL},
    Pair{SDLK_LALT, VK_MENU},            Pair{SDLK_RALT, VK_MENU},
    Pair{SDLK_PAUSE, kPause},          Pair{SDLK_CAPSLOCK, kCapital},
    Pair{SDLK_ESCAPE, VK_ESCAPE},        Pair{SDLK_SPACE, VK_SPACE},
    Pair{SDLK_PAGEUP, kPrior},         Pair{SDLK_PAGEDOWN, kNext},
    Pair{SDLK_END, VK_END},              Pair{SDLK_HOME, VK_HOME},
    Pair{SDLK_LEFT, VK_LEFT},            Pair{SDLK_UP, VK_UP},
    Pair{SDLK_RIGHT, VK_RIGHT},          Pair{SDLK_DOWN, VK_DOWN},
    Pair{SDLK_PRINTSCREEN, kSnapshot}, Pair{SDLK_INSERT, kInsert},
    Pair{SDLK_DELETE, VK_DELETE},        Pair{SDLK_LGUI, kLWin},
    Pair{SDLK_RGUI, kRWin},            Pair{SDLK_APPLICATION, kApps},
    Pair{SDLK_KP_MULTIPLY, kMultiply}, Pair{SDLK_KP_PLUS, kAdd},
    Pair{SDLK_KP_MINUS, kSubtract},    Pair{SDLK_KP_PERIOD, kDecimal},
    Pair{SDLK_KP_DIVIDE, kDivide},     Pair{SDLK_NUMLOCKCLEAR, kNumLock},
    Pair{SDLK_SCROLLLOCK, kScroll},    Pair{SDLK_SEMICOLON, kOemSemicolon},
    Pair{SDLK_EQUALS, kOemPlus},       Pair{SDLK_COMMA, kOemComma},
    Pair{SDLK_MINUS, kOemMinus},       Pair{SDLK_PERIOD, kOemPeriod},
    Pair{SDLK_SLASH, kOemSlash},       Pair{SDLK_BACKQUOTE, kOemBackquote},
    Pair{SDLK_LEFTBRACKET, kOemLBracket}, Pair{SDLK_BACKSLASH, kOemBackslash},
    Pair{SDLK_RIGHTBRACKET, kOemRBracket}, Pair{SDLK_QUOTE, kOemQuote},
};

// One letter run is enough, because SDL names letter keys by their lower-case character even while
// Shift is held. SDL numbers the keypad from 1 to 9 and puts 0 after 9, whereas Windows starts at
// 0, so the zero needs a run of its own. SDLK_KP_3 lies 2 past SDLK_KP_1 and gives 0x61 + 2 =
// 0x63.
constexpr std::array kRuns = {
    Run{SDLK_a, SDLK_z, 'A'},
    Run{SDLK_0, SDLK_9, '0'},
    Run{SDLK_F1, SDLK_F12, VK_F1},
    Run{SDLK_KP_1, SDLK_KP_9, kNumpad0 + 1},
    Run{SDLK_KP_0, SDLK_KP_0, kNumpad0},
};

}  // namespace

uint16_t VirtualKeyFromSdl(SDL_Keycode key) {
  return LookUpVirtualKey<SDL_Keycode>(key, kRuns, kKeys, kUnmappedKey);
}

}  // namespace win16
