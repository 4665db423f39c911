#include "win16/drivers/kit/keysym_map.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

#include "win16/types.h"

namespace win16 {
namespace {

struct KeyPair {
  uint32_t keysym;
  uint16_t vk;
};

// Windows codes that types.h does not name, because nothing in the saver uses them.
constexpr uint16_t kVkPause = 0x13, kVkCapital = 0x14, kVkPrior = 0x21, kVkNext = 0x22,
                   kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkLWin = 0x5B, kVkRWin = 0x5C,
                   kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A, kVkAdd = 0x6B,
                   kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkNumLock = 0x90,
                   kVkScroll = 0x91, kVkOemSemicolon = 0xBA, kVkOemPlus = 0xBB,
                   kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE,
                   kVkOemSlash = 0xBF, kVkOemBackquote = 0xC0, kVkOemLBracket = 0xDB,
                   kVkOemBackslash = 0xDC, kVkOemRBracket = 0xDD, kVkOemQuote = 0xDE;

constexpr std::array kKeys = {
    KeyPair{XKB_KEY_BackSpace, VK_BACK},      KeyPair{XKB_KEY_Tab, VK_TAB},
    KeyPair{XKB_KEY_ISO_Left_Tab, VK_TAB},    KeyPair{XKB_KEY_Return, VK_RETURN},
    KeyPair{XKB_KEY_KP_Enter, VK_RETURN},     KeyPair{XKB_KEY_Shift_L, VK_SHIFT},
    KeyPair{XKB_KEY_Shift_R, VK_SHIFT},       KeyPair{XKB_KEY_Control_L, VK_CONTROL},
    KeyPair{XKB_KEY_Control_R, VK_CONTROL},   KeyPair{XKB_KEY_Alt_L, VK_MENU},
    KeyPair{XKB_KEY_Alt_R, VK_MENU},          KeyPair{XKB_KEY_ISO_Level3_Shift, VK_MENU},
    KeyPair{XKB_KEY_Pause, kVkPause},         KeyPair{XKB_KEY_Caps_Lock, kVkCapital},
    KeyPair{XKB_KEY_Escape, VK_ESCAPE},       KeyPair{XKB_KEY_space, VK_SPACE},
    KeyPair{XKB_KEY_Prior, kVkPrior},         KeyPair{XKB_KEY_Next, kVkNext},
    KeyPair{XKB_KEY_End, VK_END},             KeyPair{XKB_KEY_Home, VK_HOME},
    KeyPair{XKB_KEY_Left, VK_LEFT},           KeyPair{XKB_KEY_Up, VK_UP},
    KeyPair{XKB_KEY_Right, VK_RIGHT},         KeyPair{XKB_KEY_Down, VK_DOWN},
    KeyPair{XKB_KEY_Print, kVkSnapshot},      KeyPair{XKB_KEY_Insert, kVkInsert},
    KeyPair{XKB_KEY_Delete, VK_DELETE},       KeyPair{XKB_KEY_Super_L, kVkLWin},
    KeyPair{XKB_KEY_Super_R, kVkRWin},        KeyPair{XKB_KEY_Menu, kVkApps},
    KeyPair{XKB_KEY_KP_Multiply, kVkMultiply}, KeyPair{XKB_KEY_KP_Add, kVkAdd},
    KeyPair{XKB_KEY_KP_Subtract, kVkSubtract}, KeyPair{XKB_KEY_KP_Decimal, kVkDecimal},
    KeyPair{XKB_KEY_KP_Delete, kVkDecimal},   KeyPair{XKB_KEY_KP_Divide, kVkDivide},
    KeyPair{XKB_KEY_Num_Lock, kVkNumLock},    KeyPair{XKB_KEY_Scroll_Lock, kVkScroll},
    KeyPair{XKB_KEY_semicolon, kVkOemSemicolon}, KeyPair{XKB_KEY_equal, kVkOemPlus},
    KeyPair{XKB_KEY_comma, kVkOemComma},      KeyPair{XKB_KEY_minus, kVkOemMinus},
    KeyPair{XKB_KEY_period, kVkOemPeriod},    KeyPair{XKB_KEY_slash, kVkOemSlash},
    KeyPair{XKB_KEY_grave, kVkOemBackquote},  KeyPair{XKB_KEY_bracketleft, kVkOemLBracket},
    KeyPair{XKB_KEY_backslash, kVkOemBackslash}, KeyPair{XKB_KEY_bracketright, kVkOemRBracket},
    KeyPair{XKB_KEY_apostrophe, kVkOemQuote},
};

// Runs of consecutive codes on both sides.
struct KeyRun {
  uint32_t first;
  uint32_t last;
  uint16_t firstVk;
};

constexpr std::array kRuns = {
    KeyRun{XKB_KEY_a, XKB_KEY_z, 'A'},
    KeyRun{XKB_KEY_A, XKB_KEY_Z, 'A'},
    KeyRun{XKB_KEY_0, XKB_KEY_9, '0'},
    KeyRun{XKB_KEY_F1, XKB_KEY_F12, VK_F1},
    KeyRun{XKB_KEY_KP_0, XKB_KEY_KP_9, kVkNumpad0},
};

}  // namespace

uint16_t VirtualKeyFromKeysym(uint32_t keysym) {
  for (const KeyRun& run : kRuns) {
    if (keysym >= run.first && keysym <= run.last) {
      return static_cast<uint16_t>(run.firstVk + (keysym - run.first));
    }
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.keysym == keysym) return pair.vk;
  }
  return kUnmappedKeysym;
}

}  // namespace win16
