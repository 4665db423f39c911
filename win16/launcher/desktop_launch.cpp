#include "win16/launcher/desktop_launch.h"

#include <cstdlib>

#include "win16/display/recording_display.h"
#include "win16/display/termination_signals.h"
#include "win16/kernel/output_file.h"
#include "win16/drivers/driver_module.h"
#include "win16/launcher/desktop_driver.h"
#include "win16/launcher/launch_options.h"
#include "win16/launcher/run_outputs.h"

namespace win16::launcher {
namespace {

// What -window gives without -geometry, as hacks run in a window of their own.
constexpr Size kOwnWindowSize{640, 480};

// As strtoul(s, 0, 0) reads it: decimal, 0x hexadecimal or 0 octal; the whole text.
std::optional<unsigned long> ParseWindowId(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  unsigned long id = std::strtoul(text.c_str(), &end, 0);
  // Text left after the number is refused, so 0x1e00004 gives 31457284 but 0x1e00004z gives
  // nothing. Zero is refused too, which also covers text with no digits, for which strtoul returns
  // 0.
  if (*end != '\0' || id == 0) return std::nullopt;
  return id;
}

}  // namespace

// Only records the wish: InAWindow() ignores it when hack mode is on, whichever option came first.
bool TakeWindowOfItsOwn(LaunchOptions& o, const std::string&, std::string*) {
  o.desktop.windowOfItsOwn = true;
  return true;
}

bool TakeGeometry(LaunchOptions& o, const std::string& text, std::string* why) {
  std::optional<Geometry> geometry = ParseGeometry(text);
  if (!geometry) {
    *why = "expects an X geometry WIDTHxHEIGHT{+-}X{+-}Y, such as 800x600+10+10 or 320x200-0-0";
    return false;
  }
  o.desktop.geometry = geometry;
  return true;
}

// A window id, from the command line or the environment, still wins over this flag when the
// request is built.
bool TakeRoot(LaunchOptions& o, const std::string&, std::string*) {
  o.desktop.hackRoot = true;
  return true;
}

bool TakeWindowId(LaunchOptions& o, const std::string& text, std::string* why) {
  std::optional<unsigned long> id = ParseWindowId(text);
  if (!id) {
    *why = "expects an X11 window id, such as 0x1e00004";
    return false;
  }
  o.desktop.hackWindow = id;
  return true;
}

bool TakeFrameRate(LaunchOptions& o, const std::string&, std::string*) {
  o.desktop.showFrameRate = true;
  return true;
}

// Writes the same flag as TakeFrameRate, so the later of the two options on a command line wins.
bool TakeNoFrameRate(LaunchOptions& o, const std::string&, std::string*) {
  o.desktop.showFrameRate = false;
  return true;
}

// An empty name is refused because an empty xDisplay means that none was given.
bool TakeXDisplay(LaunchOptions& o, const std::string& name, std::string* why) {
  if (name.empty()) {
    *why = "expects the name of an X display, such as :0";
    return false;
  }
  o.desktop.xDisplay = name;
  return true;
}

// An empty path is taken as it is and means no recording, as WithRecording tests for it.
bool TakeGif(LaunchOptions& o, const std::string& path, std::string*) {
  o.desktop.gifPath = path;
  return true;
}

bool TakeIgnored(LaunchOptions&, const std::string&, std::string*) { return true; }

void SettleDesktopOptions(LaunchOptions* options, const char* runCommand) {
  DesktopOptions& desktop = options->desktop;
  // Only a program with a run command is a hack: another one shown from a daemon's
  // environment is no hack for it.
  if (!desktop.hackWindow && runCommand != nullptr) {
    if (const char* fromDaemon = std::getenv("XSCREENSAVER_WINDOW")) {
      desktop.hackWindow = ParseWindowId(fromDaemon);
    }
  }
  bool windowOfItsOwn = desktop.HackMode() || desktop.InAWindow();
  if (windowOfItsOwn && options->commandLine.empty() && runCommand != nullptr) {
    options->commandLine = runCommand;
  }
}

std::unique_ptr<Display> OpenDesktopDisplay(const DesktopOptions& desktop, DesktopRequest::Mode mode,
                                            bool ownedByActiveWindow,
                                            const std::string& headlessHint,
                                            std::string* error) {
  // A hack draws into the daemon's window: running without a display is no way out there.
  const std::string hint = desktop.HackMode() ? "" : "; " + headlessHint;
  // A named X server is the desktop, whatever else the environment says.
  std::optional<Desktop> chosen = DesktopOfTheEnvironment(desktop.HackMode() || !desktop.xDisplay.empty());
  if (!chosen) {
    *error = "no display found" + hint;
    return nullptr;
  }
  DesktopRequest request;
  request.showFrameRate = desktop.showFrameRate;
  request.displayName = desktop.xDisplay;
  request.mode = mode;
  request.ownedByActiveWindow = ownedByActiveWindow;
  if (desktop.HackMode()) {
    request.placement = DesktopRequest::Placement::ForeignWindow;
    // With -root alone there is no id and the root window is asked for; with both, the id is used.
    request.foreignWindow = desktop.hackWindow.value_or(DesktopRequest::kRootWindow);
  } else if (desktop.InAWindow()) {
    request.placement = DesktopRequest::Placement::Window;
    request.width = kOwnWindowSize.first;
    request.height = kOwnWindowSize.second;
    if (desktop.geometry) {
      const Geometry& geometry = *desktop.geometry;
      // Each dimension falls back on its own: a geometry with width 800 and no height opens at 800
      // by 480.
      request.width = geometry.width.value_or(request.width);
      request.height = geometry.height.value_or(request.height);
      // The edge travels with the distance, since 0 pixels from the near edge and 0 from the far
      // edge are different places. An offset that was not given stays unset in the request.
      auto offset = [](const EdgeOffset& e) { return DesktopRequest::WindowOffset{e.pixels, e.fromFarEdge}; };
      if (geometry.x) request.windowX = offset(*geometry.x);
      if (geometry.y) request.windowY = offset(*geometry.y);
    }
  }
  std::string why;
  DisplayDriver* driver = LoadDisplayDriver(DriverModuleFor(*chosen), &why);
  // When no driver loads, Open is skipped and why still holds the loader's reason, so one test of
  // display covers both failures.
  std::unique_ptr<Display> display = driver ? driver->Open(request, &why) : nullptr;
  if (!display) *error = why + hint;
  return display;
}

// Takes ownership of display and hands back either the same object or the recording around it.
// Null means the recording could not be set up, with the reason in *error.
std::unique_ptr<Display> WithRecording(std::unique_ptr<Display> display,
                                       const DesktopOptions& desktop, std::string* error) {
  if (desktop.gifPath.empty()) return display;
  std::string why;
  std::unique_ptr<RecordingDisplay> recording =
      RecordingDisplay::Wrap(std::move(display), desktop.gifPath, &why);
  if (recording == nullptr) {
    // An output that cannot be made ends the run as one that cannot be finished does.
    const std::string named = "cannot write " + desktop.gifPath + ": ";
    // The report gets the path separately, so a leading "cannot write PATH: " is cut from the
    // reason to avoid saying it twice. For out.gif, "cannot write out.gif: disk full" is reported
    // as "disk full", while *error keeps the whole text.
    ReportOutputFailure("the recording", desktop.gifPath,
                        why.compare(0, named.size(), named) == 0 ? why.substr(named.size()) : why);
    *error = why;
  }
  WatchRecording(recording.get());
  return recording;
}

void FinishDesktopRun(const DesktopOptions& desktop) {
  if (!desktop.HackMode() || CaughtTerminationSignal() == 0) return;
  // The display is let go first, because the signal raised next is meant to end the process and
  // nothing after it can be relied on to run.
  SetCurrentDisplay(nullptr);
  ReRaiseTerminationSignal();
}

}  // namespace win16::launcher
