// The configuration dialog: model, frame interval, number and kinds of objects.
#pragma once

#include "win16/types.h"

// Most objects the dialog lets a scene have.
inline constexpr short kMostStars = 38;

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
