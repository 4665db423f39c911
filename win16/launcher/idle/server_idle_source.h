// The idle source of the display server the watcher is on: X11's SYNC counter, a Wayland
// compositor's idle protocol, or GNOME's idle monitor on the session bus. The display
// drivers' idle code is linked into the watcher itself, so that it loads no display.
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/idle_source.h"

namespace win16::launcher {

// xDisplay: the X display named on the command line (it wins over $WAYLAND_DISPLAY),
// or empty. Null with the reason when there is no display server or it offers no idle time.
std::unique_ptr<IdleSource> OpenServerIdleSource(const std::string& xDisplay, std::string* error);

}  // namespace win16::launcher
