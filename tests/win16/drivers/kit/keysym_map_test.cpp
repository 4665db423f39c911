// X keysyms as Windows key codes: the cap's symbol decides, whatever the shift state.
#include "win16/drivers/kit/keysym_map.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "win16/types.h"

namespace win16 {
namespace {

// A small table runs through VirtualKeyFromKeysym one keysym at a time. Letters give the
// upper-case code in either case, modifiers lose their side, and keypad digits run from 0x60 to
// 0x69.
TEST(VirtualKeyFromKeysym, MapsToWindowsCodes) {
  struct Case {
    uint32_t keysym;
    uint16_t vk;
  };
  // The last three entries have no code of their own here and must give kUnmappedKeysym rather
  // than a neighbour's code.
  const Case cases[] = {
      {XKB_KEY_a, 'A'},          {XKB_KEY_z, 'Z'},         {XKB_KEY_A, 'A'},
      {XKB_KEY_0, '0'},          {XKB_KEY_9, '9'},         {XKB_KEY_F1, VK_F1},
      {XKB_KEY_F12, VK_F12},     {XKB_KEY_Escape, VK_ESCAPE}, {XKB_KEY_Return, VK_RETURN},
      {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_Tab, VK_TAB}, {XKB_KEY_ISO_Left_Tab, VK_TAB},
      {XKB_KEY_space, VK_SPACE}, {XKB_KEY_Alt_L, VK_MENU}, {XKB_KEY_Shift_R, VK_SHIFT},
      {XKB_KEY_KP_0, 0x60},      {XKB_KEY_KP_9, 0x69},     {XKB_KEY_Delete, VK_DELETE},
      {XKB_KEY_comma, 0xBC},     {XKB_KEY_NoSymbol, kUnmappedKeysym},
      {XKB_KEY_exclam, kUnmappedKeysym}, {XKB_KEY_F13, kUnmappedKeysym},
  };
  for (const Case& c : cases) {
    // Hex, because X keysyms are usually written that way.
    EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.vk) << std::hex << c.keysym;
  }
}

}  // namespace
}  // namespace win16
