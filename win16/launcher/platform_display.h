// What differs between the platforms a run can be built for: the displays beside the
// headless screen. The native build has the desktop's display drivers (native_display),
// the web build the page's canvas (page_display); the module's declaration picks one.
#pragma once

#include <memory>
#include <string>

#include "win16/display/display.h"
#include "win16/kernel/launch_description.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {

// Whether --size needs --headless: on a desktop the screen has its own size, a page's
// canvas takes the one given.
extern const bool kSizeOnlyHeadless;

// The headless screen as the platform shows it: natively as it is; in a page also put on
// the canvas, so that a run on the virtual clock shows its last frame.
std::unique_ptr<ScreenDisplay> ShownHeadless(std::unique_ptr<ScreenDisplay> screen);

// The display of a run without --headless; null with a message when there is none.
std::unique_ptr<Display> OpenPlatformDisplay(const LaunchOptions& options,
                                             const Win16LaunchDescription* program,
                                             const std::string& headlessHint, std::string* error);

}  // namespace win16::launcher
