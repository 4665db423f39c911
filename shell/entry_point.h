// The module's entry point, its two modes and the help hook of its dialogs.
#pragma once

#include "win16/types.h"

// The class of the full-screen saver window.
inline constexpr char kSaverClass[] = "WindowsScreenSaverClass";

// Command lines that run the saver, and those that configure it owned by the active
// window; both compared whole, ignoring case.
inline constexpr LPCSTR kRunCommands[] = {"/s", "-s", "s"};
inline constexpr LPCSTR kConfigureCommands[] = {"/c", "-c", "c"};

extern HINSTANCE saverInstance;
extern UINT helpMessage;      // 0 when the help message could not be registered
extern FARPROC hookInstance;  // the help hook as installed
extern FARPROC previousHook;  // the next hook of the chain

short WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, short showCommand);

// Registers the saver's window class and creates the full-screen window; 0 on failure
// and always for a second instance.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previous);
// Runs the configuration dialog, owned by the active window when ownedByActive is set.
short RunConfigureDialog(HINSTANCE instance, BOOL ownedByActive);

// Message-filter hook: F1 inside one of the program's dialogs becomes helpMessage,
// posted to the dialog window.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(short code, WPARAM wParam, LPARAM lParam);
