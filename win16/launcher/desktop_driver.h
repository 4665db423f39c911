// Which display driver module serves the desktop of a run.
#pragma once

#include <optional>
#include <string>

namespace win16::launcher {

enum class Desktop { X11, Wayland };

// The desktop the environment names: a window of a screen-saver daemon (hack mode) is
// an X11 window; otherwise Wayland when $WAYLAND_DISPLAY is set (a Wayland session may
// also run an X server for older programs, and set $DISPLAY too), else X11 when
// $DISPLAY is set. Nullopt when neither is set.
std::optional<Desktop> DesktopOfTheEnvironment(bool hackMode);

// The name of the module (win16-NAME.drv) that drives the desktop.
const char* DriverModuleFor(Desktop desktop);

}  // namespace win16::launcher
