// The caption's system-menu box and the menu it opens.
#pragma once

#include "win16/types.h"

namespace win16::user {

// The box at the left of a window's caption, in window coordinates (0, 0 = the
// window's corner); empty when the window has no caption or no system menu.
RECT SystemMenuBox(HWND window);
// Whether a point in the window's client coordinates (negative above the client area)
// lies on that box.
bool HitsSystemMenuBox(HWND window, short clientX, short clientY);
// Whether it lies on the rest of the caption bar, by which the window is moved.
bool HitsCaptionBar(HWND window, short clientX, short clientY);

// Opens the system menu under its box and runs it until an item is chosen (the window
// then gets WM_SYSCOMMAND with it) or the menu is dismissed.
void TrackSystemMenu(HWND window);

}  // namespace win16::user
