// The web build: the page is the desktop, and its canvas the display.
#include <optional>
#include <utility>

#include "win16/display/composing_display.h"
#include "win16/drivers/canvas/canvas_display.h"
#include "win16/launcher/platform_display.h"

namespace win16::launcher {

const bool kSizeOnlyHeadless = false;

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
