/*
 * Translates a keysym through two constant tables and keeps no state. The runs are searched before
 * the single pairs and the first match wins, so an entry in kKeys that also lay inside a run would
 * never be reached. A keysym found in neither table comes back as kUnmappedKeysym.
 */
#include "win16/drivers/kit/keysym_map.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

#include "win16/drivers/kit/key_table.h"
#include "win16/types.h"

namespace win16 {
namespace {

using Pair = KeyPair<uint32_t>;
using Run = KeyRun<uint32_t>;

// Several keysyms may share one code: left and right Shift both give VK_SHIFT, and ISO_Left_Tab,
// which Shift+Tab commonly produces, gives VK_TAB. The keypad's decimal key is listed twice
// because Num Lock decides which of its two keysyms arrives.
constexpr std::array kKeys = {
    Pair{XKB_KEY_BackSpace, VK_BACK},      Pair{XKB_KEY_Tab, VK_TAB},
    Pair{XKB_KEY_ISO_Left_Tab, VK_TAB},    Pair{XKB_KEY_Return, VK_RETURN},
    Pair{XKB_KEY_KP_Enter, VK_RETURN},     Pair{XKB_KEY_Shift_L, VK_SHIFT},
    Pair{XKB_KEY_Shift_R, VK_SHIFT},       Pair{XKB_KEY_Control_L, VK_CONTROL},
    Pair{XKB_KEY_Control_R, VK_CONTROL},   Pair{XKB_KEY_Alt_L, VK_MENU},
    Pair{XKB_KEY_Alt_R, VK_MENU},          Pair{XKB_KEY_ISO_Level3_Shift, VK_MENU},
    Pair{XKB_KEY_Pause, VK_PAUSE},         Pair{XKB_KEY_Caps_Lock, VK_CAPITAL},
    Pair{XKB_KEY_Escape, VK_ESCAPE},       Pair{XKB_KEY_space, VK_SPACE},
    Pair{XKB_KEY_Prior, VK_PRIOR},         Pair{XKB_KEY_Next, VK_NEXT},
    Pair{XKB_KEY_End, VK_END},             Pair{XKB_KEY_Home, VK_HOME},
    Pair{XKB_KEY_Left, VK_LEFT},           Pair{XKB_KEY_Up, VK_UP},
    Pair{XKB_KEY_Right, VK_RIGHT},         Pair{XKB_KEY_Down, VK_DOWN},
    Pair{XKB_KEY_Print, VK_SNAPSHOT},      Pair{XKB_KEY_Insert, VK_INSERT},
    Pair{XKB_KEY_Delete, VK_DELETE},       Pair{XKB_KEY_Super_L, VK_LWIN},
    Pair{XKB_KEY_Super_R, VK_RWIN},        Pair{XKB_KEY_Menu, VK_APPS},
    Pair{XKB_KEY_KP_Multiply, VK_MULTIPLY}, Pair{XKB_KEY_KP_Add, VK_ADD},
    Pair{XKB_KEY_KP_Subtract, VK_SUBTRACT}, Pair{XKB_KEY_KP_Decimal, VK_DECIMAL},
    Pair{XKB_KEY_KP_Delete, VK_DECIMAL},   Pair{XKB_KEY_KP_Divide, VK_DIVIDE},
    Pair{XKB_KEY_Num_Lock, VK_NUMLOCK},    Pair{XKB_KEY_Scroll_Lock, VK_SCROLL},
    Pair{XKB_KEY_semicolon, VK_OEM_1}, Pair{XKB_KEY_equal, VK_OEM_PLUS},
    Pair{XKB_KEY_comma, VK_OEM_COMMA},      Pair{XKB_KEY_minus, VK_OEM_MINUS},
    Pair{XKB_KEY_period, VK_OEM_PERIOD},    Pair{XKB_KEY_slash, VK_OEM_2},
    Pair{XKB_KEY_grave, VK_OEM_3},  Pair{XKB_KEY_bracketleft, VK_OEM_4},
    Pair{XKB_KEY_backslash, VK_OEM_5}, Pair{XKB_KEY_bracketright, VK_OEM_6},
    Pair{XKB_KEY_apostrophe, VK_OEM_7},
};

// A run is right only where both sides count up together: XKB_KEY_c lies 2 past XKB_KEY_a and
// becomes 'A' + 2, which is 'C'. Both letter cases lead to the same codes, as virtual keys carry
// no case.
constexpr std::array kRuns = {
    Run{XKB_KEY_a, XKB_KEY_z, 'A'},
    Run{XKB_KEY_A, XKB_KEY_Z, 'A'},
    Run{XKB_KEY_0, XKB_KEY_9, '0'},
    Run{XKB_KEY_F1, XKB_KEY_F12, VK_F1},
    Run{XKB_KEY_KP_0, XKB_KEY_KP_9, VK_NUMPAD0},
};

}  // namespace

uint16_t VirtualKeyFromKeysym(uint32_t keysym) {
  // The template argument is spelled out because it cannot be deduced from arrays that still have
  // to convert to spans.
  return LookUpVirtualKey<uint32_t>(keysym, kRuns, kKeys, kUnmappedKeysym);
}

}  // namespace win16
