// KERNEL's own sense of elapsed time, for its delays (the profile cache's write-back and
// the time a cache in use is trusted). Real steady time unless a test sets a clock it
// moves itself, as the headless display keeps a clock of its own in place of the wall
// clock.
#pragma once

#include <chrono>

namespace win16 {

class KernelClock {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~KernelClock() = default;
  virtual Clock::time_point Now() const { return Clock::now(); }

  // The one real clock.
  static const KernelClock& Real() {
    static const KernelClock real;
    return real;
  }
};

// The time on KERNEL's clock.
KernelClock::Clock::time_point KernelNow();

// Sets the clock KERNEL counts its delays in, which must outlive its use; null restores
// the real one.
void SetKernelClock(const KernelClock* clock);

}  // namespace win16
