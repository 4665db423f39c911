// GNOME's idle time on Wayland, where the compositor offers no idle protocol to
// programs: org.gnome.Mutter.IdleMonitor on the session bus (an idle watch that fires
// each time the idle time reaches the timeout, and a one-shot watch for the next input).
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/idle_source.h"

namespace win16::launcher {

// Null with the reason when there is no session bus or nobody serves the monitor.
std::unique_ptr<IdleSource> OpenMutterIdleSource(std::string* error);

}  // namespace win16::launcher
