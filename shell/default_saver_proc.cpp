/*
 * Decides which window messages end the saver. Key presses and mouse clicks go straight to
 * Dismiss, while mouse moves and lost activation pass through TestMovement, which compares the
 * cursor with a stored reference first. Dismiss calls AskPassword and posts WM_CLOSE if it agrees.
 * Whatever is not answered here ends in DefWindowProc.
 */
#include "shell/default_saver_proc.h"

#include "shell/password_gate.h"
#include "win16/windows.h"

WORD cursorKnown = 0;
POINT cursorStart = {0, 0};
WORD gateOpen = 0;
WORD imeWasOn = 0;
HWND saverWindow = 0;

namespace {

short Distance(int16_t a, int16_t b) {
  short d = static_cast<short>(a - b);
  return d < 0 ? static_cast<short>(-d) : d;
}

LRESULT Dismiss(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (gateOpen) return 0;
  // Set before AskPassword, because its dialog runs a message loop that can re-enter this
  // procedure, and because WM_NCACTIVATE lets activation go only while this is set. After a yes it
  // stays set, so further input is ignored until WM_CLOSE arrives.
  gateOpen = 1;
  if (AskPassword(saverWindow)) {
    PostMessage(window, WM_CLOSE, 0, 0);
  } else {
    gateOpen = 0;
    SetFocus(window);
    // A refused movement starts over: the next mouse message takes a new reference.
    if (message == WM_MOUSEMOVE) cursorKnown = 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT TestMovement(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!cursorKnown) {
    GetCursorPos(&cursorStart);
    cursorKnown = 1;
    return DefWindowProc(window, message, wParam, lParam);
  }
  POINT now;
  GetCursorPos(&now);
  // Small moves do not renew the reference, so slow drift adds up: from (100,100), (102,99) gives
  // 3 and stays, (102,98) gives 4 and dismisses.
  short moved = static_cast<short>(Distance(now.x, cursorStart.x) + Distance(now.y, cursorStart.y));
  if (moved > kMovementThreshold) return Dismiss(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

// Moves the cursor one pixel up and to the right, or up and to the left where it can
// move neither right nor down, so that a click leaves a visible trace of having been seen.
void NudgeCursor() {
  POINT before;
  GetCursorPos(&before);
  short right = static_cast<short>(before.x + 1);
  short down = static_cast<short>(before.y + 1);
  SetCursorPos(right, down);
  POINT after;
  GetCursorPos(&after);
  // In the corner (639,479) of a 640x480 screen the trial move changes neither coordinate, so the
  // target becomes (638,478).
  short targetX = (after.x != right && after.y != down) ? static_cast<short>(before.x - 1) : right;
  SetCursorPos(targetX, static_cast<short>(before.y - 1));
}

}  // namespace

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      imeWasOn = static_cast<WORD>(WINNLSEnableIME(0, FALSE));
      break;
    case WM_DESTROY:
      if (imeWasOn) WINNLSEnableIME(0, TRUE);
      PostQuitMessage(0);
      break;
    case WM_SETCURSOR:
      SetCursor(0);
      break;
    case WM_NCACTIVATE:
      if (!wParam && !gateOpen) return 0;
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      if (!wParam) return TestMovement(window, message, wParam, lParam);
      break;
    case WM_MOUSEMOVE:
      return TestMovement(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      NudgeCursor();
      return Dismiss(window, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return Dismiss(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // Swallowing SC_CLOSE leaves Dismiss to decide; its WM_CLOSE is posted directly and does not
      // pass here.
      if (wParam == SC_CLOSE || wParam == SC_SCREENSAVE) return 0;
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
