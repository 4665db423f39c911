// The saver's hold on keyboard and mouse. Another client may hold a grab when the saver
// starts (a menu open, another locker); the grab is then tried again, a few times a
// second, until it holds.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

namespace win16::x11 {

class GrabKeeper {
 public:
  explicit GrabKeeper(::Display* display) : display_(display) {}

  // Grabs both into window, or lets both go.
  void Hold(::Window window);
  void Release();
  // While a grab waits for another client's to end: tries again once its time nowMs
  // has come; the milliseconds until the next try, or none when nothing waits.
  std::optional<uint32_t> Retry(uint32_t nowMs);
  // The pointer's events all come to the saver's windows.
  bool HoldsPointer() const { return window_ != None && pointer_; }

 private:
  void Try();

  ::Display* display_;
  ::Window window_ = None;
  bool keyboard_ = false;
  bool pointer_ = false;
  uint32_t nextTryMs_ = 0;
};

}  // namespace win16::x11
