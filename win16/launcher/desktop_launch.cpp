#include "win16/launcher/desktop_launch.h"

#include <cstdlib>

#include "win16/display/recording_display.h"
#include "win16/display/termination_signals.h"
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
  if (*end != '\0' || id == 0) return std::nullopt;
  return id;
}

}  // namespace

bool TakeWindowOfItsOwn(LaunchOptions& o, const std::string&, std::string*) {
  o.desktop.windowOfItsOwn = true;
  return true;
}

bool TakeGeometry(LaunchOptions& o, const std::string& text, std::string* why) {
  std::optional<Geometry> geometry = ParseGeometry(text);
  if (!geometry) {
    *why = "expects WIDTHxHEIGHT+X+Y, such as 800x600+10+10";
    return false;
  }
  o.desktop.geometry = geometry;
  return true;
}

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

bool TakeNoFrameRate(LaunchOptions& o, const std::string&, std::string*) {
  o.desktop.showFrameRate = false;
  return true;
}

bool TakeXDisplay(LaunchOptions& o, const std::string& name, std::string* why) {
  if (name.empty()) {
    *why = "expects the name of an X display, such as :0";
    return false;
  }
  o.desktop.xDisplay = name;
  return true;
}

bool TakeGif(LaunchOptions& o, const std::string& path, std::string*) {
  o.desktop.gifPath = path;
  return true;
}

bool TakeIgnored(LaunchOptions&, const std::string&, std::string*) { return true; }

void SettleDesktopOptions(LaunchOptions* options, const char* runCommand) {
  DesktopOptions& desktop = options->desktop;
  if (!desktop.hackWindow) {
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
                                            const std::string& headlessHint,
                                            std::string* error) {
  // A named X server is the desktop, whatever else the environment says.
  std::optional<Desktop> chosen = DesktopOfTheEnvironment(desktop.HackMode() || !desktop.xDisplay.empty());
  if (!chosen) {
    *error = "no display found; " + headlessHint;
    return nullptr;
  }
  DesktopRequest request;
  request.showFrameRate = desktop.showFrameRate;
  request.displayName = desktop.xDisplay;
  request.mode = mode;
  if (desktop.HackMode()) {
    request.placement = DesktopRequest::Placement::ForeignWindow;
    request.foreignWindow = desktop.hackWindow.value_or(DesktopRequest::kRootWindow);
  } else if (desktop.InAWindow()) {
    request.placement = DesktopRequest::Placement::Window;
    Size size = kOwnWindowSize;
    if (desktop.geometry) {
      size = desktop.geometry->size.value_or(kOwnWindowSize);
      request.windowPosition = desktop.geometry->position;
    }
    request.width = size.first;
    request.height = size.second;
  }
  std::string why;
  DisplayDriver* driver = LoadDisplayDriver(DriverModuleFor(*chosen), &why);
  std::unique_ptr<Display> display = driver ? driver->Open(request, &why) : nullptr;
  if (!display) *error = why + "; " + headlessHint;
  return display;
}

std::unique_ptr<Display> WithRecording(std::unique_ptr<Display> display,
                                       const DesktopOptions& desktop, std::string* error) {
  if (desktop.gifPath.empty()) return display;
  std::unique_ptr<RecordingDisplay> recording =
      RecordingDisplay::Wrap(std::move(display), desktop.gifPath, error);
  WatchRecording(recording.get());
  return recording;
}

void FinishDesktopRun(const DesktopOptions& desktop) {
  if (!desktop.HackMode() || CaughtTerminationSignal() == 0) return;
  SetCurrentDisplay(nullptr);
  ReRaiseTerminationSignal();
}

}  // namespace win16::launcher
