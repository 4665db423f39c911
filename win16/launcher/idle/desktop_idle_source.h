// The idle source of the desktop the run is on: the display driver module's (X11's
// SYNC counter, a Wayland compositor's idle protocol).
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/idle_source.h"

namespace win16::launcher {

struct DesktopOptions;

// Null with the reason when there is no desktop or it offers no idle time.
std::unique_ptr<IdleSource> OpenDesktopIdleSource(const DesktopOptions& desktop, std::string* error);

}  // namespace win16::launcher
