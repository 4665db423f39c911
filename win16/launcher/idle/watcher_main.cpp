// win16-idle: the desktop's idle timer in a process of its own, as the launcher's --idle
// starts it (win16/launcher/idle_launch.h):
//   win16-idle --windir DIR [--display NAME] --saver PROGRAM -- ARGV0 ARGS...
#include <cstdio>
#include <cstring>
#include <string>

#include "win16/kernel/config.h"
#include "win16/kernel/exit_status.h"
#include "win16/launcher/idle/idle_watcher.h"
#include "win16/launcher/watcher_command.h"

namespace {

namespace arg = win16::launcher::watcher_arguments;

// False when the command line is not one the launcher makes.
bool ParseRequest(int argc, char** argv, std::string* windows, win16::launcher::WatcherRequest* request) {
  struct Valued {
    const char* name;
    std::string* value;
  };
  const Valued valued[] = {{arg::kWindowsDirectory, windows},
                           {arg::kDisplay, &request->xDisplay},
                           {arg::kSaver, &request->saverProgram}};
  int at = 1;
  for (; at < argc && std::strcmp(argv[at], arg::kSaverArguments) != 0; at += 2) {
    const Valued* found = nullptr;
    for (const Valued& option : valued) {
      if (std::strcmp(argv[at], option.name) == 0) found = &option;
    }
    if (found == nullptr || at + 1 >= argc) return false;
    *found->value = argv[at + 1];
  }
  for (++at; at < argc; ++at) request->saverArguments.push_back(argv[at]);
  return !windows->empty() && !request->saverProgram.empty() && !request->saverArguments.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string windows;
  win16::launcher::WatcherRequest request;
  if (!ParseRequest(argc, argv, &windows, &request)) {
    std::fprintf(stderr, "%s: started by the launcher's --idle only: %s %s DIR [%s NAME] %s PROGRAM %s ARGV...\n",
                 win16::launcher::kWatcherFileName, win16::launcher::kWatcherFileName, arg::kWindowsDirectory,
                 arg::kDisplay, arg::kSaver, arg::kSaverArguments);
    return win16::kExitRefused;
  }
  win16::SetWindowsDirectory(windows);
  return win16::launcher::RunIdleWatcher(request);
}
