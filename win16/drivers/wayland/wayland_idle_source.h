// A Wayland compositor's idle time: ext-idle-notify-v1 where it has it, else KDE's
// org_kde_kwin_idle (which wlroots compositors such as sway offer). A connection of its
// own, apart from any display.
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/idle_source.h"

namespace win16 {

// Null with the reason when $WAYLAND_DISPLAY cannot be reached or its compositor offers
// neither protocol.
std::unique_ptr<IdleSource> OpenWaylandIdleSource(std::string* error);

}  // namespace win16
