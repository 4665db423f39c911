/*
 * Takes keyboard and pointer as two separate grabs and, while a window is set, retries whichever
 * is missing each time the caller's Retry falls due.
 */
#include "win16/drivers/x11/x11_grab.h"

namespace win16::x11 {
namespace {

constexpr uint32_t kRetryMs = 100;
constexpr unsigned int kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

}  // namespace

void GrabKeeper::Hold(::Window window) {
  window_ = window;
  // Cleared so that Try grabs again for the new window.
  keyboard_ = false;
  pointer_ = false;
  Try();
}

void GrabKeeper::Release() {
  window_ = None;
  if (keyboard_) XUngrabKeyboard(display_, CurrentTime);
  if (pointer_) XUngrabPointer(display_, CurrentTime);
  keyboard_ = false;
  pointer_ = false;
}

void GrabKeeper::Try() {
  if (window_ == None) return;
  if (!keyboard_) {
    keyboard_ = XGrabKeyboard(display_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                GrabSuccess;
  }
  if (!pointer_) {
    // True (owner events) lets this client's other windows still get their own pointer events.
    pointer_ = XGrabPointer(display_, window_, True, kPointerEvents, GrabModeAsync, GrabModeAsync,
                            None, None, CurrentTime) == GrabSuccess;
  }
}

std::optional<uint32_t> GrabKeeper::Retry(uint32_t nowMs) {
  if (window_ == None || (keyboard_ && pointer_)) return std::nullopt;
  if (nowMs >= nextTryMs_) {
    Try();
    nextTryMs_ = nowMs + kRetryMs;
    if (keyboard_ && pointer_) return std::nullopt;
  }
  // A try failing at 1000 returns 100; a call at 1040 tries nothing and returns 60.
  return nextTryMs_ - nowMs;
}

}  // namespace win16::x11
