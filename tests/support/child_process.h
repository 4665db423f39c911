// The one way tests run another process: a program (the built nightfog, a server, a
// tool) or a piece of the test's own code in a forked child. A child never outlives its
// object, and every wait has a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nightfog_test {

// Polls condition every few milliseconds until it holds or timeout passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// How a child is started, besides what it runs.
struct ChildOptions {
  std::vector<std::string> environment = {};  // extra entries "NAME=VALUE"
  // Where standard output goes (standard error too unless errorFile names its own);
  // both inherited when empty.
  std::string outputFile = "";
  std::string errorFile = "";
  std::optional<uid_t> user = std::nullopt;  // runs as this user (and its group number)
  // A folder the child gets open as this descriptor, before it changes user: the folders
  // above it may be private to the test's user.
  std::string inheritedFolder = "";
  int inheritedFolderFd = -1;
  std::optional<size_t> memoryLimit = std::nullopt;    // RLIMIT_DATA, bytes
  std::optional<size_t> fileSizeLimit = std::nullopt;  // RLIMIT_FSIZE, bytes
};

class ChildProcess {
 public:
  // Starts argv[0] (searched in PATH when it has no slash). Null when fork fails; a
  // program that cannot be started ends with status 127 (126 when a limit or the user
  // could not be set).
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                             const ChildOptions& options);
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& environment = {},
                                             const std::string& outputFile = "");
  // Runs body in a forked child, which ends with body's return value without running the
  // test's exit handlers (body may end the process itself, with exit).
  static std::unique_ptr<ChildProcess> Fork(const std::function<int()>& body,
                                            const ChildOptions& options = {});
  ~ChildProcess();  // kills the process if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // True once the process ended within the timeout; then ExitStatus / TermSignal tell how.
  // Returns as soon as the process ends, so that the caller can time its exit.
  bool WaitExit(std::chrono::milliseconds timeout);
  // WaitExit, and a kill when the time is up: false then.
  bool Finish(std::chrono::milliseconds timeout);
  bool Running();
  std::optional<int> ExitStatus() const { return exitStatus_; }
  std::optional<int> TermSignal() const { return termSignal_; }
  bool ExitedWith(int status) const { return exitStatus_ == status; }
  void Signal(int signal);

 private:
  explicit ChildProcess(pid_t pid);
  bool Reap(bool block);

  pid_t pid_;
  int exitNotice_;  // a pidfd, readable once the process ended; -1 where unsupported
  bool ended_ = false;
  std::optional<int> exitStatus_;
  std::optional<int> termSignal_;
};

// The processes whose command line starts with that program path (none once it ended).
std::vector<pid_t> ProcessesOf(const std::string& program);

// A piece of code run to its end in a forked child (code that ends the process), with
// how the child ended and what it wrote to standard error.
struct ChildResult {
  bool exited = false;  // false: killed by a signal or by the time limit
  int status = -1;
  std::string errorOutput;
};
ChildResult RunInChild(const std::function<void()>& body,
                       std::chrono::milliseconds timeout = std::chrono::seconds(120));

// A file's whole contents; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace nightfog_test
