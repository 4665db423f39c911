#include "win16/display/display.h"

#include "win16/display/composing_display.h"
#include <cstdio>
#include <cstdlib>

#include "win16/winnls/ime_switch.h"

namespace win16 {
namespace {

std::unique_ptr<Display>& Slot() {
  static std::unique_ptr<Display> display;
  return display;
}

// The input-method switch of WINNLS is the current display's text input.
void SwitchTextInput(bool enabled) {
  if (HasCurrentDisplay()) CurrentDisplay().SetTextInput(enabled);
}

}  // namespace

// The launcher sets the display before the program runs; using none is a fault of the
// caller, not a case to guess a display for.
Display& CurrentDisplay() {
  if (!Slot()) {
    std::fputs("win16: the display was used before one was set\n", stderr);
    std::abort();
  }
  return *Slot();
}

void SetCurrentDisplay(std::unique_ptr<Display> display) {
  Slot() = std::move(display);
  SetImeSwitchHandler(SwitchTextInput);
}

void SetCurrentDisplay(std::unique_ptr<ScreenDisplay> screen) {
  Slot() = screen ? ComposeOnto(std::move(screen)) : nullptr;
  SetImeSwitchHandler(SwitchTextInput);
}

void SetCurrentDisplay(std::nullptr_t) { Slot() = nullptr; }

bool HasCurrentDisplay() { return Slot() != nullptr; }

}  // namespace win16
