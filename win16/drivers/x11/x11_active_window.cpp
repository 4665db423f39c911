/*
 * Reads one window id from a property of the root, treating an absent or malformed property as no
 * window.
 */
#include "win16/drivers/x11/x11_active_window.h"

#include <X11/Xatom.h>

namespace win16::x11 {

::Window ActiveWindowOfTheDesktop(::Display* display, ::Window root) {
  Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  ::Window window = None;
  if (XGetWindowProperty(display, root, active, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    // Xlib returns format 32 items as longs, the size of a Window, even where long has 64 bits.
    window = *reinterpret_cast<::Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return window == root ? None : window;
}

}  // namespace win16::x11
