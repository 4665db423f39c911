// Which display server a run is on, and which display driver module serves it.
#pragma once

#include <optional>
#include <string>

namespace win16::launcher {

enum class DisplayServer { X11, Wayland };

// The display server the environment names: a window of a screen-saver daemon (hack mode) is
// an X11 window; otherwise Wayland when $WAYLAND_DISPLAY is set (a Wayland session may
// also run an X server for older programs, and set $DISPLAY too), else X11 when
// $DISPLAY is set. Nullopt when neither is set.
std::optional<DisplayServer> DisplayServerOfTheEnvironment(bool hackMode);

// The name of the module (win16-NAME.drv) that drives the display server.
const char* DriverModuleFor(DisplayServer server);

}  // namespace win16::launcher
