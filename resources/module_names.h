// What the module's data names of its code: the saver window's class and frame timer,
// and the command lines of its two modes, which the launcher is told of.
#pragma once

#include "win16/types.h"

// The class of the full-screen saver window.
inline constexpr char kSaverClass[] = "WindowsScreenSaverClass";
// The timer that draws a frame on every tick.
inline constexpr UINT kFrameTimerId = 200;

// Command lines that run the saver, and those that configure it owned by the active
// window; both compared whole, ignoring case.
inline constexpr LPCSTR kRunCommands[] = {"/s", "-s", "s"};
inline constexpr LPCSTR kConfigureCommands[] = {"/c", "-c", "c"};
