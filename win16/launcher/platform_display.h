// What differs between the platforms a run can be built for: the displays beside the
// headless screen. The native build has the display servers' drivers (native_display),
// the web build the page's canvas (page_display); the module's declaration picks one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "win16/display/display.h"
#include "win16/kernel/launch_description.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {

// Whether --size needs --headless: on a display server the screen has its own size, a page's
// canvas takes the one given.
extern const bool kSizeOnlyHeadless;
// How --help describes --size.
extern const char* const kSizeHelp;
// The most memory in MiB a screen may need (0: no limit known before the run) and what
// holds it, as the refusal names it ("a web page").
extern const uint64_t kScreenMemoryMiB;
extern const char* const kScreenMemoryHolder;

// Whether the platform has the launcher option NAME at all (a page has no display server to draw
// in or watch, no GIF recorder), and whether --help lists it (an option taken only to be
// refused with its reason is not).
bool PlatformHasOption(std::string_view name);
bool PlatformListsOption(std::string_view name);

// The headless screen as the platform shows it: natively as it is; in a page also put on
// the canvas, so that a run on the virtual clock shows its last frame.
std::unique_ptr<ScreenDisplay> ShownHeadless(std::unique_ptr<ScreenDisplay> screen);

// The display of a run without --headless; null with a message when there is none.
std::unique_ptr<Display> OpenPlatformDisplay(const LaunchOptions& options,
                                             const Win16LaunchDescription* program,
                                             const std::string& headlessHint, std::string* error);

}  // namespace win16::launcher
