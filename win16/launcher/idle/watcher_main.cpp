// win16-idle: the desktop's idle timer in a process of its own, as the launcher's --idle
// starts it (win16/launcher/idle_launch.h): with the user's command line, and the request
// on the pipe that $WIN16_IDLE_REQUEST_FD names (win16/launcher/watcher_command.h).
#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win16/kernel/config.h"
#include "win16/kernel/exit_status.h"
#include "win16/launcher/idle/idle_watcher.h"
#include "win16/launcher/watcher_command.h"

namespace {

namespace arg = win16::launcher::watcher_arguments;

// glibc's first threshold, kept fixed (it would otherwise rise to the largest block freed).
constexpr int kLargeBlock = 128 * 1024;

// The request's words, read to the end of the pipe, which is then closed; the variable
// goes too, so that the saver does not see it. Empty when there is none.
std::vector<std::string> RequestWords() {
  const char* named = std::getenv(win16::launcher::kRequestVariable);
  std::vector<std::string> words;
  if (named == nullptr) return words;
  char* end = nullptr;
  long fd = std::strtol(named, &end, 10);
  ::unsetenv(win16::launcher::kRequestVariable);
  if (end == named || *end != '\0' || fd < 0 || fd > 1 << 20) return words;
  std::string bytes;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(static_cast<int>(fd), buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  ::close(static_cast<int>(fd));
  for (size_t at = 0; at < bytes.size();) {
    size_t nul = bytes.find('\0', at);
    if (nul == std::string::npos) return {};
    words.push_back(bytes.substr(at, nul - at));
    at = nul + 1;
  }
  return words;
}

// False when the request is not one the launcher makes.
bool ParseRequest(const std::vector<std::string>& words, std::string* windows,
                  win16::launcher::WatcherRequest* request) {
  struct Valued {
    const char* name;
    std::string* value;
  };
  const Valued valued[] = {{arg::kWindowsDirectory, windows},
                           {arg::kDisplay, &request->xDisplay},
                           {arg::kDesktop, &request->desktopName},
                           {arg::kInstance, &request->instanceName},
                           {arg::kSaver, &request->saverProgram}};
  size_t at = 0;
  for (; at < words.size() && words[at] != arg::kSaverArguments; at += 2) {
    const Valued* found = nullptr;
    for (const Valued& option : valued) {
      if (words[at] == option.name) found = &option;
    }
    if (found == nullptr || at + 1 >= words.size()) return false;
    *found->value = words[at + 1];
  }
  for (++at; at < words.size(); ++at) request->saverArguments.push_back(words[at]);
  return !windows->empty() && !request->saverProgram.empty() && !request->saverArguments.empty();
}

}  // namespace

int main(int, char** argv) {
  std::string windows;
  win16::launcher::WatcherRequest request;
  if (!ParseRequest(RequestWords(), &windows, &request)) {
    std::fprintf(stderr, "%s: the idle watcher is started by a program's --idle only\n",
                 win16::launcher::kWatcherFileName);
    return win16::kExitRefused;
  }
  // A large message's buffers go back to the system when freed: the watcher, resident
  // for hours, stays as small after one as before it.
  ::mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  // The process is named as the user named it, not by this file's name.
  if (argv[0] != nullptr) ::prctl(PR_SET_NAME, program_invocation_short_name);
  win16::SetWindowsDirectory(windows);
  return win16::launcher::RunIdleWatcher(request);
}
