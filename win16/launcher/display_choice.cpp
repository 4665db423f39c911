#include "win16/launcher/display_choice.h"

#include <strings.h>

#include "win16/display/composing_display.h"
#include "win16/display/headless/headless_display.h"
#include "win16/display/headless/screen_memory.h"
#include "win16/launcher/platform_display.h"
#include "win16/launcher/server_launch.h"

namespace win16::launcher {

DriverRequest::Mode RunMode(const LaunchOptions& options, const Win16LaunchDescription* program) {
  using Mode = DriverRequest::Mode;
  if (options.server.HackMode()) return Mode::Hack;
  if (options.server.InAWindow()) return Mode::Preview;
  // The program runs for one of its run commands; every other command line, as in
  // Windows, shows its configuration dialog.
  for (size_t i = 0; program != nullptr && i < program->runCommandCount; ++i) {
    if (strcasecmp(program->runCommands[i], options.commandLine.c_str()) == 0) return Mode::Saver;
  }
  return program != nullptr ? Mode::Dialog : Mode::Saver;
}

bool OwnedByTheActiveWindow(const LaunchOptions& options, const Win16LaunchDescription* program) {
  if (program == nullptr || RunMode(options, program) != DriverRequest::Mode::Dialog) return false;
  for (size_t i = 0; i < program->configureCommandCount; ++i) {
    if (strcasecmp(program->configureCommands[i], options.commandLine.c_str()) == 0) return true;
  }
  return false;
}

std::unique_ptr<Display> OpenDisplay(const LaunchOptions& options,
                                     const Win16LaunchDescription* program,
                                     const std::string& headlessHint, std::string* error) {
  std::unique_ptr<Display> display;
  if (options.headless) {
    const headless::ScreenUse use{!options.snapshotPath.empty(), !options.server.gifPath.empty()};
    if (!headless::ScreenFits(options.width, options.height, headless::ObtainableBytes(), error, use)) {
      return nullptr;
    }
    headless::Script script;
    if (!options.scriptPath.empty() && !headless::LoadScript(options.scriptPath, &script, error)) {
      return nullptr;
    }
    display = std::make_unique<ComposingDisplay>(ShownHeadless(
        std::make_unique<HeadlessDisplay>(options.width, options.height, std::move(script))));
  } else {
    display = OpenPlatformDisplay(options, program, headlessHint, error);
  }
  if (display == nullptr) return nullptr;
  return WithRecording(std::move(display), options.server, error);
}

}  // namespace win16::launcher
