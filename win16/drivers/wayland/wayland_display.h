// The display on a Wayland compositor: the program's full-screen window on the first
// monitor and black on the others, a window of its own, or a dialog in a window of
// its own size; pixels in shared memory, input from the seat.
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/display_driver.h"

namespace win16 {

// Null, with the reason in *error, when no compositor can be reached or it cannot
// show our windows.
std::unique_ptr<Display> OpenWaylandDisplay(const DriverRequest& request, std::string* error);

}  // namespace win16
