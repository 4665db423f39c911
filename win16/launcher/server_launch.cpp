/*
 * Turns the display server options into an open display. The take functions store values in
 * ServerOptions or refuse them with a reason; SettleServerOptions then adds what the environment
 * says, which can still change the answers of HackMode and InAWindow. OpenServerDisplay builds a
 * driver request from the result, WithRecording may wrap the display, and FinishServerRun lets a
 * signalled hack die by its signal.
 */
#include "win16/launcher/server_launch.h"

#include <cstdlib>

#include "win16/display/recording_display.h"
#include "win16/display/termination_signals.h"
#include "win16/kernel/output_file.h"
#include "win16/drivers/driver_module.h"
#include "win16/launcher/launch_options.h"
#include "win16/launcher/run_outputs.h"
#include "win16/launcher/server_driver.h"

namespace win16::launcher {
namespace {

// What -window gives without -geometry, as hacks run in a window of their own.
constexpr Size kOwnWindowSize{640, 480};

// As strtoul(s, 0, 0) reads it: decimal, 0x hexadecimal or 0 octal; the whole text.
std::optional<unsigned long> ParseWindowId(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  unsigned long id = std::strtoul(text.c_str(), &end, 0);
  // "0x1e00004" gives 31457284, while "12ab" stops at the a and is refused. Text without digits
  // reads as 0, which is refused like a plain 0.
  if (*end != '\0' || id == 0) return std::nullopt;
  return id;
}

}  // namespace

bool TakeWindowOfItsOwn(LaunchOptions& o, const std::string&, std::string*) {
  o.server.windowOfItsOwn = true;
  return true;
}

bool TakeGeometry(LaunchOptions& o, const std::string& text, std::string* why) {
  std::optional<Geometry> geometry = ParseGeometry(text);
  if (!geometry) {
    *why = "expects an X geometry WIDTHxHEIGHT{+-}X{+-}Y, such as 800x600+10+10 or 320x200-0-0";
    return false;
  }
  // A later geometry replaces an earlier one whole; their parts are not merged.
  o.server.geometry = geometry;
  return true;
}

bool TakeRoot(LaunchOptions& o, const std::string&, std::string*) {
  o.server.hackRoot = true;
  return true;
}

bool TakeWindowId(LaunchOptions& o, const std::string& text, std::string* why) {
  std::optional<unsigned long> id = ParseWindowId(text);
  if (!id) {
    *why = "expects an X11 window id, such as 0x1e00004";
    return false;
  }
  o.server.hackWindow = id;
  return true;
}

bool TakeFrameRate(LaunchOptions& o, const std::string&, std::string*) {
  o.server.showFrameRate = true;
  return true;
}

// Shares its field with TakeFrameRate, so the later of the two calls wins.
bool TakeNoFrameRate(LaunchOptions& o, const std::string&, std::string*) {
  o.server.showFrameRate = false;
  return true;
}

bool TakeXDisplay(LaunchOptions& o, const std::string& name, std::string* why) {
  // An empty xDisplay stands for "not given", so an empty name cannot be stored as a choice.
  if (name.empty()) {
    *why = "expects the name of an X display, such as :0";
    return false;
  }
  o.server.xDisplay = name;
  return true;
}

bool TakeGif(LaunchOptions& o, const std::string& path, std::string*) {
  o.server.gifPath = path;
  return true;
}

bool TakeIgnored(LaunchOptions&, const std::string&, std::string*) { return true; }

void SettleServerOptions(LaunchOptions* options, const char* runCommand) {
  ServerOptions& server = options->server;
  // Only a program with a run command is a hack: another one shown from a daemon's
  // environment is no hack for it.
  if (!server.hackWindow && runCommand != nullptr) {
    if (const char* fromDaemon = std::getenv("XSCREENSAVER_WINDOW")) {
      // A value that does not parse leaves hackWindow empty, and the run is then no hack on its
      // account.
      server.hackWindow = ParseWindowId(fromDaemon);
    }
  }
  // Asked only after the environment was read, since a window found there turns hack mode on and
  // InAWindow off.
  bool windowOfItsOwn = server.HackMode() || server.InAWindow();
  if (windowOfItsOwn && options->commandLine.empty() && runCommand != nullptr) {
    options->commandLine = runCommand;
  }
}

std::unique_ptr<Display> OpenServerDisplay(const ServerOptions& server, DriverRequest::Mode mode,
                                           bool ownedByActiveWindow,
                                           const std::string& headlessHint,
                                           std::string* error) {
  // A hack draws into the daemon's window: running without a display is no way out there.
  const std::string hint = server.HackMode() ? "" : "; " + headlessHint;
  // A named X server is the display server, whatever else the environment says.
  std::optional<DisplayServer> chosen =
      DisplayServerOfTheEnvironment(server.HackMode() || !server.xDisplay.empty());
  // Hack mode and a named X display both force X11, so this is reached only without them and with
  // both environment variables unset or empty.
  if (!chosen) {
    *error = "no display found" + hint;
    return nullptr;
  }
  DriverRequest request;
  request.showFrameRate = server.showFrameRate;
  request.displayName = server.xDisplay;
  request.mode = mode;
  request.ownedByActiveWindow = ownedByActiveWindow;
  if (server.HackMode()) {
    request.placement = DriverRequest::Placement::ForeignWindow;
    // With hackRoot alone the root window is used; a window id, from the option or the
    // environment, wins over it.
    request.foreignWindow = server.hackWindow.value_or(DriverRequest::kRootWindow);
  } else if (server.InAWindow()) {
    request.placement = DriverRequest::Placement::Window;
    request.width = kOwnWindowSize.first;
    request.height = kOwnWindowSize.second;
    if (server.geometry) {
      const Geometry& geometry = *server.geometry;
      // Parts left out keep their defaults: "+5+5" stays 640x480 and sets only the offsets, while
      // "320x200-0-0" sets both sides and offsets of 0 from the right and bottom edges.
      request.width = geometry.width.value_or(request.width);
      request.height = geometry.height.value_or(request.height);
      auto offset = [](const EdgeOffset& e) { return DriverRequest::WindowOffset{e.pixels, e.fromFarEdge}; };
      if (geometry.x) request.windowX = offset(*geometry.x);
      if (geometry.y) request.windowY = offset(*geometry.y);
    }
  }
  std::string why;
  DisplayDriver* driver = LoadDisplayDriver(DriverModuleFor(*chosen), &why);
  std::unique_ptr<Display> display = driver ? driver->Open(request, &why) : nullptr;
  // Loading and opening share why, so the message names whichever step failed, followed by the
  // headless hint outside hack mode.
  if (!display) *error = why + hint;
  return display;
}

std::unique_ptr<Display> WithRecording(std::unique_ptr<Display> display,
                                       const ServerOptions& server, std::string* error) {
  if (server.gifPath.empty()) return display;
  std::string why;
  // The display is moved into the wrapper, so after a failure there is no plain one to fall back
  // on and the caller gets null.
  std::unique_ptr<RecordingDisplay> recording =
      RecordingDisplay::Wrap(std::move(display), server.gifPath, &why);
  if (recording == nullptr) {
    // An output that cannot be made ends the run as one that cannot be finished does.
    const std::string named = "cannot write " + server.gifPath + ": ";
    // The path goes to the report separately, so a reason that already starts with "cannot write
    // PATH: " loses that beginning and the path is not said twice.
    ReportOutputFailure("the recording", server.gifPath,
                        why.compare(0, named.size(), named) == 0 ? why.substr(named.size()) : why);
    *error = why;
  }
  // After a failure this passes null, which leaves no recording watched.
  WatchRecording(recording.get());
  return recording;
}

void FinishServerRun(const ServerOptions& server) {
  if (!server.HackMode() || CaughtTerminationSignal() == 0) return;
  // The display is closed before the signal is raised again, because the signal may end the
  // process and no later step would close it.
  SetCurrentDisplay(nullptr);
  ReRaiseTerminationSignal();
}

}  // namespace win16::launcher
