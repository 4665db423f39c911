// The screen composed from windows kept in memory: each top-level window draws on a
// Surface of its own (a memory device), and the screen is the visible ones in z-order
// over the desktop, recomposed only where something changed. The composition layer
// (composing_display.h) presents it to a screen display; a recorder composes a copy of
// its own from the windows a desktop shows itself.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "win16/display/display.h"
#include "win16/gdi/surface.h"

namespace win16 {

class Compositor {
 public:
  using FirstShown = std::function<void(const RECT& rect, LPCSTR caption)>;

  // order: that of the screen's pixels; null for the windows' own (0x00RRGGBB).
  explicit Compositor(const ScreenPixelOrder* order = nullptr);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // A window's memory device, hidden until shown; it may outlive the compositor.
  std::unique_ptr<DisplayWindow> OpenWindow(const RECT& rect, LPCSTR caption);
  // Called once, when the first window shows.
  void OnFirstShown(FirstShown callback);

  // Recomposes the windows of zOrder (bottom to top; devices of other origin are left
  // out) on a screen of width x height where anything changed; *dirty gets the
  // rectangles that changed. False when nothing did.
  bool Compose(const std::vector<DisplayWindow*>& zOrder, int16_t width, int16_t height,
               std::vector<RECT>* dirty);
  // The same object for the compositor's life, in the compositor's order.
  const Surface& Screen() const;
  // The screen in the windows' order: Screen() itself, or a copy converted back on
  // each call (for a snapshot, not for every frame).
  const Surface& ScreenInWindowOrder() const;

  class State;

 private:
  std::shared_ptr<State> state_;  // shared with the windows
};

}  // namespace win16
