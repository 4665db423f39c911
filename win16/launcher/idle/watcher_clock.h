// The idle watcher's time: what its back-offs (a saver that keeps failing, a session
// bus that went away) count in. Real time by default; tests give one they move on
// themselves, so that no test waits through a back-off.
#pragma once

#include <algorithm>
#include <chrono>

#include "win16/kernel/kernel_clock.h"

namespace win16::launcher {

// The same kind of clock as KERNEL's delays count in: steady time, or one a test moves.
using WatcherClock = win16::KernelClock;

// The wait after failures in a row: 1 s after the first, twice as long after each
// further one, a minute at most; none after a success.
class BackOff {
 public:
  static constexpr std::chrono::seconds kFirst{1};
  static constexpr std::chrono::seconds kLongest{60};

  explicit BackOff(const WatcherClock& clock) : clock_(clock) {}

  // Another failure: returns the wait it brings.
  std::chrono::seconds Failed() {
    wait_ = wait_ == std::chrono::seconds::zero() ? kFirst : std::min(wait_ * 2, kLongest);
    until_ = clock_.Now() + wait_;
    return wait_;
  }
  void Succeeded() {
    wait_ = std::chrono::seconds::zero();
    until_ = {};
  }
  // Whether a failure is the last thing that happened.
  bool Failing() const { return wait_ != std::chrono::seconds::zero(); }
  // Milliseconds left of the wait (0: the next try may come now).
  int MsLeft() const {
    auto now = clock_.Now();
    if (now >= until_) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until_ - now).count());
  }

 private:
  const WatcherClock& clock_;
  std::chrono::seconds wait_{0};
  WatcherClock::Clock::time_point until_{};
};

}  // namespace win16::launcher
