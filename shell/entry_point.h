// The module's entry point, its two modes and the help hook of its dialogs.
#pragma once

#include "resources/module_names.h"
#include "win16/types.h"

extern HINSTANCE saverInstance;
extern UINT helpMessage;      // 0 when the help message could not be registered
extern FARPROC hookInstance;  // the help hook as installed
extern FARPROC previousHook;  // the next hook of the chain

// Registers the saver's window class and creates the full-screen window; 0 on failure
// and always for a second instance.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
// Runs the configuration dialog, owned by the active window when ownedByActive is set.
short RunConfigureDialog(HINSTANCE instance, BOOL ownedByActive);

// Message-filter hook: F1 inside one of the program's dialogs becomes helpMessage,
// posted to the dialog window.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(short code, WPARAM wParam, LPARAM lParam);
