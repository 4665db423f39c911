// The input-method switch: a program turns the input method off while a password is
// typed. The input method is the display's text input, told through the handler.
#include "win16/winnls/winnls.h"

#include "win16/winnls/ime_switch.h"

namespace {

bool imeEnabled = true;
win16::ImeSwitchHandler imeSwitchHandler = nullptr;

}  // namespace

namespace win16 {

void SetImeSwitchHandler(ImeSwitchHandler handler) { imeSwitchHandler = handler; }

}  // namespace win16

BOOL WINNLSEnableIME(HWND /*window*/, BOOL enable) {
  bool previous = imeEnabled;
  imeEnabled = enable != FALSE;
  if (imeSwitchHandler) imeSwitchHandler(imeEnabled);
  return previous ? TRUE : FALSE;
}
