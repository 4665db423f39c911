// The launcher's display server side: a window of its own, hack mode for a screen-saver daemon
// (a window someone else owns, the signal convention), the X display to use, the GIF
// recording, and the display server's display itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "win16/display/display.h"
#include "win16/drivers/display_driver.h"
#include "win16/launcher/option_values.h"

namespace win16::launcher {

struct LaunchOptions;

struct ServerOptions {
  bool windowOfItsOwn = false;                             // -window
  std::optional<Geometry> geometry;                        // -geometry WxH+X+Y
  bool hackRoot = false;                                   // -root
  std::optional<unsigned long> hackWindow;                 // -window-id, $XSCREENSAVER_WINDOW
  bool showFrameRate = false;                              // -fps, -no-fps
  std::string xDisplay;                                    // -display: instead of $DISPLAY
  std::string gifPath;                                     // --gif

  bool HackMode() const { return hackRoot || hackWindow.has_value(); }
  // A run in an ordinary desktop window: -window or -geometry, unless in hack mode.
  bool InAWindow() const { return !HackMode() && (windowOfItsOwn || geometry.has_value()); }
};

// The take functions of the launcher's option table rows.
bool TakeWindowOfItsOwn(LaunchOptions& options, const std::string&, std::string* why);
bool TakeGeometry(LaunchOptions& options, const std::string& geometry, std::string* why);
bool TakeRoot(LaunchOptions& options, const std::string&, std::string* why);
bool TakeWindowId(LaunchOptions& options, const std::string& id, std::string* why);
bool TakeFrameRate(LaunchOptions& options, const std::string&, std::string* why);
bool TakeNoFrameRate(LaunchOptions& options, const std::string&, std::string* why);
bool TakeXDisplay(LaunchOptions& options, const std::string& name, std::string* why);
bool TakeGif(LaunchOptions& options, const std::string& path, std::string* why);
// Options of the screen-saver convention that mean nothing to a two-colour screen.
bool TakeIgnored(LaunchOptions& options, const std::string&, std::string* why);

// After parsing: a daemon's window in the environment selects hack mode (a window id on
// the command line wins) for a program with a run command, and a run in a window of its
// own gets runCommand as command line when none is given.
void SettleServerOptions(LaunchOptions* options, const char* runCommand);
// The display server's display the options ask for, to show the run of that mode; null with the
// message when there is none. headlessHint tells how to run without a display server.
std::unique_ptr<Display> OpenServerDisplay(const ServerOptions& server, DriverRequest::Mode mode,
                                           bool ownedByActiveWindow,
                                           const std::string& headlessHint,
                                           std::string* error);
// display, recording into the GIF file if one was asked for.
std::unique_ptr<Display> WithRecording(std::unique_ptr<Display> display,
                                       const ServerOptions& server, std::string* error);
// The end of a run: in hack mode, a run that a signal ended dies by that signal once
// the display is closed, as screen-saver daemons expect of their hacks.
void FinishServerRun(const ServerOptions& server);

}  // namespace win16::launcher
