#include "win16/display/display.h"

#include "win16/display/composing_display.h"
#include "win16/display/headless/headless_display.h"

namespace win16 {
namespace {

std::unique_ptr<Display>& Slot() {
  static std::unique_ptr<Display> display;
  return display;
}

}  // namespace

// A program (or a test) that never chose a display runs on a plain headless one.
Display& CurrentDisplay() {
  if (!Slot()) {
    SetCurrentDisplay(std::make_unique<HeadlessDisplay>(HeadlessDisplay::kDefaultWidth,
                                                        HeadlessDisplay::kDefaultHeight));
  }
  return *Slot();
}

void SetCurrentDisplay(std::unique_ptr<Display> display) { Slot() = std::move(display); }

void SetCurrentDisplay(std::unique_ptr<ScreenDisplay> screen) {
  Slot() = screen ? ComposeOnto(std::move(screen)) : nullptr;
}

void SetCurrentDisplay(std::nullptr_t) { Slot() = nullptr; }

bool HasCurrentDisplay() { return Slot() != nullptr; }

}  // namespace win16
