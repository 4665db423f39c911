// Runs a piece of code in a forked child and reports how the child ended and what it
// wrote to standard error, for code that ends the process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace nightfog_test {

struct ChildResult {
  bool exited = false;
  int status = -1;
  std::string errorOutput;
};

inline ChildResult RunInChild(const std::function<void()>& body) {
  ChildResult result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    return result;
  }
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[1]);
    body();
    std::exit(0);
  }
  ::close(pipeFds[1]);
  char chunk[512];
  ssize_t n;
  while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0) {
    result.errorOutput.append(chunk, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int waitStatus = 0;
  ::waitpid(pid, &waitStatus, 0);
  result.exited = WIFEXITED(waitStatus);
  result.status = result.exited ? WEXITSTATUS(waitStatus) : -1;
  return result;
}

}  // namespace nightfog_test
