/*
 * Decides what kind of run the options and the program's description amount to, and builds the
 * display for it. RunMode sorts the run into hack, preview, saver or dialog, and
 * OwnedByTheActiveWindow builds on its answer. OpenDisplay makes a headless screen, a web canvas
 * or a desktop display, passing those two answers to the desktop one, and puts the recording
 * around whichever was made.
 */
#include "win16/launcher/display_choice.h"

#include <strings.h>

#include "win16/display/composing_display.h"
#include "win16/display/headless/headless_display.h"
#include "win16/display/headless/screen_memory.h"
#include "win16/launcher/desktop_launch.h"
#ifdef __EMSCRIPTEN__
#include "win16/drivers/canvas/canvas_display.h"
#endif

namespace win16::launcher {

DesktopRequest::Mode RunMode(const LaunchOptions& options, const Win16LaunchDescription* program) {
  using Mode = DesktopRequest::Mode;
  // The window options decide before the command line is looked at, so a hack or a preview keeps
  // its mode whatever command it runs.
  if (options.desktop.HackMode()) return Mode::Hack;
  if (options.desktop.InAWindow()) return Mode::Preview;
  // The program runs for one of its run commands; every other command line, as in
  // Windows, shows its configuration dialog.
  for (size_t i = 0; program != nullptr && i < program->runCommandCount; ++i) {
    // The whole command line must match, but letter case does not count: /S matches /s, while /s
    // with anything after it does not.
    if (strcasecmp(program->runCommands[i], options.commandLine.c_str()) == 0) return Mode::Saver;
  }
  // Without a description there are no commands to compare, and the run counts as a saver.
  return program != nullptr ? Mode::Dialog : Mode::Saver;
}

bool OwnedByTheActiveWindow(const LaunchOptions& options, const Win16LaunchDescription* program) {
  if (program == nullptr || RunMode(options, program) != DesktopRequest::Mode::Dialog) return false;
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
    const headless::ScreenUse use{!options.snapshotPath.empty(), !options.desktop.gifPath.empty()};
    // Size and memory are checked before the script is loaded and the screen is made, so a screen
    // that does not fit ends here with a message. A snapshot and a recording are passed along as
    // further uses of the screen.
    if (!headless::ScreenFits(options.width, options.height, headless::ObtainableBytes(), error, use)) {
      return nullptr;
    }
    headless::Script script;
    // The script is optional: without a path the screen gets an empty one, but a named script that
    // fails to load ends the attempt.
    if (!options.scriptPath.empty() && !headless::LoadScript(options.scriptPath, &script, error)) {
      return nullptr;
    }
    std::unique_ptr<ScreenDisplay> screen =
        std::make_unique<HeadlessDisplay>(options.width, options.height, std::move(script));
#ifdef __EMSCRIPTEN__
    screen = ShownOnCanvas(std::move(screen));
#endif
    display = std::make_unique<ComposingDisplay>(std::move(screen));
  } else {
#ifdef __EMSCRIPTEN__
    // In a web page the page is the desktop.
    std::optional<std::pair<int16_t, int16_t>> size;
    // The canvas gets a size only when one was given; otherwise size stays empty.
    if (options.sizeGiven) size = std::make_pair(options.width, options.height);
    display = std::make_unique<ComposingDisplay>(std::make_unique<CanvasDisplay>(size));
    (void)headlessHint, (void)program;
#else
    display = OpenDesktopDisplay(options.desktop, RunMode(options, program),
                                 OwnedByTheActiveWindow(options, program), headlessHint, error);
#endif
  }
  // WithRecording is reached only with a display, so the message of a failed opening is kept.
  if (display == nullptr) return nullptr;
  return WithRecording(std::move(display), options.desktop, error);
}

}  // namespace win16::launcher
