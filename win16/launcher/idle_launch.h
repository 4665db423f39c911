// The launcher's side of --idle: the watcher runs as win16-idle, a small executable
// installed beside the display drivers (found as they are, from this executable's own
// place, never through $PATH), which this process becomes with exec. The process stays
// the one the user started (its id, its signals, its status), but keeps none of the
// program, the layer's libraries or their start-up memory while it watches for hours.
#pragma once

#include <string>

#include "win16/kernel/launch_description.h"
#include "win16/launcher/watcher_command.h"

namespace win16::launcher {

struct LaunchOptions;

// The take function of the --idle row of the option table.
bool TakeIdle(LaunchOptions& options, const std::string&, std::string* why);

// Becomes the watcher for the program's saver (its first run command), with the user's
// command line argv. Returns only when it cannot: the status, after saying why.
int StartIdleWatcher(const LaunchOptions& options, const Win16LaunchDescription* program, char** argv);

}  // namespace win16::launcher
