// nightfog --idle: the desktop's idle timer, as USER had it in Windows 3.1. After
// WIN.INI's ScreenSaveTimeOut seconds without input (while ScreenSaveActive is on and no
// program holds the saver off), it runs the program's saver full screen as a child and
// waits for it to end; then the timer starts again. WIN.INI is read again whenever it
// changes. SIGTERM and SIGINT end the saver and the watcher.
#pragma once

#include <string>

#include "win16/kernel/launch_description.h"

namespace win16::launcher {

struct LaunchOptions;

// The take function of the --idle row of the option table.
bool TakeIdle(LaunchOptions& options, const std::string&, std::string* why);

// Runs the watcher; returns the process's status (2 when the desktop offers no idle
// time). The program must have a run command (its saver's command line).
int RunIdleWatcher(const LaunchOptions& options, const Win16LaunchDescription* program);

}  // namespace win16::launcher
