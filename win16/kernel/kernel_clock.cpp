#include "win16/kernel/kernel_clock.h"

#include <utility>

namespace win16 {

namespace {

std::function<KernelClock::time_point()>& Source() {
  static std::function<KernelClock::time_point()> source;
  return source;
}

}  // namespace

KernelClock::time_point KernelNow() {
  const auto& source = Source();
  return source ? source() : KernelClock::now();
}

void SetKernelTimeSource(std::function<KernelClock::time_point()> source) {
  Source() = std::move(source);
}

}  // namespace win16
