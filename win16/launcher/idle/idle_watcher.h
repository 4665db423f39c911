// The desktop's idle timer, as USER had it in Windows 3.1. After WIN.INI's
// ScreenSaveTimeOut seconds without input (while ScreenSaveActive is on and no program
// holds the saver off), it runs the saver full screen as a child and waits for it to
// end; then the timer starts again. A saver that ends at once by itself (one already
// shows) is not started again before the next input. WIN.INI is read again whenever it
// changes, and on SIGHUP. SIGTERM and SIGINT end the saver and the watcher; the saver
// ends with the watcher however the watcher ends. One watcher runs for a desktop and
// Windows directory: a second one says so and ends.
//
// It runs in a process of its own (win16-idle, see idle_launch.h) that holds only what
// watching needs: no GDI, USER, fonts or display drivers.
#pragma once

#include <string>
#include <vector>

namespace win16::launcher {

struct WatcherRequest {
  std::string xDisplay;                     // the X display named on the command line, or empty
  std::string desktopName;                  // the desktop, as previous instances tell them apart
  std::string instanceName;                 // the program's resident name: one watcher each
  std::string saverProgram;                 // the saver's executable
  std::vector<std::string> saverArguments;  // its argv, argv[0] first
};

// Runs the watcher on the Windows directory set; returns the process's status (2 when
// the desktop offers no idle time).
int RunIdleWatcher(const WatcherRequest& request);

}  // namespace win16::launcher
