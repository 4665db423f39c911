// Where the launcher picks the display of the run and tells it the run's facts (the
// mode, the X server, the window): a headless screen or a display server driver's display,
// recording into a GIF when asked. What it returns is the display USER talks to.
#pragma once

#include <memory>
#include <string>

#include "win16/display/display.h"
#include "win16/drivers/display_driver.h"
#include "win16/kernel/launch_description.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {

// What a run of options shows: the saver (or its dialog, for any other command line)
// full screen, a preview in a window of its own, or a hack in another program's window.
DriverRequest::Mode RunMode(const LaunchOptions& options, const Win16LaunchDescription* program);
// A dialog run for one of the program's configure commands: owned by the active window.
bool OwnedByTheActiveWindow(const LaunchOptions& options, const Win16LaunchDescription* program);

// Null with a message when no display can be had; the run then ends with status 2.
// headlessHint tells how to run without a display server.
std::unique_ptr<Display> OpenDisplay(const LaunchOptions& options,
                                     const Win16LaunchDescription* program,
                                     const std::string& headlessHint, std::string* error);

}  // namespace win16::launcher
