// A page has no desktop idle timer to watch (and no session bus): --idle is refused
// when the command line is read, before anything runs.
#include "win16/launcher/idle_launch.h"

#include "win16/kernel/exit_status.h"

namespace win16::launcher {

bool TakeIdle(LaunchOptions&, const std::string&, std::string* why) {
  *why = "is not available in a web page: the page has no desktop idle timer";
  return false;
}

int StartIdleWatcher(const LaunchOptions&, const Win16LaunchDescription*, char**) { return kExitRefused; }

}  // namespace win16::launcher
