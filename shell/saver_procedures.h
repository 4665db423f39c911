// What a saver built on this shell supplies. The shell registers the saver window's class
// with SCREENSAVERPROC and, in configuration mode, lets the saver register the classes
// its configuration dialog needs and then runs SCREENSAVERCONFIGUREDIALOG.
#pragma once

#include "win16/types.h"

// The window procedure of the full-screen saver window; what it does not finish goes to
// DefaultSaverProc.
LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of the configuration dialog (dialog resource 2003).
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the classes of special controls the configuration dialog needs; nonzero
// when the dialog may run.
BOOL RegisterConfigClasses(HINSTANCE instance);
