// One desktop window of ours (an xdg-shell toplevel) that shows a part of the layer's
// screen, or only black (the monitors the full-screen window does not use). Its pixels live in
// shared-memory buffers; each keeps the list of what it has missed since it was last
// shown, so that a frame copies only what changed. A new frame is committed when the
// compositor asks for one (frame callbacks), so that a fast program does not send
// frames nobody sees.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win16/drivers/wayland/shm_buffer.h"
#include "win16/drivers/wayland/wayland_globals.h"
#include "win16/gdi/surface.h"

namespace win16::wayland {

struct WindowShape {
  enum class Kind {
    FullScreen,  // on output, of the size the compositor gives
    Dialog,      // of exactly width x height
    Resizable,   // width x height at first, then what the user makes it
  };
  Kind kind = Kind::FullScreen;
  wl_output* output = nullptr;
  int width = 0;
  int height = 0;
  std::string title;  // UTF-8
  POINT origin{0, 0};
  bool blackOnly = false;
};

class Window {
 public:
  Window(Globals& globals, const WindowShape& shape);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  wl_surface* WlSurface() const { return surface_; }
  POINT Origin() const { return shape_.origin; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // rect (screen coordinates) changed on the screen.
  void Damage(const RECT& screenRect);
  // Shows what changed, when the compositor is ready for it: from screen (unless the
  // window is black only), with overlay in its bottom-left corner. False with the
  // reason when a buffer cannot be had.
  bool Commit(const Surface* screen, const Surface* overlay, std::string* error);

  // The size the compositor gave since the last call, if it changed.
  std::optional<std::pair<int, int>> TakeNewSize();
  // Whether the user asked to close the window since the last call.
  bool TakeCloseRequest();

 private:
  struct Slot {
    std::unique_ptr<ShmBuffer> buffer;
    std::vector<RECT> stale;  // window coordinates
  };

  static void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial);
  static void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                  wl_array*);
  static void OnClose(void* data, xdg_toplevel*);
  // Events of later versions of xdg_toplevel than the one bound.
  static void OnBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
  static void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}
  static void OnFrameDone(void* data, wl_callback* callback, uint32_t);

  void DamageWindowRect(const RECT& rect);
  Slot* FreeSlot(std::string* error);
  void Fill(Slot& slot, const Surface* screen);

  Globals& globals_;
  WindowShape shape_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wl_callback* frame_ = nullptr;

  bool configured_ = false;
  int width_ = 0;
  int height_ = 0;
  int offeredWidth_ = 0;  // the size of the last toplevel configure (0: ours to choose)
  int offeredHeight_ = 0;
  bool resized_ = false;
  bool closeRequested_ = false;

  std::vector<Slot> slots_;
  std::vector<RECT> unsent_;  // what the compositor has not been told of, window coordinates
};

}  // namespace win16::wayland
