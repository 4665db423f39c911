// The web build: the page is the desktop, and its canvas the display.
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "win16/display/composing_display.h"
#include "win16/drivers/canvas/canvas_display.h"
#include "win16/launcher/platform_display.h"

namespace win16::launcher {

const bool kSizeOnlyHeadless = false;
// The page's screen is the window's unless given.
const char* const kSizeHelp = "size of the screen (default: the page's window)";
// 32-bit WebAssembly.
const uint64_t kScreenMemoryMiB = 2048;
const char* const kScreenMemoryHolder = "a web page";

bool PlatformHasOption(std::string_view name) {
  static constexpr std::string_view kAbsent[] = {"gif",  "root",    "window-id", "window",
                                                 "geometry", "display", "mono", "install",
                                                 "noinstall", "visual", "pair", "sync"};
  return std::find(std::begin(kAbsent), std::end(kAbsent), name) == std::end(kAbsent);
}

// The page's idle timer is the Desktop's Delay: --idle is only refused with that reason.
bool PlatformListsOption(std::string_view name) { return name != "idle"; }

std::unique_ptr<ScreenDisplay> ShownHeadless(std::unique_ptr<ScreenDisplay> screen) {
  return ShownOnCanvas(std::move(screen));
}

std::unique_ptr<Display> OpenPlatformDisplay(const LaunchOptions& options,
                                             const Win16LaunchDescription*, const std::string&,
                                             std::string*) {
  std::optional<std::pair<int16_t, int16_t>> size;
  if (options.sizeGiven) size = std::make_pair(options.width, options.height);
  return std::make_unique<ComposingDisplay>(std::make_unique<CanvasDisplay>(size));
}

}  // namespace win16::launcher
