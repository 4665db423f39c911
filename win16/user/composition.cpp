// Presenting: the display gets the top-level windows' devices in z-order and sends what
// was drawn on them (and, under composition, recomposes the screen).
#include "win16/user/core.h"

namespace win16::user {
namespace {

struct Presented {
  RECT screen{0, 0, 0, 0};
  std::vector<DisplayWindow*> zOrder;  // kept, so that presenting allocates nothing
};

Presented& State() {
  static Presented presented;
  return presented;
}

}  // namespace

bool PresentChanges() {
  Presented& state = State();
  Display& display = CurrentDisplay();
  state.screen = RECT{0, 0, display.ScreenWidth(), display.ScreenHeight()};
  state.zOrder.clear();
  for (HWND handle : TopLevelZOrder()) {
    Window* window = LookUpWindow(handle);
    if (window != nullptr && window->displayWindow) state.zOrder.push_back(window->displayWindow.get());
  }
  return display.Flush(state.zOrder);
}

const Surface& ComposedScreen() {
  static const Surface none;
  const Surface* screen = CurrentDisplay().ComposedScreen();
  return screen != nullptr ? *screen : none;
}

RECT PresentedScreenRect() { return State().screen; }

void ResetComposition() { State() = Presented{}; }

}  // namespace win16::user
