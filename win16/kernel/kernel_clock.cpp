/*
 * Sends every KernelNow call through one process-wide clock pointer that SetKernelClock replaces.
 */
#include "win16/kernel/kernel_clock.h"

namespace win16 {

namespace {

// Returns a reference, so that assigning to the result changes the stored pointer.
const KernelClock*& Current() {
  static const KernelClock* clock = &KernelClock::Real();
  return clock;
}

}  // namespace

KernelClock::Clock::time_point KernelNow() { return Current()->Now(); }

void SetKernelClock(const KernelClock* clock) {
  Current() = clock != nullptr ? clock : &KernelClock::Real();
}

}  // namespace win16
