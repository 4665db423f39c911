// The display on a real desktop, through SDL2: the saver full screen on the primary
// monitor with the others blanked, a preview window, or a window another program owns.
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/display_driver.h"

namespace win16 {

// Null, with the reason in *error, when no desktop can be reached.
std::unique_ptr<Display> OpenSdlDisplay(const DesktopRequest& request, std::string* error);

}  // namespace win16
