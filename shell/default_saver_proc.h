// The message handling every saver window shares: input method and cursor off, the
// window kept active, and keyboard or mouse activity turned into a dismissal through
// the password gate.
#pragma once

#include "win16/types.h"

extern WORD cursorKnown;    // cursorStart holds a reference position
extern POINT cursorStart;   // where the cursor was when the reference was taken
extern WORD gateOpen;       // a dismissal is being decided or has been allowed
extern WORD imeWasOn;       // the input method was enabled when the window was created
extern HWND saverWindow;    // 0 in configuration mode

// The cursor must move by more than this (|dx| + |dy|, pixels) to dismiss the saver.
inline constexpr short kMovementThreshold = 3;

LRESULT DefaultSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
