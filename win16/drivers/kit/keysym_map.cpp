#include "win16/drivers/kit/keysym_map.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

#include "win16/drivers/kit/key_table.h"
#include "win16/drivers/kit/virtual_keys.h"
#include "win16/types.h"

namespace win16 {
namespace {

using namespace virtual_keys;
using Pair = KeyPair<uint32_t>;
using Run = KeyRun<uint32_t>;

constexpr std::array kKeys = {
    Pair{XKB_KEY_BackSpace, VK_BACK},      Pair{XKB_KEY_Tab, VK_TAB},
    Pair{XKB_KEY_ISO_Left_Tab, VK_TAB},    Pair{XKB_KEY_Return, VK_RETURN},
    Pair{XKB_KEY_KP_Enter, VK_RETURN},     Pair{XKB_KEY_Shift_L, VK_SHIFT},
    Pair{XKB_KEY_Shift_R, VK_SHIFT},       Pair{XKB_KEY_Control_L, VK_CONTROL},
    Pair{XKB_KEY_Control_R, VK_CONTROL},   Pair{XKB_KEY_Alt_L, VK_MENU},
    Pair{XKB_KEY_Alt_R, VK_MENU},          Pair{XKB_KEY_ISO_Level3_Shift, VK_MENU},
    Pair{XKB_KEY_Pause, kPause},         Pair{XKB_KEY_Caps_Lock, kCapital},
    Pair{XKB_KEY_Escape, VK_ESCAPE},       Pair{XKB_KEY_space, VK_SPACE},
    Pair{XKB_KEY_Prior, kPrior},         Pair{XKB_KEY_Next, kNext},
    Pair{XKB_KEY_End, VK_END},             Pair{XKB_KEY_Home, VK_HOME},
    Pair{XKB_KEY_Left, VK_LEFT},           Pair{XKB_KEY_Up, VK_UP},
    Pair{XKB_KEY_Right, VK_RIGHT},         Pair{XKB_KEY_Down, VK_DOWN},
    Pair{XKB_KEY_Print, kSnapshot},      Pair{XKB_KEY_Insert, kInsert},
    Pair{XKB_KEY_Delete, VK_DELETE},       Pair{XKB_KEY_Super_L, kLWin},
    Pair{XKB_KEY_Super_R, kRWin},        Pair{XKB_KEY_Menu, kApps},
    Pair{XKB_KEY_KP_Multiply, kMultiply}, Pair{XKB_KEY_KP_Add, kAdd},
    Pair{XKB_KEY_KP_Subtract, kSubtract}, Pair{XKB_KEY_KP_Decimal, kDecimal},
    Pair{XKB_KEY_KP_Delete, kDecimal},   Pair{XKB_KEY_KP_Divide, kDivide},
    Pair{XKB_KEY_Num_Lock, kNumLock},    Pair{XKB_KEY_Scroll_Lock, kScroll},
    Pair{XKB_KEY_semicolon, kOemSemicolon}, Pair{XKB_KEY_equal, kOemPlus},
    Pair{XKB_KEY_comma, kOemComma},      Pair{XKB_KEY_minus, kOemMinus},
    Pair{XKB_KEY_period, kOemPeriod},    Pair{XKB_KEY_slash, kOemSlash},
    Pair{XKB_KEY_grave, kOemBackquote},  Pair{XKB_KEY_bracketleft, kOemLBracket},
    Pair{XKB_KEY_backslash, kOemBackslash}, Pair{XKB_KEY_bracketright, kOemRBracket},
    Pair{XKB_KEY_apostrophe, kOemQuote},
};

constexpr std::array kRuns = {
    Run{XKB_KEY_a, XKB_KEY_z, 'A'},
    Run{XKB_KEY_A, XKB_KEY_Z, 'A'},
    Run{XKB_KEY_0, XKB_KEY_9, '0'},
    Run{XKB_KEY_F1, XKB_KEY_F12, VK_F1},
    Run{XKB_KEY_KP_0, XKB_KEY_KP_9, kNumpad0},
};

}  // namespace

uint16_t VirtualKeyFromKeysym(uint32_t keysym) {
  return LookUpVirtualKey<uint32_t>(keysym, kRuns, kKeys, kUnmappedKeysym);
}

}  // namespace win16
