// The desktop's idle timer, as USER had it in Windows 3.1. After WIN.INI's
// ScreenSaveTimeOut seconds without input (while ScreenSaveActive is on and no program
// holds the saver off), it runs the saver full screen as a child and waits for it to
// end; then the timer starts again. WIN.INI is read again whenever it changes. SIGTERM
// and SIGINT end the saver and the watcher.
//
// It runs in a process of its own (win16-idle, see idle_launch.h) that holds only what
// watching needs: no GDI, USER, fonts or display drivers.
#pragma once

#include <string>
#include <vector>

namespace win16::launcher {

struct WatcherRequest {
  std::string xDisplay;                     // the X display named on the command line, or empty
  std::string saverProgram;                 // the saver's executable
  std::vector<std::string> saverArguments;  // its argv, argv[0] first
};

// Runs the watcher on the Windows directory set; returns the process's status (2 when
// the desktop offers no idle time).
int RunIdleWatcher(const WatcherRequest& request);

}  // namespace win16::launcher
