// KERNEL's own sense of elapsed time, for its delays (the profile cache's write-back and
// the time a cache in use is trusted). Real steady time unless a test sets a source of its
// own, as the headless display keeps a clock of its own in place of the wall clock.
#pragma once

#include <chrono>
#include <functional>

namespace win16 {

using KernelClock = std::chrono::steady_clock;

KernelClock::time_point KernelNow();

// Replaces the source of KernelNow (for a test that moves time on itself); an empty
// function restores real time.
void SetKernelTimeSource(std::function<KernelClock::time_point()> source);

}  // namespace win16
