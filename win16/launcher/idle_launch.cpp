/*
 * Turns the launcher process into the idle watcher. Parsing only sets a flag; later
 * StartIdleWatcher looks up the watcher executable and this program's own path, builds one
 * argument list and hands it to execv. That list holds two command lines in a row, the watcher's
 * own options and then the saver's argv. When execv succeeds nothing after it runs, so a return
 * means failure.
 */
#include "win16/launcher/idle_launch.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "win16/drivers/driver_module.h"
#include "win16/kernel/config.h"
#include "win16/kernel/exit_status.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {

namespace {

constexpr int kFailureStatus = 1;

void Complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

// The first directory holding an executable of that name wins. Those passed over are gathered in
// looked, for the message when the result is empty.
std::string FoundWatcher(std::string* looked) {
  for (const std::string& directory : DisplayDriverDirectories()) {
    std::string candidate = directory + "/" + kWatcherFileName;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    *looked += (looked->empty() ? "" : ", ") + directory;
  }
  return {};
}

}  // namespace

bool TakeIdle(LaunchOptions& o, const std::string&, std::string*) {
  o.idle = true;
  return true;
}

int StartIdleWatcher(const LaunchOptions& options, const Win16LaunchDescription* program) {
  if (program == nullptr || program->runCommandCount == 0) {
    Complain("this program has no saver for the idle timer to run");
    return kExitRefused;
  }
  std::string looked;
  std::string watcher = FoundWatcher(&looked);
  // The saver the watcher runs is this very program.
  std::string self = ExecutablePath();
  if (watcher.empty() || self.empty()) {
    Complain(watcher.empty() ? std::string("the idle watcher ") + kWatcherFileName +
                                   " is not installed (looked in " + looked + ")"
                             : "cannot find this program's own executable for the saver");
    return kFailureStatus;
  }
  namespace arg = watcher_arguments;
  std::string windows = GetWindowsDirectoryPath();
  // argv[0] stays the user's command, so that the watcher's messages and ps name it.
  std::vector<std::string> arguments = {program_invocation_name, arg::kWindowsDirectory, windows};
  if (!options.desktop.xDisplay.empty()) arguments.insert(arguments.end(), {arg::kDisplay, options.desktop.xDisplay});
  // The words after kSaverArguments are the saver's argv, from its argv[0] on, so the directory
  // and display appear a second time for the saver itself.
  arguments.insert(arguments.end(), {arg::kSaver, self, arg::kSaverArguments, program_invocation_name,
                                     arg::kWindowsDirectory, windows});
  if (!options.desktop.xDisplay.empty()) arguments.insert(arguments.end(), {arg::kDisplay, options.desktop.xDisplay});
  arguments.push_back(program->runCommands[0]);

  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, which must stay unchanged until execv.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // A successful execv drops whatever stdio still buffers, so it is written out first.
  std::fflush(nullptr);
  execv(watcher.c_str(), argv.data());
  Complain("cannot run the idle watcher " + watcher + ": " + std::strerror(errno));
  return kFailureStatus;
}

}  // namespace win16::launcher
