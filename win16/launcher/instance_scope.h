// Which runs are one instance: Windows ran one saver for its screen, so only a run that
// takes the whole desktop (the full-screen saver, or its dialog) meets a previous
// instance, and only one on the same display server with the same Windows directory.
// A run in a window (a preview, a daemon's hack on its monitor) draws on a screen of its
// own; a headless run is a machine of its own.
#pragma once

#include <string>

namespace win16::launcher {

struct LaunchOptions;

// Whether the run looks for a previous instance (and becomes the instance).
bool SharesTheDesktop(const LaunchOptions& options);

// One X server however its display is named: ":0", ":0.1", "unix:0" and "localhost:0"
// are all "x11::0"; a remote host keeps its name.
std::string CanonicalXDisplayName(const std::string& display);
// A Wayland compositor by its socket: an absolute name, or one in the runtime folder.
std::string CanonicalWaylandName(const std::string& display, const std::string& runtimeFolder);

// The desktop the environment names, as the previous-instance test tells desktops apart.
std::string DesktopNameOfTheEnvironment(const LaunchOptions& options);

}  // namespace win16::launcher
