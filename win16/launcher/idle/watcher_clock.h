// The idle watcher's time: what its back-offs (a saver that keeps failing, a session
// bus that went away) count in. Real time by default; tests give one they move on
// themselves, so that no test waits through a back-off.
#pragma once

#include <chrono>

namespace win16::launcher {

class WatcherClock {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~WatcherClock() = default;
  virtual Clock::time_point Now() const { return Clock::now(); }

  // The one real clock, for those given none.
  static const WatcherClock& Real() {
    static const WatcherClock real;
    return real;
  }
};

}  // namespace win16::launcher
