#include "win16/drivers/sdl/key_map.h"

#include <array>

#include "win16/display/desktop_keys.h"
#include "win16/types.h"

namespace win16 {
namespace {

struct KeyPair {
  SDL_Keycode sdl;
  uint16_t vk;
};

constexpr std::array kKeys = {
    KeyPair{SDLK_BACKSPACE, VK_BACK},       KeyPair{SDLK_TAB, VK_TAB},
    KeyPair{SDLK_RETURN, VK_RETURN},        KeyPair{SDLK_KP_ENTER, VK_RETURN},
    KeyPair{SDLK_LSHIFT, VK_SHIFT},         KeyPair{SDLK_RSHIFT, VK_SHIFT},
    KeyPair{SDLK_LCTRL, VK_CONTROL},        KeyPair{SDLK_RCTRL, VK_CONTROL},
    KeyPair{SDLK_LALT, VK_MENU},            KeyPair{SDLK_RALT, VK_MENU},
    KeyPair{SDLK_PAUSE, kVkPause},          KeyPair{SDLK_CAPSLOCK, kVkCapital},
    KeyPair{SDLK_ESCAPE, VK_ESCAPE},        KeyPair{SDLK_SPACE, VK_SPACE},
    KeyPair{SDLK_PAGEUP, kVkPrior},         KeyPair{SDLK_PAGEDOWN, kVkNext},
    KeyPair{SDLK_END, VK_END},              KeyPair{SDLK_HOME, VK_HOME},
    KeyPair{SDLK_LEFT, VK_LEFT},            KeyPair{SDLK_UP, VK_UP},
    KeyPair{SDLK_RIGHT, VK_RIGHT},          KeyPair{SDLK_DOWN, VK_DOWN},
    KeyPair{SDLK_PRINTSCREEN, kVkSnapshot}, KeyPair{SDLK_INSERT, kVkInsert},
    KeyPair{SDLK_DELETE, VK_DELETE},        KeyPair{SDLK_LGUI, kVkLWin},
    KeyPair{SDLK_RGUI, kVkRWin},            KeyPair{SDLK_APPLICATION, kVkApps},
    KeyPair{SDLK_KP_MULTIPLY, kVkMultiply}, KeyPair{SDLK_KP_PLUS, kVkAdd},
    KeyPair{SDLK_KP_MINUS, kVkSubtract},    KeyPair{SDLK_KP_PERIOD, kVkDecimal},
    KeyPair{SDLK_KP_DIVIDE, kVkDivide},     KeyPair{SDLK_NUMLOCKCLEAR, kVkNumLock},
    KeyPair{SDLK_SCROLLLOCK, kVkScroll},    KeyPair{SDLK_SEMICOLON, kVkOemSemicolon},
    KeyPair{SDLK_EQUALS, kVkOemPlus},       KeyPair{SDLK_COMMA, kVkOemComma},
    KeyPair{SDLK_MINUS, kVkOemMinus},       KeyPair{SDLK_PERIOD, kVkOemPeriod},
    KeyPair{SDLK_SLASH, kVkOemSlash},       KeyPair{SDLK_BACKQUOTE, kVkOemBackquote},
    KeyPair{SDLK_LEFTBRACKET, kVkOemLBracket}, KeyPair{SDLK_BACKSLASH, kVkOemBackslash},
    KeyPair{SDLK_RIGHTBRACKET, kVkOemRBracket}, KeyPair{SDLK_QUOTE, kVkOemQuote},
};

// Runs of consecutive codes on both sides.
struct KeyRun {
  SDL_Keycode first;
  SDL_Keycode last;
  uint16_t firstVk;
};

constexpr std::array kRuns = {
    KeyRun{SDLK_a, SDLK_z, 'A'},
    KeyRun{SDLK_0, SDLK_9, '0'},
    KeyRun{SDLK_F1, SDLK_F12, VK_F1},
    KeyRun{SDLK_KP_1, SDLK_KP_9, kVkNumpad0 + 1},
    KeyRun{SDLK_KP_0, SDLK_KP_0, kVkNumpad0},
};

}  // namespace

uint16_t VirtualKeyFromSdl(SDL_Keycode key) {
  for (const KeyRun& run : kRuns) {
    if (key >= run.first && key <= run.last) {
      return static_cast<uint16_t>(run.firstVk + (key - run.first));
    }
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.sdl == key) return pair.vk;
  }
  return kUnmappedKey;
}

}  // namespace win16
