// The display on an X11 desktop, straight through Xlib: every top-level window of ours
// is a window on the server (the saver full screen on the primary monitor with the
// other monitors blanked, the configuration dialog and the preview as ordinary
// windows), or, in hack mode, the window another program gave us. The server composes
// them; what the server lost comes back as Exposed events.
#pragma once

#include <memory>
#include <string>

#include "win16/drivers/display_driver.h"

namespace win16 {

// Null, with the reason in *error, when there is no X server or no such window.
std::unique_ptr<Display> OpenX11Display(const DriverRequest& request, std::string* error);

}  // namespace win16
