// The mouse cursor: display count, shape, position.
#include <algorithm>

#include "win16/user/core.h"

namespace win16::user {
namespace {

// The one cursor shape the layer has; 0 is "no cursor".
constexpr HCURSOR kArrowCursor{1};
constexpr WORD kArrowResource = 32512;

struct CursorState {
  // Calls to ShowCursor nest: two hides take the count from 0 to -2, and the cursor appears again
  // only after the second show brings it back to 0.
  short displayCount = 0;  // shown while >= 0
  HCURSOR shape = kArrowCursor;
};

CursorState& State() {
  static CursorState state;
  return state;
}

void ShowOnDisplay() {
  const CursorState& state = State();
  CurrentDisplay().SetCursorVisible(state.displayCount >= 0 && state.shape != 0);
}

}  // namespace

// Restores the starting values without telling the display, which learns of them at the next
// ShowOnDisplay.
void ResetCursor() { State() = CursorState{}; }

void SetCursorOverShownWindow(HWND window) {
  if (GetCapture() != 0) return;  // the capture window chose it already
  POINT at = CurrentDisplay().GetCursorPos();
  HWND under = WindowFromPoint(at);
  // Another window may cover the new one at this point, and then the shape has no reason to
  // change.
  if (under == 0 || !IsSelfOrDescendant(window, under)) return;
  SendMessage(under, WM_SETCURSOR, static_cast<WPARAM>(under), MAKELONG(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace win16::user

using namespace win16::user;

short ShowCursor(BOOL show) {
  CursorState& state = State();
  state.displayCount = static_cast<short>(state.displayCount + (show ? 1 : -1));
  ShowOnDisplay();
  return state.displayCount;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = State().shape;
  State().shape = cursor;
  // Windows may set the same shape again at each mouse move, so the display is told only of a
  // change.
  if (previous != cursor) ShowOnDisplay();
  return previous;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance == 0 && IS_INTRESOURCE(name) &&
      static_cast<WORD>(reinterpret_cast<uintptr_t>(name)) == kArrowResource) {
    return kArrowCursor;
  }
  return 0;
}

void GetCursorPos(LPPOINT point) {
  if (point != nullptr) *point = win16::CurrentDisplay().GetCursorPos();
}

void SetCursorPos(short x, short y) {
  win16::Display& display = win16::CurrentDisplay();
  // On a screen 640 wide x is held to 0..639. The lower bound of 0 keeps the range valid for clamp
  // even if the display reports no size.
  short maxX = static_cast<short>(std::max<int>(display.ScreenWidth() - 1, 0));
  short maxY = static_cast<short>(std::max<int>(display.ScreenHeight() - 1, 0));
  display.SetCursorPos(std::clamp<short>(x, 0, maxX), std::clamp<short>(y, 0, maxY));
}
