// The X server's idle time: the SYNC extension's IDLETIME counter, watched by one alarm
// that waits in turn for the idle time to reach the timeout and for it to fall back; and
// the X server's own screen saver, set to the same timeout, so that what holds that off
// (XScreenSaverSuspend, `xset s off`) holds the idle time off too.
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/idle_source.h"

namespace win16 {

// Null with the reason when $DISPLAY cannot be reached or has no IDLETIME counter.
std::unique_ptr<IdleSource> OpenX11IdleSource(const char* displayName, std::string* error);

}  // namespace win16
