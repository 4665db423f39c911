// The saver the idle watcher runs: the program that started the watcher, with its run
// command, the same Windows directory and display, as a child process. A saver that
// ends abnormally holds the next one back, longer each time it does so again, so that
// one that cannot run does not spin.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "win16/launcher/idle/watcher_clock.h"

namespace win16::launcher {

class SaverProcess {
 public:
  using Clock = WatcherClock::Clock;

  // program: the executable's path; arguments: its whole argv, argv[0] first.
  SaverProcess(std::string program, std::vector<std::string> arguments,
               const WatcherClock& clock = WatcherClock::Real())
      : program_(std::move(program)), arguments_(std::move(arguments)), backOff_(clock) {}

  bool Running() const { return pid_ > 0; }
  // How long until the next saver may start: 0 (now) unless the last ones ended abnormally.
  int MsUntilNextStart() const { return backOff_.MsLeft(); }
  // False with the reason when the process could not be made. The saver ends when the
  // watcher does, however the watcher ends (even by SIGKILL).
  bool Start(std::string* error);
  // Reaps the saver if it ended; true when it did. *message says how, when abnormally.
  bool Reap(std::string* message);
  // Ends the saver (SIGTERM) and waits for it.
  void Stop();

 private:
  std::string program_;
  std::vector<std::string> arguments_;
  BackOff backOff_;  // after abnormal ends in a row
  pid_t pid_ = -1;
};

}  // namespace win16::launcher
