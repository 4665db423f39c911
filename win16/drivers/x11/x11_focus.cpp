#include "win16/drivers/x11/x11_focus.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace win16::x11 {
FocusKeeper::FocusKeeper(::Display* display)
    : display_(display), managerCheck_(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)) {}

bool FocusKeeper::Unclaimed(::Window focus) const {
  if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display_)) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  bool parked = false;
  if (XGetWindowProperty(display_, DefaultRootWindow(display_), managerCheck_, 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
      data != nullptr) {
    parked = type == XA_WINDOW && format == 32 && count == 1 &&
             *reinterpret_cast<::Window*>(data) == focus;
  }
  if (data != nullptr) XFree(data);
  return parked;
}

::Window FocusKeeper::Current() const {
  ::Window focus = None;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

void FocusKeeper::Take(::Window xid) {
  if (!remembered_) {
    remembered_ = true;
    XGetInputFocus(display_, &before_, &beforeRevert_);
  }
  taken_.erase(std::remove(taken_.begin(), taken_.end(), xid), taken_.end());
  taken_.push_back(xid);
  XSetInputFocus(display_, xid, RevertToParent, CurrentTime);
}

bool FocusKeeper::TakeBack(bool overDesktop, const std::function<bool(::Window)>& shows,
                           const std::function<bool(::Window)>& ours) {
  bool gone = !taken_.empty() && !shows(taken_.back());
  while (!taken_.empty() && !shows(taken_.back())) taken_.pop_back();
  if (taken_.empty() || (!gone && !overDesktop)) return false;
  ::Window focus = Current();
  if (focus == taken_.back()) return false;
  // Over the desktop the saver covers every other window: one that the server or a
  // window manager gives the keyboard (a vanished window's fallback, a window another
  // program maps, which goes under the saver) cannot be typed into. Otherwise a window
  // of another client keeps it, and only where nobody has it does it come back.
  bool covered = overDesktop && !ours(focus);
  if (!covered && !Unclaimed(focus) && !(gone && ours(focus))) return false;
  XSetInputFocus(display_, taken_.back(), RevertToParent, CurrentTime);
  return true;
}

void FocusKeeper::GiveBack(const std::function<bool(::Window)>& ours) {
  if (!remembered_ || before_ == None || ours(before_)) return;
  ::Window focus = Current();
  if (!ours(focus)) return;
  // A window that went meanwhile fails quietly (the error handler), the focus staying.
  XSetInputFocus(display_, before_, beforeRevert_, CurrentTime);
  XSync(display_, False);
}

}  // namespace win16::x11
