#include "win16/launcher/desktop_launch.h"

#include <charconv>
#include <cstdlib>

#include "win16/display/recording_display.h"
#include "win16/display/termination_signals.h"
#include "win16/drivers/driver_module.h"
#include "win16/launcher/desktop_driver.h"
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {
namespace {

// The section of the saver's settings, whose keys the setting flags stand for.
constexpr const char* kSettingsSection = "ScreenSaver.Vesko";
constexpr const char* kSettingsFile = "control.ini";
constexpr const char* kPasswordSwitch = "PWProtected";
constexpr const char* kHeadlessHint =
    "run headless: nightfog --headless [--frames N] [--snapshot FILE.png] /s";
// What -window gives, as hacks run in a window of their own.
constexpr int16_t kHackWindowWidth = 640;
constexpr int16_t kHackWindowHeight = 480;
constexpr long kMicrosecondsPerMillisecond = 1000;

template <typename Number>
bool ParseNumber(const std::string& text, Number* value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, *value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// As strtoul(s, 0, 0) reads it: decimal, 0x hexadecimal or 0 octal; the whole text.
std::optional<unsigned long> ParseWindowId(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  unsigned long id = std::strtoul(text.c_str(), &end, 0);
  if (*end != '\0' || id == 0) return std::nullopt;
  return id;
}

void Set(LaunchOptions& o, const char* key, const std::string& value) {
  o.desktop.settings.emplace_back(key, value);
}

bool TakeSwitch(LaunchOptions& o, const char* key, bool on) {
  Set(o, key, on ? "1" : "0");
  return true;
}

}  // namespace

bool TakePreviewWindow(LaunchOptions& o, const std::string& text, std::string* why) {
  size_t x = text.find('x');
  int16_t width = 0;
  int16_t height = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), &width) ||
      !ParseNumber(text.substr(x + 1), &height) || width <= 0 || height <= 0) {
    *why = "expects WIDTHxHEIGHT, such as 800x600";
    return false;
  }
  o.desktop.previewSize = std::make_pair(width, height);
  return true;
}

bool TakeHackWindowOfItsOwn(LaunchOptions& o, const std::string&, std::string*) {
  o.desktop.previewSize = std::make_pair(kHackWindowWidth, kHackWindowHeight);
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

bool TakeDelay(LaunchOptions& o, const std::string& text, std::string* why) {
  long microseconds = 0;
  if (!ParseNumber(text, &microseconds) || microseconds < 0 ||
      microseconds / kMicrosecondsPerMillisecond > UINT16_MAX) {
    *why = "expects microseconds between frames, such as 50000";
    return false;
  }
  Set(o, "Speed", std::to_string(microseconds / kMicrosecondsPerMillisecond));
  return true;
}

bool TakeSpeed(LaunchOptions& o, const std::string& text, std::string* why) {
  uint16_t ms = 0;
  if (!ParseNumber(text, &ms)) {
    *why = "expects milliseconds between frames, 0 to 65535";
    return false;
  }
  Set(o, "Speed", text);
  return true;
}

bool TakeStars(LaunchOptions& o, const std::string& text, std::string* why) {
  int16_t stars = 0;
  if (!ParseNumber(text, &stars)) {
    *why = "expects a number of objects, such as 3";
    return false;
  }
  Set(o, "Stars", text);
  return true;
}

bool TakeModel(LaunchOptions& o, const std::string& text, std::string* why) {
  if (text != "fling" && text != "rolling") {
    *why = "expects fling or rolling";
    return false;
  }
  bool rolling = text == "rolling";
  TakeSwitch(o, "Rolling Plane", rolling);
  return TakeSwitch(o, "Fling Stars", !rolling);
}

bool TakeSolid(LaunchOptions& o, const std::string&, std::string*) { return TakeSwitch(o, "Solid Star", true); }
bool TakeNoSolid(LaunchOptions& o, const std::string&, std::string*) { return TakeSwitch(o, "Solid Star", false); }
bool TakeFlat(LaunchOptions& o, const std::string&, std::string*) { return TakeSwitch(o, "Flat Star", true); }
bool TakeNoFlat(LaunchOptions& o, const std::string&, std::string*) { return TakeSwitch(o, "Flat Star", false); }
bool TakePoint(LaunchOptions& o, const std::string&, std::string*) { return TakeSwitch(o, "Point Star", true); }
bool TakeNoPoint(LaunchOptions& o, const std::string&, std::string*) { return TakeSwitch(o, "Point Star", false); }

bool TakeGif(LaunchOptions& o, const std::string& path, std::string*) {
  o.desktop.gifPath = path;
  return true;
}

void SettleDesktopOptions(LaunchOptions* options) {
  DesktopOptions& desktop = options->desktop;
  if (!desktop.hackWindow) {
    if (const char* fromDaemon = std::getenv("XSCREENSAVER_WINDOW")) {
      desktop.hackWindow = ParseWindowId(fromDaemon);
    }
  }
  bool windowOfItsOwn = desktop.HackMode() || desktop.previewSize.has_value();
  if (windowOfItsOwn && options->commandLine.empty()) options->commandLine = "/s";
}

void ApplySettingFlags(const DesktopOptions& desktop) {
  for (const auto& [key, value] : desktop.settings) SetProfileOverride(kSettingsSection, key, value);
}

void GrabWhenPasswordProtected(const LaunchOptions& options) {
  const DesktopOptions& desktop = options.desktop;
  if (options.headless || desktop.HackMode() || desktop.previewSize) return;
  if (GetPrivateProfileInt(kSettingsSection, kPasswordSwitch, 0, kSettingsFile) != 0) {
    CurrentDisplay().SetGrab(true);
  }
}

std::unique_ptr<Display> OpenDesktopDisplay(const DesktopOptions& desktop, std::string* error) {
  std::optional<Desktop> chosen = DesktopOfTheEnvironment(desktop.HackMode());
  if (!chosen) {
    *error = std::string("no display found; ") + kHeadlessHint;
    return nullptr;
  }
  DesktopRequest request;
  request.showFrameRate = desktop.showFrameRate;
  if (desktop.HackMode()) {
    request.placement = DesktopRequest::Placement::ForeignWindow;
    request.foreignWindow = desktop.hackWindow.value_or(DesktopRequest::kRootWindow);
  } else if (desktop.previewSize) {
    request.placement = DesktopRequest::Placement::Window;
    request.width = desktop.previewSize->first;
    request.height = desktop.previewSize->second;
  }
  std::string why;
  DisplayDriver* driver = LoadDisplayDriver(DriverModuleFor(*chosen), &why);
  std::unique_ptr<Display> display = driver ? driver->Open(request, &why) : nullptr;
  if (!display) *error = why + "; " + kHeadlessHint;
  return display;
}

std::unique_ptr<Display> WithRecording(std::unique_ptr<Display> display,
                                       const DesktopOptions& desktop, std::string* error) {
  if (desktop.gifPath.empty()) return display;
  return RecordingDisplay::Wrap(std::move(display), desktop.gifPath, error);
}

void FinishDesktopRun(const DesktopOptions& desktop) {
  if (!desktop.HackMode() || CaughtTerminationSignal() == 0) return;
  SetCurrentDisplay(nullptr);
  ReRaiseTerminationSignal();
}

}  // namespace win16::launcher
