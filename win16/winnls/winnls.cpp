// The input-method switch: a program turns the input method off while a password is
// typed. Here the input method is the display's text input.
#include "win16/winnls/winnls.h"

#include "win16/display/display.h"

namespace {

bool imeEnabled = true;

}  // namespace

BOOL WINNLSEnableIME(HWND /*window*/, BOOL enable) {
  bool previous = imeEnabled;
  imeEnabled = enable != FALSE;
  if (win16::HasCurrentDisplay()) {
    win16::CurrentDisplay().SetTextInput(imeEnabled);
  }
  return previous ? TRUE : FALSE;
}
