// The seat's keyboard: key presses as the layer's KeyDown and KeyUp with Windows key
// codes, typed text as code page 932 Char events, focus as FocusGained and FocusLost.
// The compositor sends the keymap; xkbcommon reads it.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "win16/drivers/wayland/seat_state.h"

namespace win16::wayland {

class Keyboard {
 public:
  Keyboard(wl_keyboard* keyboard, SeatState* seat);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Whether keys bring their typed characters (then KeyDown says so).
  void SetTextInput(bool enabled) { textInput_ = enabled; }

 private:
  static void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
  static void OnEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*);
  static void OnLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface);
  static void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state);
  static void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed,
                          uint32_t latched, uint32_t locked, uint32_t group);
  static void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

  void Key(xkb_keycode_t code, bool down);
  void UpdateModifiers();

  wl_keyboard* keyboard_;
  SeatState* seat_;
  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  wl_surface* focus_ = nullptr;
  bool textInput_ = true;
  // Alt with a letter types a system character (WM_SYSCHAR). The right Alt key is
  // often the AltGr of a keyboard layout, which types ordinary characters.
  bool leftAltDown_ = false;
};

}  // namespace win16::wayland
