// The keyboard focus among the windows of ours, as Windows keeps activation: a window of
// ours that appears takes the keyboard, and when it goes (a dialog that ends) the one
// that had it before takes it back, as Windows activates a dialog's owner again. Without
// that, the X server gives it to the root window, where no key reaches the program. When
// the display closes, the window that had the keyboard before ours gets it back (some
// window managers leave it on the root).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace win16::x11 {

class FocusKeeper {
 public:
  explicit FocusKeeper(::Display* display);

  // The window of ours that just appeared takes the keyboard.
  void Take(::Window xid);
  // shows: whether a window of ours still shows. When the one that last took the
  // keyboard no longer does, the window below it in that order takes the keyboard
  // back, unless another client's window has it. Over the desktop, which the saver
  // covers, the keyboard comes back from any window that is not ours: where the server
  // or the window manager left it, or a window another program mapped under the saver.
  // True when it did.
  bool TakeBack(bool overDesktop, const std::function<bool(::Window)>& shows,
                const std::function<bool(::Window)>& ours);
  // The keyboard goes back where it was before the first window of ours took it, if a
  // window of ours still has it.
  void GiveBack(const std::function<bool(::Window)>& ours);

 private:
  ::Window Current() const;
  // The keyboard is nobody's: on the root, or on the window manager's own window, where
  // it parks the focus when it gives it to no window.
  bool Unclaimed(::Window focus) const;

  ::Display* display_;
  Atom managerCheck_ = None;
  std::vector<::Window> taken_;  // in the order they took the keyboard
  bool remembered_ = false;
  ::Window before_ = None;
  int beforeRevert_ = RevertToParent;
};

}  // namespace win16::x11
