// What the wait of every display server's display does alike: real time since the display opened
// (NowMs, and microseconds for the frame-rate meter), and a caught termination signal
// as the first event of the wait.
#pragma once

#include <chrono>
#include <cstdint>

#include "win16/display/display.h"
#include "win16/display/termination_signals.h"

namespace win16 {

class ServerClock {
 public:
  uint32_t NowMs() const { return static_cast<uint32_t>(Since<std::chrono::milliseconds>()); }
  uint64_t NowUs() const { return static_cast<uint64_t>(Since<std::chrono::microseconds>()); }

 private:
  using Clock = std::chrono::steady_clock;
  template <typename Unit>
  int64_t Since() const {
    return std::chrono::duration_cast<Unit>(Clock::now() - start_).count();
  }
  Clock::time_point start_ = Clock::now();
};

// True with *event set to Terminate once for every SIGTERM or SIGINT caught.
inline bool TakeTermination(InputEvent* event) {
  if (!TakeTerminationRequest()) return false;
  *event = InputEvent{InputKind::Terminate};
  return true;
}

}  // namespace win16
