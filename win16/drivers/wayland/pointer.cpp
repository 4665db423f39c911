/*
 * Turns the compositor's pointer events into mouse InputEvents on the shared SeatState's queue and
 * sets the cursor image over our windows. An enter event records the surface and its serial;
 * motion and buttons count only while that surface is one the seat knows. Button events carry no
 * coordinates on Wayland, so they reuse the position stored by the last enter or motion.
 */
#include "win16/drivers/wayland/pointer.h"

#include <linux/input-event-codes.h>

namespace win16::wayland {
namespace {

constexpr int kCursorSize = 24;
constexpr const char* kArrow = "left_ptr";

struct ButtonPair {
  uint32_t evdev;
  MouseButton button;
};
constexpr ButtonPair kButtons[] = {
    {BTN_LEFT, MouseButton::Left}, {BTN_RIGHT, MouseButton::Right}, {BTN_MIDDLE, MouseButton::Middle}};

}  // namespace

Pointer::Pointer(wl_pointer* pointer, wl_compositor* compositor, wl_shm* shm, SeatState* seat)
    : pointer_(pointer), seat_(seat) {
  // The entries follow the protocol's order. The last two, the discrete and the high-resolution
  // wheel steps, have the same signature and share one handler.
  static const wl_pointer_listener kListener = {OnEnter,      OnLeave,    OnMotion,
                                                OnButton,     OnAxis,     OnFrame,
                                                OnAxisSource, OnAxisStop, OnAxisSteps,
                                                OnAxisSteps};
  wl_pointer_add_listener(pointer_, &kListener, this);
  // A null name loads the default theme. The result can be null, and ShowCursor then shows no
  // cursor.
  theme_ = wl_cursor_theme_load(nullptr, kCursorSize, shm);
  cursorSurface_ = wl_compositor_create_surface(compositor);
}

Pointer::~Pointer() {
  // The surface goes before the theme, which owns the buffer attached to it.
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (theme_) wl_cursor_theme_destroy(theme_);
  if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer_);
  } else {
    wl_pointer_destroy(pointer_);
  }
}

void Pointer::SetCursorVisible(bool visible) {
  visible_ = visible;
  // Away from our windows only the wish is stored; OnEnter applies it on the next arrival.
  if (Over()) ShowCursor();
}

void Pointer::ShowCursor() {
  wl_cursor* arrow = theme_ ? wl_cursor_theme_get_cursor(theme_, kArrow) : nullptr;
  if (!visible_ || arrow == nullptr || arrow->image_count == 0) {
    // A null surface hides the cursor. The serial must be that of the latest enter, or the
    // compositor ignores the request.
    wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
    return;
  }
  // Only the first image is used, so an animated cursor stands still.
  wl_cursor_image* image = arrow->images[0];
  // Attach and damage are pending until the commit, which applies them together.
  wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, static_cast<int32_t>(image->width),
                    static_cast<int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
  wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_, static_cast<int32_t>(image->hotspot_x),
                        static_cast<int32_t>(image->hotspot_y));
}

void Pointer::MovedTo(const SeatState::Place& place, wl_fixed_t x, wl_fixed_t y) {
  // Wayland's coordinates are fixed point with 8 fraction bits, relative to the surface: a raw
  // 2688 is 10.5 and becomes 10 before OnScreen places it.
  position_ = seat_->OnScreen(place, wl_fixed_to_int(x), wl_fixed_to_int(y));
  InputEvent move = seat_->Event(InputKind::MouseMove);
  move.x = position_.x;
  move.y = position_.y;
  seat_->queue.push_back(move);
}

// Arriving over a window is a move: the pointer may stand anywhere when it arrives.
void Pointer::OnEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface,
                      wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<Pointer*>(data);
  self->over_ = surface;
  // Stored before ShowCursor runs, which needs this serial.
  self->enterSerial_ = serial;
  const SeatState::Place* place = self->Over();
  if (!place) return;
  self->ShowCursor();
  self->MovedTo(*place, x, y);
}

void Pointer::OnLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
  // The position stays as it was, so Position still gives the last known point.
  static_cast<Pointer*>(data)->over_ = nullptr;
}

void Pointer::OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* self = static_cast<Pointer*>(data);
  if (const SeatState::Place* place = self->Over()) self->MovedTo(*place, x, y);
}

void Pointer::OnButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                       uint32_t state) {
  auto* self = static_cast<Pointer*>(data);
  if (!self->Over()) return;
  // A button that is not in the table matches no pair and queues nothing.
  for (const ButtonPair& pair : kButtons) {
    if (pair.evdev != button) continue;
    InputEvent press = self->seat_->Event(state == WL_POINTER_BUTTON_STATE_PRESSED
                                              ? InputKind::ButtonDown
                                              : InputKind::ButtonUp);
    press.button = pair.button;
    press.x = self->position_.x;
    press.y = self->position_.y;
    self->seat_->queue.push_back(press);
  }
}

}  // namespace win16::wayland
