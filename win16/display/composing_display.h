// The composition layer: the Display USER talks to, over a ScreenDisplay that can show
// only one picture (headless, a compositor's shared-memory buffer, a canvas). Each
// top-level window draws on memory of its own; Flush composes the visible ones in
// z-order and presents what changed, in the pixel order the screen display takes.
// Input, the clock and the cursor are the screen display's.
#pragma once

#include <memory>
#include <vector>

#include "win16/display/compositor.h"
#include "win16/display/display.h"

namespace win16 {

class ComposingDisplay final : public ServicesOf<Display> {
 public:
  explicit ComposingDisplay(std::unique_ptr<ScreenDisplay> screen);
  ~ComposingDisplay() override;

  ScreenDisplay& Screen() { return *screen_; }

  std::unique_ptr<DisplayWindow> OpenWindow(HWND window, const RECT& rect, LPCSTR caption,
                                            DWORD style, DWORD exStyle) override;
  bool Flush(const std::vector<DisplayWindow*>& zOrder) override;
  const Surface* ComposedScreen() const override { return &compositor_.ScreenInWindowOrder(); }

 private:
  Compositor compositor_;  // declared first: the screen display may keep its screen
  std::unique_ptr<ScreenDisplay> screen_;
  std::vector<RECT> dirty_;
};

// For a driver module: its screen display under the composition layer.
std::unique_ptr<Display> ComposeOnto(std::unique_ptr<ScreenDisplay> screen);

}  // namespace win16
