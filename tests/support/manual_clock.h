// Time a test moves on itself, in place of a real-time delay it would otherwise sleep
// through: a clock that stands still until Advance, for any code whose time source can
// be set (SetKernelTimeSource, or a component's own seam taking a function).
#pragma once

#include <chrono>
#include <functional>

#include "win16/kernel/kernel_clock.h"

namespace nightfog_test {

class ManualClock {
 public:
  using Clock = std::chrono::steady_clock;

  Clock::time_point Now() const { return now_; }
  void Advance(Clock::duration by) { now_ += by; }
  // A source that reads this clock; the clock must outlive its users.
  std::function<Clock::time_point()> Source() const {
    return [this] { return now_; };
  }

 private:
  Clock::time_point now_ = Clock::now();  // from where real time stood, never backwards
};

// KERNEL's delays (the profile cache's write-back) on a manual clock while the object
// lives; real time again after.
class ManualKernelClock : public ManualClock {
 public:
  ManualKernelClock() {
    // Never behind where an earlier one left KERNEL's time: what KERNEL remembers of
    // that time (a cache's last use) must not lie in the future.
    if (LastReached() > Now()) Advance(LastReached() - Now());
    win16::SetKernelTimeSource(Source());
  }
  ~ManualKernelClock() {
    LastReached() = Now();
    win16::SetKernelTimeSource({});
  }
  ManualKernelClock(const ManualKernelClock&) = delete;
  ManualKernelClock& operator=(const ManualKernelClock&) = delete;

 private:
  static Clock::time_point& LastReached() {
    static Clock::time_point last;
    return last;
  }
};

}  // namespace nightfog_test
