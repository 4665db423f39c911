/*
 * Runs programs or pieces of test code in forked children and follows them to their end. Start and
 * Fork both call Prepare, which applies the options in the child before the exec or the body. The
 * parent's object keeps the pid and a pidfd. Waits and kills end in Reap, which collects the
 * status once and sets ended_; after that no signal is sent, as the kernel may have given the pid
 * to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace nightfog_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollStep = std::chrono::milliseconds(10);

int OpenOutput(const std::string& path) {
  // O_CLOEXEC closes only this descriptor at the exec; the copies dup2 makes on standard output
  // and error stay open.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// In the child, between fork and exec or the body: false when something could not be set.
bool Prepare(const ChildOptions& options) {
  // putenv keeps the pointer instead of copying, so the strings in options must live until the
  // exec or the end of the body.
  for (const std::string& entry : options.environment) {
    ::putenv(const_cast<char*>(entry.c_str()));
  }
  if (!options.outputFile.empty()) {
    int fd = OpenOutput(options.outputFile);
    if (fd < 0) return false;
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
  }
  // Comes after outputFile, so that with both set this dup2 takes standard error away from that
  // file.
  if (!options.errorFile.empty()) {
    int fd = OpenOutput(options.errorFile);
    if (fd < 0) return false;
    ::dup2(fd, STDERR_FILENO);
  }
  // The test's own handlers must not carry over into the child.
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  if (!options.inheritedFolder.empty()) {
    // Opened without O_CLOEXEC: if the number already is inheritedFolderFd, dup2 changes nothing
    // and the folder must still survive the exec.
    int fd = ::open(options.inheritedFolder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::dup2(fd, options.inheritedFolderFd) != options.inheritedFolderFd) return false;
  }
  if (options.user) {
    // The group goes first: once the user is no longer root, the process may not change its group.
    if (::setgid(*options.user) != 0 || ::setuid(*options.user) != 0) return false;
    // Changing user makes /proc/self root's; the child must reach its own descriptors.
    if (::prctl(PR_SET_DUMPABLE, 1) != 0) return false;
  }
  if (options.memoryLimit) {
    rlimit limit{*options.memoryLimit, *options.memoryLimit};
    if (::setrlimit(RLIMIT_DATA, &limit) != 0) return false;
  }
  if (options.fileSizeLimit) {
    // A write past the limit raises SIGXFSZ, which by default ends the child. The output files
    // opened above count too.
    rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  }
  return true;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto end = Clock::now() + timeout;
  // The condition is tested before the clock, so it runs at least once, even with a zero timeout,
  // and once more after the last sleep.
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  const ChildOptions& options) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    if (!Prepare(options)) ::_exit(126);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& environment,
                                                  const std::string& outputFile) {
  return Start(argv, ChildOptions{.environment = environment, .outputFile = outputFile});
}

std::unique_ptr<ChildProcess> ChildProcess::Fork(const std::function<int()>& body,
                                                 const ChildOptions& options) {
  // Text still buffered here would be copied into the child and printed a second time by its own
  // flush below.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    if (!Prepare(options)) ::_exit(126);
    int status = body();
    // _exit does not flush stdio, so what the body printed would be lost without this.
    std::fflush(nullptr);
    ::_exit(status);
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::ChildProcess(pid_t pid)
    : pid_(pid), exitNotice_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}

ChildProcess::~ChildProcess() {
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    Reap(true);
  }
  if (exitNotice_ >= 0) ::close(exitNotice_);
}

// False while the process runs. Once it has been collected, a further waitpid would fail, so
// ended_ answers instead. Either exitStatus_ or termSignal_ is set, according to how the process
// ended.
bool ChildProcess::Reap(bool block) {
  if (ended_) return true;
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r != pid_) return false;
  ended_ = true;
  if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) termSignal_ = WTERMSIG(status);
  return true;
}

bool ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
  if (exitNotice_ < 0) return WaitUntil([this] { return Reap(false); }, timeout);
  auto end = Clock::now() + timeout;
  for (;;) {
    if (Reap(false)) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    // The cast cut off part of a millisecond, hence the 1 added: 2.7 ms left becomes 2, poll waits
    // up to 3, and Reap looks once more after the end. An interrupted poll merely loops.
    pollfd p{exitNotice_, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left.count()) + 1);
  }
}

bool ChildProcess::Finish(std::chrono::milliseconds timeout) {
  if (WaitExit(timeout)) return true;
  ::kill(pid_, SIGKILL);
  // Blocks until the kill has taken effect, so that no zombie stays and TermSignal is set.
  Reap(true);
  return false;
}

bool ChildProcess::Running() { return !Reap(false); }

void ChildProcess::Signal(int signal) {
  if (!ended_) ::kill(pid_, signal);
}

std::vector<pid_t> ProcessesOf(const std::string& program) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::string first;
    // Arguments in cmdline end with a zero byte, so the first piece is argv[0]. It is empty for a
    // zombie, which therefore is not found.
    if (std::getline(in, first, '\0') && first == program) found.push_back(std::stoi(name));
  }
  return found;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

ChildResult RunInChild(const std::function<void()>& body, std::chrono::milliseconds timeout) {
  ChildResult result;
  std::string pattern =
      (std::filesystem::temp_directory_path() / "nightfog-child-XXXXXX").string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return result;
  ::close(fd);
  auto child = ChildProcess::Fork(
      [&body] {
        body();
        std::exit(0);  // as the program ends: the exit handlers run
        return 0;
      },
      {.errorFile = pattern});
  // A child killed by a signal has no ExitStatus, so exited stays false and status -1; its error
  // output is read all the same.
  if (child && child->Finish(timeout) && child->ExitStatus()) {
    result.exited = true;
    result.status = *child->ExitStatus();
  }
  result.errorOutput = ReadFile(pattern);
  std::filesystem::remove(pattern);
  return result;
}

}  // namespace nightfog_test
