// The launcher's desktop side: the preview window, hack mode for a screen-saver daemon
// (a window someone else owns, the settings as flags, the signal convention), the GIF
// recording, and the desktop display itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win16/display/display.h"

namespace win16::launcher {

struct LaunchOptions;

struct DesktopOptions {
  std::optional<std::pair<int16_t, int16_t>> previewSize;  // --window WxH, -window
  bool hackRoot = false;                                   // -root, --root
  std::optional<unsigned long> hackWindow;                 // -window-id, $XSCREENSAVER_WINDOW
  bool showFrameRate = false;                              // -fps
  // Keys of the saver's settings section with the values the flags give, in order.
  std::vector<std::pair<std::string, std::string>> settings;
  std::string gifPath;  // --gif

  bool HackMode() const { return hackRoot || hackWindow.has_value(); }
};

// The take functions of the launcher's option table rows.
bool TakePreviewWindow(LaunchOptions& options, const std::string& size, std::string* why);
bool TakeHackWindowOfItsOwn(LaunchOptions& options, const std::string&, std::string* why);
bool TakeRoot(LaunchOptions& options, const std::string&, std::string* why);
bool TakeWindowId(LaunchOptions& options, const std::string& id, std::string* why);
bool TakeFrameRate(LaunchOptions& options, const std::string&, std::string* why);
bool TakeDelay(LaunchOptions& options, const std::string& microseconds, std::string* why);
bool TakeSpeed(LaunchOptions& options, const std::string& ms, std::string* why);
bool TakeStars(LaunchOptions& options, const std::string& count, std::string* why);
bool TakeModel(LaunchOptions& options, const std::string& model, std::string* why);
bool TakeSolid(LaunchOptions& options, const std::string&, std::string* why);
bool TakeNoSolid(LaunchOptions& options, const std::string&, std::string* why);
bool TakeFlat(LaunchOptions& options, const std::string&, std::string* why);
bool TakeNoFlat(LaunchOptions& options, const std::string&, std::string* why);
bool TakePoint(LaunchOptions& options, const std::string&, std::string* why);
bool TakeNoPoint(LaunchOptions& options, const std::string&, std::string* why);
bool TakeGif(LaunchOptions& options, const std::string& path, std::string* why);

// After parsing: a daemon's window in the environment selects hack mode (a window id on
// the command line wins), and a run in a window of its own runs the saver when no
// command line is given.
void SettleDesktopOptions(LaunchOptions* options);
// The setting flags, as overrides of the settings file for this run.
void ApplySettingFlags(const DesktopOptions& desktop);
// While the password gate is on, the full-screen saver holds keyboard and mouse, so that
// the desktop's task-switch keys reach it (and are refused). Not in hack mode, where the
// daemon owns the input, nor in a preview window.
void GrabWhenPasswordProtected(const LaunchOptions& options);
// The desktop display the options ask for; null with the message when there is none.
std::unique_ptr<Display> OpenDesktopDisplay(const DesktopOptions& desktop, std::string* error);
// display, recording into the GIF file if one was asked for.
std::unique_ptr<Display> WithRecording(std::unique_ptr<Display> display,
                                       const DesktopOptions& desktop, std::string* error);
// The end of a run: in hack mode, a run that a signal ended dies by that signal once
// the display is closed, as screen-saver daemons expect of their hacks.
void FinishDesktopRun(const DesktopOptions& desktop);

}  // namespace win16::launcher
