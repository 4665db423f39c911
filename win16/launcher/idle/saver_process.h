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
      : program_(std::move(program)), arguments_(std::move(arguments)), clock_(clock) {}

  bool Running() const { return pid_ > 0; }
  // When the next saver may start (now, unless the last ones ended abnormally).
  Clock::time_point NextStart() const { return nextStart_; }
  // How long until then on the clock: 0 when it may start now.
  int MsUntilNextStart() const;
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
  const WatcherClock& clock_;
  pid_t pid_ = -1;
  int failures_ = 0;  // abnormal ends in a row
  Clock::time_point nextStart_{};
};

}  // namespace win16::launcher
