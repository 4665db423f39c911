/*
 * Shows a part of the screen, or plain black, in one xdg-shell toplevel through a small set of
 * shared-memory buffers. Damage is recorded twice: in unsent_, for what the compositor must be
 * told, and in each slot's stale list, for what that buffer has missed since it was last filled.
 * Commit takes a free buffer, brings it up to date, and sends it with the unsent damage, at most
 * once per frame callback. Nothing is sent before the first configure; one that changes the size
 * drops the buffers and marks the whole window as unsent.
 */
#include "win16/drivers/wayland/wayland_window.h"

#include <errno.h>

#include <algorithm>
#include <cstring>

namespace win16::wayland {
namespace {

// Beyond this many separate rectangles their bounding box is cheaper to copy and send.
constexpr size_t kMaxRects = 64;
// Two buffers are enough when the compositor releases the shown one soon after the
// next commit; a third covers one that holds on to it a little longer.
constexpr size_t kMaxBuffers = 3;

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give one with its edges crossed, which Empty recognises: 0..10 and
// 20..30 become left 20, right 10.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

void AddRect(std::vector<RECT>* rects, const RECT& r) {
  if (rects->size() < kMaxRects) {
    rects->push_back(r);
    return;
  }
  // The 65th rectangle replaces the full list with one box around all 65, so the list starts
  // growing again from a single entry.
  RECT all = r;
  for (const RECT& p : *rects) {
    all = RECT{std::min(all.left, p.left), std::min(all.top, p.top), std::max(all.right, p.right),
               std::max(all.bottom, p.bottom)};
  }
  rects->assign(1, all);
}

}  // namespace

Window::Window(Globals& globals, const WindowShape& shape)
    : globals_(globals), shape_(shape), width_(shape.width), height_(shape.height) {
  surface_ = wl_compositor_create_surface(globals_.compositor);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(globals_.windowManager, surface_);
  static const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};
  xdg_surface_add_listener(xdgSurface_, &kSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  // The last two handlers belong to events newer than the xdg_wm_base version we bind; they only
  // complete the table.
  static const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnClose, OnBounds,
                                                          OnCapabilities};
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, shape_.title.c_str());
  // The program's file name, for the compositor's window rules.
  xdg_toplevel_set_app_id(toplevel_, program_invocation_short_name);
  switch (shape_.kind) {
    case WindowShape::Kind::FullScreen:
      xdg_toplevel_set_fullscreen(toplevel_, shape_.output);
      break;
    case WindowShape::Kind::Dialog:
      // A dialog has the size its template gives: the compositor may not change it.
      xdg_toplevel_set_min_size(toplevel_, shape_.width, shape_.height);
      xdg_toplevel_set_max_size(toplevel_, shape_.width, shape_.height);
      break;
    case WindowShape::Kind::Resizable:
      break;
  }
  // The first commit, without a buffer, asks the compositor for the window's size.
  wl_surface_commit(surface_);
}

Window::~Window() {
  // A pending frame callback holds this as its data, so it must not outlive the window. The
  // protocol also wants the toplevel destroyed before its xdg_surface, and that before the
  // wl_surface.
  if (frame_) wl_callback_destroy(frame_);
  slots_.clear();
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdgSurface_);
  wl_surface_destroy(surface_);
}

// Only notes the offer; it takes effect with the xdg_surface configure that closes the sequence. A
// width or height of 0 leaves the size to us.
void Window::OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                 wl_array*) {
  auto* self = static_cast<Window*>(data);
  self->offeredWidth_ = width;
  self->offeredHeight_ = height;
}

void Window::OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  auto* self = static_cast<Window*>(data);
  xdg_surface_ack_configure(surface, serial);
  int width = self->width_;
  int height = self->height_;
  bool ours = self->shape_.kind == WindowShape::Kind::Dialog;
  if (!ours && self->offeredWidth_ > 0 && self->offeredHeight_ > 0) {
    width = self->offeredWidth_;
    height = self->offeredHeight_;
  }
  bool first = !self->configured_;
  self->configured_ = true;
  // The first configure goes on even at an unchanged size, because the window has no contents yet
  // and needs a complete first frame.
  if (!first && width == self->width_ && height == self->height_) return;
  if (width != self->width_ || height != self->height_) self->resized_ = true;
  self->width_ = width;
  self->height_ = height;
  // Buffers of another size are of no use, and a shown one must be filled anew.
  self->slots_.clear();
  self->unsent_.assign(1, RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
}

void Window::OnClose(void* data, xdg_toplevel*) { static_cast<Window*>(data)->closeRequested_ = true; }

void Window::OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* self = static_cast<Window*>(data);
  wl_callback_destroy(callback);
  // Opens the way for the next Commit, which returns early while a callback is outstanding.
  self->frame_ = nullptr;
}

void Window::DamageWindowRect(const RECT& rect) {
  RECT r = Intersect(rect, RECT{0, 0, static_cast<int16_t>(width_), static_cast<int16_t>(height_)});
  if (Empty(r)) return;
  // Every buffer misses this change, also those the compositor holds now, so each keeps its own
  // list until it is next filled.
  for (Slot& slot : slots_) AddRect(&slot.stale, r);
  AddRect(&unsent_, r);
}

