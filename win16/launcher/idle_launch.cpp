/*
 * Replaces the running process with the idle watcher. StartIdleWatcher looks for the watcher in
 * the display driver directories, packs the request into NUL-ended words, leaves them in a pipe
 * whose read end is named in an environment variable, and then calls execv. The pipe must be
 * filled and its write end closed before that call, because nothing after a successful execv runs
 * here. Each failure on the way is told on stderr and becomes the returned status.
 */
#include "win16/launcher/idle_launch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "win16/drivers/driver_module.h"
#include "win16/kernel/config.h"
#include "win16/kernel/exit_status.h"
#include "win16/kernel/module.h"
#include "win16/launcher/instance_scope.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {

namespace {

constexpr int kFailureStatus = 1;

void Complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

// Gives the first candidate that passes access with X_OK. The directories passed over are gathered
// in *looked, parted by ", ", for the message when the result is empty.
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

int StartIdleWatcher(const LaunchOptions& options, const Win16LaunchDescription* program, char** argv) {
  // This also guards runCommands[0] further down, which needs at least one run command.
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
  const Win16Module* module = LoadedModule();
  std::vector<std::string> request = {arg::kWindowsDirectory, windows};
  if (!options.server.xDisplay.empty()) request.insert(request.end(), {arg::kDisplay, options.server.xDisplay});
  request.insert(request.end(), {arg::kDesktop, DesktopNameOfTheEnvironment(options), arg::kInstance,
                                 module != nullptr && module->residentName != nullptr ? module->residentName : "",
                                 arg::kSaver, self});
  // The saver's command word first, so that it reads as the user would type it
  // (pgrep -f 'nightfog /s').
  request.insert(request.end(), {arg::kSaverArguments, program_invocation_name, program->runCommands[0],
                                 arg::kWindowsDirectory, windows});
  if (!options.server.xDisplay.empty()) request.insert(request.end(), {arg::kDisplay, options.server.xDisplay});
  std::string bytes;
  // Each word keeps its own NUL, so an empty value (no resident name) still counts as a word and
  // the name and value pairs stay aligned for ParseRequest. RequestWords drops the whole request
  // if the last NUL is absent.
  for (const std::string& word : request) bytes += word + '\0';

  // The request waits whole in the pipe (far less than its capacity) for the watcher to
  // read; the process keeps the user's command line.
  int pipeFds[2];
  // Nobody reads before the exec, so O_NONBLOCK turns a pipe that is too full into an error
  // instead of a hang. Clearing the flags of the read end alone lets just that descriptor pass
  // through execv.
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0 || ::write(pipeFds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fcntl(pipeFds[0], F_SETFD, 0) != 0) {
    Complain(std::string("cannot hand the idle watcher its request: ") + std::strerror(errno));
    return kFailureStatus;
  }
  ::close(pipeFds[1]);
  ::setenv(kRequestVariable, std::to_string(pipeFds[0]).c_str(), 1);
  // execv discards whatever stdio still holds in its buffers.
  std::fflush(nullptr);
  execv(watcher.c_str(), argv);
  Complain("cannot run the idle watcher " + watcher + ": " + std::strerror(errno));
  return kFailureStatus;
}

}  // namespace win16::launcher
