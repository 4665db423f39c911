#include "win16/launcher/display_choice.h"

#include "win16/display/headless/headless_display.h"
#include "win16/display/headless/screen_memory.h"
#include "win16/launcher/desktop_launch.h"

namespace win16::launcher {

std::unique_ptr<Display> OpenDisplay(const LaunchOptions& options, const std::string& headlessHint,
                                     std::string* error) {
  std::unique_ptr<Display> display;
  if (options.headless) {
    const headless::ScreenUse use{!options.snapshotPath.empty(), !options.desktop.gifPath.empty()};
    if (!headless::ScreenFits(options.width, options.height, headless::ObtainableBytes(), error, use)) {
      return nullptr;
    }
    headless::Script script;
    if (!options.scriptPath.empty() && !headless::LoadScript(options.scriptPath, &script, error)) {
      return nullptr;
    }
    display = std::make_unique<HeadlessDisplay>(options.width, options.height, std::move(script));
  } else {
    display = OpenDesktopDisplay(options.desktop, headlessHint, error);
  }
  if (display == nullptr) return nullptr;
  return WithRecording(std::move(display), options.desktop, error);
}

}  // namespace win16::launcher
