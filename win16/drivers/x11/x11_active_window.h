// The window the desktop shows as active (a window manager's _NET_ACTIVE_WINDOW of the
// root): what Windows's GetActiveWindow gives a program that has no window yet, the owner
// of a dialog shown "owned by the active window".
#pragma once

#include <X11/Xlib.h>

namespace win16::x11 {

// None where no window manager says, or no window is active.
::Window ActiveWindowOfTheDesktop(::Display* display, ::Window root);

}  // namespace win16::x11
