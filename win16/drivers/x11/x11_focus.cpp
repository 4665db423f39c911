#include "win16/drivers/x11/x11_focus.h"

#include <algorithm>

namespace win16::x11 {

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

bool FocusKeeper::TakeBack(const std::function<bool(::Window)>& shows,
                           const std::function<bool(::Window)>& ours) {
  if (taken_.empty() || shows(taken_.back())) return false;
  while (!taken_.empty() && !shows(taken_.back())) taken_.pop_back();
  if (taken_.empty()) return false;
  ::Window focus = Current();
  // The server gives a vanished window's keyboard to the root (or nobody); a window of
  // another client that took it meanwhile keeps it.
  bool unclaimed = focus == None || focus == PointerRoot || focus == DefaultRootWindow(display_);
  if (!unclaimed && !ours(focus)) return false;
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