void Window::Damage(const RECT& screenRect) {
  if (shape_.blackOnly) return;
  // From screen to window coordinates: with origin.x 100, screen columns 120..220 are window
  // columns 20..120.
  DamageWindowRect(RECT{static_cast<int16_t>(screenRect.left - shape_.origin.x),
                        static_cast<int16_t>(screenRect.top - shape_.origin.y),
                        static_cast<int16_t>(screenRect.right - shape_.origin.x),
                        static_cast<int16_t>(screenRect.bottom - shape_.origin.y)});
}

// Null has two meanings: with *error untouched all buffers are busy and the caller tries again
// later; with *error set the allocation failed.
Window::Slot* Window::FreeSlot(std::string* error) {
  for (Slot& slot : slots_) {
    if (!slot.buffer->Busy()) return &slot;
  }
  if (slots_.size() >= kMaxBuffers) return nullptr;  // one is released soon
  std::unique_ptr<ShmBuffer> buffer = ShmBuffer::Create(globals_.shm, width_, height_, error);
  if (!buffer) return nullptr;
  RECT all{0, 0, static_cast<int16_t>(width_), static_cast<int16_t>(height_)};
  // A new buffer has no screen contents, so all of it starts out stale.
  slots_.push_back(Slot{std::move(buffer), {all}});
  return &slots_.back();
}

// Copies the stale rectangles from the screen. They were clipped to the window when recorded, and
// a size change drops the slots, so rows and columns lie inside the buffer.
void Window::Fill(Slot& slot, const Surface* screen) {
  ShmBuffer& buffer = *slot.buffer;
  for (const RECT& r : slot.stale) {
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = buffer.Row(y);
      int sy = y + shape_.origin.y;
      // The part of the row that lies on the screen is copied, the rest is black.
      int left = r.left;
      int right = r.left;
      if (screen && sy >= 0 && sy < screen->height) {
        // For a 640 pixel wide screen, origin 0 and columns 600..700, left is 600 and right 640:
        // 40 pixels are copied and 640..700 turn black. A rectangle wholly beyond the screen gives
        // left equal to right, and nothing is copied.
        left = std::clamp<int>(-shape_.origin.x, r.left, r.right);
        right = std::clamp<int>(screen->width - shape_.origin.x, left, r.right);
        const uint32_t* source = screen->pixels.data() + static_cast<size_t>(sy) * screen->width;
        std::memcpy(row + left, source + left + shape_.origin.x,
                    static_cast<size_t>(right - left) * sizeof(uint32_t));
      }
      std::fill(row + r.left, row + left, 0u);
      std::fill(row + right, row + r.right, 0u);
    }
  }
  slot.stale.clear();
}

bool Window::Commit(const Surface* screen, const Surface* overlay, std::string* error) {
  // Until the last frame is acknowledged the damage just gathers in unsent_, so many small changes
  // become one commit.
  if (!configured_ || frame_ != nullptr) return true;
  RECT overlayRect{};
  if (overlay) {
    overlayRect = Intersect(RECT{0, static_cast<int16_t>(height_ - overlay->height), overlay->width,
                                 static_cast<int16_t>(height_)},
                            RECT{0, 0, static_cast<int16_t>(width_), static_cast<int16_t>(height_)});
    // The overlay is redrawn with every commit, so its area always counts as changed and a commit
    // with a visible overlay always has something to send.
    if (!Empty(overlayRect)) AddRect(&unsent_, overlayRect);
  }
  if (unsent_.empty()) return true;
  error->clear();
  Slot* slot = FreeSlot(error);
  // The error was cleared just before, so an empty one means that all buffers are busy: that is no
  // failure, and unsent_ is kept for the next try.
  if (slot == nullptr) return error->empty();
  if (overlay && !Empty(overlayRect)) AddRect(&slot->stale, overlayRect);
  Fill(*slot, shape_.blackOnly ? nullptr : screen);
  if (overlay && !Empty(overlayRect)) {
    // Negative when the overlay is taller than the window: with heights 16 and 10 it is -6, and
    // window row 0 shows overlay row 6.
    int top = height_ - overlay->height;
    for (int y = overlayRect.top; y < overlayRect.bottom; ++y) {
      std::memcpy(slot->buffer->Row(y), &overlay->pixels[static_cast<size_t>(y - top) * overlay->width],
                  static_cast<size_t>(overlayRect.right) * 4);
    }
  }
  wl_surface_attach(surface_, slot->buffer->Buffer(), 0, 0);
  for (const RECT& r : unsent_) {
    wl_surface_damage_buffer(surface_, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  unsent_.clear();
  // The callback belongs to the commit that follows it, so it has to be requested before
  // wl_surface_commit.
  frame_ = wl_surface_frame(surface_);
  static const wl_callback_listener kFrameListener = {OnFrameDone};
  wl_callback_add_listener(frame_, &kFrameListener, this);
  wl_surface_commit(surface_);
  // The release can only be seen in a later dispatch, so marking the buffer busy after the commit
  // cannot overwrite it.
  slot->buffer->Attached();
  return true;
}

// Reports a size change once and resets the flag; several configures between two calls yield only
// the latest size.
std::optional<std::pair<int, int>> Window::TakeNewSize() {
  if (!resized_) return std::nullopt;
  resized_ = false;
  return std::make_pair(width_, height_);
}

bool Window::TakeCloseRequest() {
  bool requested = closeRequested_;
  closeRequested_ = false;
  return requested;
}

}  // namespace win16::wayland
