// The -fps overlay of hack mode: frames per second and the share of the time the
// program is busy rather than waiting (how much of the machine the program takes),
// drawn in the bottom-left corner over every presented frame.
#pragma once

#include <cstdint>
#include <string>

#include "win16/gdi/surface.h"

namespace win16 {

class FrameRateMeter {
 public:
  void Frame() { ++frames_; }
  void Idle(uint64_t microseconds) { idleUs_ += microseconds; }
  // Closes a period once a second has passed; true when the text changed.
  bool Update(uint64_t nowUs);
  const std::string& Text() const { return text_; }

 private:
  uint64_t periodStartUs_ = 0;
  bool started_ = false;
  uint32_t frames_ = 0;
  uint64_t idleUs_ = 0;
  std::string text_ = "-- fps";
};

class FrameRateOverlay {
 public:
  static constexpr int16_t kWidth = 176;
  static constexpr int16_t kHeight = 20;

  FrameRateOverlay();
  // The overlay's pixels for the text, white on black.
  const Surface& Render(const std::string& text);

 private:
  Surface pixels_;
  std::string shown_;
};

}  // namespace win16
