// Time a test moves on itself, in place of a real-time delay it would otherwise sleep
// through. ManualClockOf<Base> is a clock of any kind that has a steady Clock and a
// virtual Now() (KERNEL's, the idle watcher's) and that stands still until Advance.
#pragma once

#include <chrono>

#include "win16/kernel/kernel_clock.h"

namespace nightfog_test {

template <typename Base>
class ManualClockOf : public Base {
 public:
  using Clock = typename Base::Clock;

  typename Clock::time_point Now() const override { return now_; }
  void Advance(typename Clock::duration by) { now_ += by; }

 protected:
  typename Clock::time_point now_ = Clock::now();  // from where real time stood
};

// KERNEL's delays (the profile cache's write-back) on a manual clock while the object
// lives; real time again after.
class ManualKernelClock : public ManualClockOf<win16::KernelClock> {
 public:
  ManualKernelClock() {
    // Never behind where an earlier one left KERNEL's time: what KERNEL remembers of
    // that time (a cache's last use) must not lie in the future.
    if (LastReached() > now_) now_ = LastReached();
    win16::SetKernelClock(this);
  }
  ~ManualKernelClock() override {
    LastReached() = now_;
    win16::SetKernelClock(nullptr);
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
