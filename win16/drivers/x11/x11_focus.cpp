#include "win16/drivers/x11/x11_focus.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace win16::x11 {
namespace {

// How long after a window of ours went a window manager's choice of focus counts as its
// fallback.
constexpr uint32_t kFallbackMs = 1000;

}  // namespace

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

bool FocusKeeper::TakeBack(bool overDesktop, uint32_t nowMs,
                           const std::function<bool(::Window)>& shows,
                           const std::function<bool(::Window)>& ours) {
  bool gone = !taken_.empty() && !shows(taken_.back());
  while (!taken_.empty() && !shows(taken_.back())) taken_.pop_back();
  if (gone) lastGoneMs_ = nowMs;
  if (taken_.empty() || (!gone && !overDesktop)) return false;
  ::Window focus = Current();
  if (focus == taken_.back()) return false;
  // The server gives a vanished window's keyboard to the root (or nobody), and a window
  // manager then to a window of its choice: over the desktop that is a fallback, not
  // another program's wish. Otherwise a window of another client keeps it.
  bool fallback = overDesktop && lastGoneMs_ && nowMs - *lastGoneMs_ < kFallbackMs;
  if (!Unclaimed(focus) && !fallback && !(gone && ours(focus))) return false;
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
