// The saver the idle watcher runs: the program that started the watcher, with its run
// command, the same Windows directory and display, as a child process. A saver that
// ends abnormally holds the next one back, longer each time it does so again, so that
// one that cannot run does not spin.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace win16::launcher {

class SaverProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // program: the executable's path; arguments: its whole argv, argv[0] first.
  SaverProcess(std::string program, std::vector<std::string> arguments)
      : program_(std::move(program)), arguments_(std::move(arguments)) {}

  bool Running() const { return pid_ > 0; }
  // When the next saver may start (now, unless the last ones ended abnormally).
  Clock::time_point NextStart() const { return nextStart_; }
  // False with the reason when the process could not be made.
  bool Start(std::string* error);
  // Reaps the saver if it ended; true when it did. *message says how, when abnormally.
  bool Reap(std::string* message);
  // Ends the saver (SIGTERM) and waits for it.
  void Stop();

 private:
  std::string program_;
  std::vector<std::string> arguments_;
  pid_t pid_ = -1;
  int failures_ = 0;  // abnormal ends in a row
  Clock::time_point nextStart_{};
};

}  // namespace win16::launcher
