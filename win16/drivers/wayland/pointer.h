// The seat's pointer: moves and the three buttons as the layer's mouse events in
// screen coordinates, and the cursor over our windows (the desktop's arrow, or none).
// Wayland lets no client move the pointer or read it outside its windows: the
// position is the last one the compositor reported.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include "win16/drivers/wayland/seat_state.h"

namespace win16::wayland {

class Pointer {
 public:
  Pointer(wl_pointer* pointer, wl_compositor* compositor, wl_shm* shm, SeatState* seat);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  void SetCursorVisible(bool visible);
  POINT Position() const { return position_; }

 private:
  static void OnEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface,
                      wl_fixed_t x, wl_fixed_t y);
  static void OnLeave(void* data, wl_pointer*, uint32_t, wl_surface*);
  static void OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y);
  static void OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                       uint32_t state);
  // The wheel is no input the platform knows; events come in frames, taken one by one.
  static void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
  static void OnFrame(void*, wl_pointer*) {}
  static void OnAxisSource(void*, wl_pointer*, uint32_t) {}
  static void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
  static void OnAxisSteps(void*, wl_pointer*, uint32_t, int32_t) {}

  const SeatState::Place* Over() const { return seat_->Find(over_); }
  void MovedTo(const SeatState::Place& place, wl_fixed_t x, wl_fixed_t y);
  void ShowCursor();

  wl_pointer* pointer_;
  SeatState* seat_;
  wl_cursor_theme* theme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  wl_surface* over_ = nullptr;  // the surface the pointer is over
  uint32_t enterSerial_ = 0;
  bool visible_ = true;
  POINT position_{0, 0};
};

}  // namespace win16::wayland
