/*
 * Turns an X keysym into a virtual-key code by searching two constant tables: kRuns for stretches
 * where both sides count up together, then kKeys for single keys. No keysym stands in both tables,
 * so the order of the two searches does not affect the result. The lookup keeps no state between
 * calls.
 */
#include "win16/drivers/x11/x11_keys.h"

#include <X11/keysym.h>

#include <array>

#include "win16/display/desktop_keys.h"
#include "win16/types.h"

namespace win16::x11 {
namespace {

struct KeyPair {
  unsigned long keysym;
  uint16_t vk;
};

// Several keysyms may share one code: left and right Shift both give VK_SHIFT, so the side is lost
// here. The keypad's decimal key is listed under two symbols, XK_KP_Decimal and XK_KP_Delete.
constexpr std::array kKeys = {
    KeyPair{XK_BackSpace, VK_BACK},         KeyPair{XK_Tab, VK_TAB},
    KeyPair{XK_ISO_Left_Tab, VK_TAB},       KeyPair{XK_Return, VK_RETURN},
    KeyPair{XK_KP_Enter, VK_RETURN},        KeyPair{XK_Shift_L, VK_SHIFT},
    KeyPair{XK_Shift_R, VK_SHIFT},          KeyPair{XK_Control_L, VK_CONTROL},
    KeyPair{XK_Control_R, VK_CONTROL},      KeyPair{XK_Alt_L, VK_MENU},
    KeyPair{XK_Alt_R, VK_MENU},             KeyPair{XK_Meta_L, VK_MENU},
    KeyPair{XK_Meta_R, VK_MENU},            KeyPair{XK_Pause, kVkPause},
    KeyPair{XK_Caps_Lock, kVkCapital},      KeyPair{XK_Escape, VK_ESCAPE},
    KeyPair{XK_space, VK_SPACE},            KeyPair{XK_Prior, kVkPrior},
    KeyPair{XK_Next, kVkNext},              KeyPair{XK_End, VK_END},
    KeyPair{XK_Home, VK_HOME},              KeyPair{XK_Left, VK_LEFT},
    KeyPair{XK_Up, VK_UP},                  KeyPair{XK_Right, VK_RIGHT},
    KeyPair{XK_Down, VK_DOWN},              KeyPair{XK_Print, kVkSnapshot},
    KeyPair{XK_Insert, kVkInsert},          KeyPair{XK_Delete, VK_DELETE},
    KeyPair{XK_Super_L, kVkLWin},           KeyPair{XK_Super_R, kVkRWin},
    KeyPair{XK_Menu, kVkApps},              KeyPair{XK_KP_Multiply, kVkMultiply},
    KeyPair{XK_KP_Add, kVkAdd},             KeyPair{XK_KP_Subtract, kVkSubtract},
    KeyPair{XK_KP_Decimal, kVkDecimal},     KeyPair{XK_KP_Delete, kVkDecimal},
    KeyPair{XK_KP_Divide, kVkDivide},       KeyPair{XK_Num_Lock, kVkNumLock},
    KeyPair{XK_Scroll_Lock, kVkScroll},     KeyPair{XK_semicolon, kVkOemSemicolon},
    KeyPair{XK_equal, kVkOemPlus},          KeyPair{XK_comma, kVkOemComma},
    KeyPair{XK_minus, kVkOemMinus},         KeyPair{XK_period, kVkOemPeriod},
    KeyPair{XK_slash, kVkOemSlash},         KeyPair{XK_grave, kVkOemBackquote},
    KeyPair{XK_bracketleft, kVkOemLBracket}, KeyPair{XK_backslash, kVkOemBackslash},
    KeyPair{XK_bracketright, kVkOemRBracket}, KeyPair{XK_apostrophe, kVkOemQuote},
};

// Runs of consecutive codes on both sides.
struct KeyRun {
  // Both ends belong to the run.
  unsigned long first;
  unsigned long last;
  uint16_t firstVk;
};

constexpr std::array kRuns = {
    KeyRun{XK_a, XK_z, 'A'},
    KeyRun{XK_A, XK_Z, 'A'},
    KeyRun{XK_0, XK_9, '0'},
    KeyRun{XK_F1, XK_F12, VK_F1},
    KeyRun{XK_KP_0, XK_KP_9, kVkNumpad0},
};

}  // namespace

uint16_t VirtualKeyFromKeysym(unsigned long keysym) {
  for (const KeyRun& run : kRuns) {
    if (keysym >= run.first && keysym <= run.last) {
      // XK_c lies 2 past XK_a and gives 'A' + 2, which is 'C'; XK_F5 gives 112 + 4 = 116.
      return static_cast<uint16_t>(run.firstVk + (keysym - run.first));
    }
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.keysym == keysym) return pair.vk;
  }
  // Kana and other symbols outside both tables end here; such a key can still type its text, which
  // TranslateKey looks up separately.
  return kUnmappedKey;
}

}  // namespace win16::x11
