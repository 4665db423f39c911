#include "win16/launcher/display_choice.h"

#include "win16/display/headless/headless_display.h"
#include "win16/display/headless/screen_memory.h"
#include "win16/launcher/desktop_launch.h"
#ifdef __EMSCRIPTEN__
#include "win16/display/canvas/canvas_display.h"
#endif

namespace win16::launcher {

std::unique_ptr<Display> OpenDisplay(const LaunchOptions& options, const std::string& headlessHint,
                                     std::string* error) {
  std::unique_ptr<Display> display;
  if (options.headless) {
    if (!headless::ScreenFits(options.width, options.height, headless::ObtainableBytes(), error)) {
      return nullptr;
    }
    headless::Script script;
    if (!options.scriptPath.empty() && !headless::LoadScript(options.scriptPath, &script, error)) {
      return nullptr;
    }
    display = std::make_unique<HeadlessDisplay>(options.width, options.height, std::move(script));
#ifdef __EMSCRIPTEN__
    display = ShownOnCanvas(std::move(display));
#endif
  } else {
#ifdef __EMSCRIPTEN__
    // In a web page the page is the desktop.
    std::optional<std::pair<int16_t, int16_t>> size;
    if (options.sizeGiven) size = std::make_pair(options.width, options.height);
    display = std::make_unique<CanvasDisplay>(size);
    (void)headlessHint;
#else
    display = OpenDesktopDisplay(options.desktop, headlessHint, error);
#endif
  }
  if (display == nullptr) return nullptr;
  return WithRecording(std::move(display), options.desktop, error);
}

}  // namespace win16::launcher
