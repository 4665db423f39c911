// The seat's keyboard: key presses as the layer's KeyDown and KeyUp with Windows key
// codes, typed text as code page 932 Char events, the focus of our windows as
// FocusGained and FocusLost. Keys type their characters whether or not the layer's
// input method is on: this keyboard composes nothing, so turning it off (as a password
// edit does) takes nothing away.
// The compositor sends the keymap; xkbcommon reads it. A held key repeats at the rate
// the compositor gives, as the client's own job on Wayland.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>

#include "win16/drivers/wayland/seat_state.h"

namespace win16::wayland {

class Keyboard {
 public:
  Keyboard(wl_keyboard* keyboard, SeatState* seat);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // After the compositor's events are handled: FocusGained or FocusLost when the
  // keyboard came to our windows or left them all.
  void ReportFocus();

  // When the held key repeats next (display milliseconds), if one is held.
  std::optional<uint32_t> NextRepeatMs() const;
  // Repeats the held key for every repeat due by nowMs.
  void Repeat(uint32_t nowMs);
  // The display's clock, for the repeat's timing.
  void SetClock(uint32_t (*nowMs)(void*), void* context) {
    nowMs_ = nowMs;
    clockContext_ = context;
  }

 private:
  static void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size);
  static void OnEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*);
  static void OnLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface);
  static void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state);
  static void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed,
                          uint32_t latched, uint32_t locked, uint32_t group);
  static void OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay);

  void Key(xkb_keycode_t code, bool down);
  void Press(xkb_keycode_t code);
  xkb_keysym_t CapSymbol(xkb_keycode_t code) const;
  InputEvent KeyEvent(InputKind kind, xkb_keysym_t symbol) const;
  void UpdateModifiers();

  wl_keyboard* keyboard_;
  SeatState* seat_;
  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  wl_surface* focus_ = nullptr;
  bool hadFocus_ = false;
  // Alt with a letter types a system character (WM_SYSCHAR). The right Alt key is
  // often the AltGr of a keyboard layout, which types ordinary characters.
  bool leftAltDown_ = false;

  int32_t repeatPerSecond_ = 0;  // 0: keys do not repeat
  int32_t repeatDelayMs_ = 0;
  std::optional<xkb_keycode_t> held_;
  uint32_t nextRepeatMs_ = 0;
  uint32_t (*nowMs_)(void*) = nullptr;
  void* clockContext_ = nullptr;
};

}  // namespace win16::wayland
