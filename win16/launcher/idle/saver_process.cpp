#include "win16/launcher/idle/saver_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace win16::launcher {
namespace {

constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr useconds_t kStopPollMicroseconds = 10000;

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) return std::string("was killed by ") + strsignal(WTERMSIG(status));
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

bool SaverProcess::Start(std::string* error) {
  std::vector<char*> argv;
  for (std::string& argument : arguments_) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t watcher = ::getpid();
  pid_t pid = fork();
  if (pid < 0) {
    *error = std::string("cannot start the saver: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    // The watcher takes its signals through a descriptor; the saver takes them as usual.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Never a saver full screen without the watcher that started it (the exec keeps
    // this); a watcher that ended before the call was seen is checked for after it.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != watcher) _exit(127);
    execv(program_.c_str(), argv.data());
    _exit(127);
  }
  pid_ = pid;
  return true;
}

bool SaverProcess::Reap(std::string* message) {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  bool normal = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (normal) {
    backOff_.Succeeded();
    return true;
  }
  auto wait = backOff_.Failed();
  *message = "the saver " + HowItEnded(status) + "; the next one waits at least " +
             std::to_string(wait.count()) + " s";
  return true;
}

void SaverProcess::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // A saver that does not end in time is killed: the watcher's end must not hang on it.
  auto deadline = Clock::now() + kStopLimit;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    usleep(kStopPollMicroseconds);
  }
  // failures_ and nextStart_ stay as they were: an end asked for here does not count as abnormal.
  pid_ = -1;
}

}  // namespace win16::launcher
