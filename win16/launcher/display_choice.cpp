#include "win16/launcher/display_choice.h"

#include "win16/display/headless/headless_display.h"

namespace win16::launcher {

std::unique_ptr<Display> OpenDisplay(const LaunchOptions& options, std::string* error) {
  if (options.headless) {
    headless::Script script;
    if (!options.scriptPath.empty() && !headless::LoadScript(options.scriptPath, &script, error)) {
      return nullptr;
    }
    return std::make_unique<HeadlessDisplay>(options.width, options.height, std::move(script));
  }
  *error =
      "no display found; run headless: nightfog --headless [--frames N] [--snapshot FILE.png] /s";
  return nullptr;
}

}  // namespace win16::launcher
