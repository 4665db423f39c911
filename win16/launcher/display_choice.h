// The display of the run: the headless one, or the desktop's (desktop_launch.h), with
// the recording the options ask for.
#pragma once

#include <memory>
#include <string>

#include "win16/display/display.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {

// Null with a message when no display can be had; the run then ends with status 2.
// headlessHint tells how to run without a desktop.
std::unique_ptr<Display> OpenDisplay(const LaunchOptions& options, const std::string& headlessHint,
                                     std::string* error);

}  // namespace win16::launcher
