// The native build: a display server's display through its driver module.
#include "win16/launcher/display_choice.h"
#include "win16/launcher/platform_display.h"
#include "win16/launcher/server_launch.h"

namespace win16::launcher {

// The display server decides how large its screen is, so a size can only be asked for when the run
// draws to memory.
const bool kSizeOnlyHeadless = true;
const char* const kSizeHelp =
    "size of the headless screen (default 640x480; each side up to 32767, about 12 bytes a pixel)";
const uint64_t kScreenMemoryMiB = 0;  // the run says when memory runs out
const char* const kScreenMemoryHolder = "the machine";

// Both answers are yes for every name, even one no table row has: they filter by platform and do
// not check that an option exists.
bool PlatformHasOption(std::string_view) { return true; }
bool PlatformListsOption(std::string_view) { return true; }

std::unique_ptr<ScreenDisplay> ShownHeadless(std::unique_ptr<ScreenDisplay> screen) { return screen; }

std::unique_ptr<Display> OpenPlatformDisplay(const LaunchOptions& options,
                                             const Win16LaunchDescription* program,
                                             const std::string& headlessHint, std::string* error) {
  // OpenServerDisplay sees only the server part of the options, so what also depends on the
  // program is worked out here.
  return OpenServerDisplay(options.server, RunMode(options, program),
                           OwnedByTheActiveWindow(options, program), headlessHint, error);
}

}  // namespace win16::launcher
