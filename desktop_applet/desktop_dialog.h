// The screen-saver group of the Desktop dialog: the saver, its delay, Test, Setup, the
// password switch and Set Password.
#pragma once

#include "win16/types.h"

BOOL DESKTOPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
