// What a program started by this run (WinExec) is told on its command line.
#pragma once

#include <string>
#include <vector>

#include "win16/launcher/launch_options.h"

namespace win16::launcher {

// The Windows directory this run uses, and its display: the same X display, or a
// headless screen of the same size that ends at the same virtual time. Outputs, scripts
// and windows of this run are its own and are not handed on. Empty for a headless run
// without --until: nothing would ever end what it started on its virtual clock.
std::vector<std::string> StartedProgramOptions(const LaunchOptions& options,
                                               const std::string& windowsDirectory);

}  // namespace win16::launcher
