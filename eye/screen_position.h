// Pixel positions are 16-bit, as on the original screen: a projected value is cut
// toward zero and only its low 16 bits are kept; all sums wrap.
#pragma once

#include <cmath>
#include <cstdint>

inline int16_t Wrap16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// A point almost in the eye's plane projects far beyond the range of any integer type,
// so the value is reduced modulo 2^16 while still a double. Not finite gives 0.
inline int16_t TruncateTo16(double value) {
  constexpr double kInt32Bound = 2147483648.0;
  // Nearly every point is on or near the screen: a plain conversion is exact there.
  if (value > -kInt32Bound && value < kInt32Bound) return Wrap16(static_cast<int32_t>(value));
  if (!std::isfinite(value)) return 0;
  const double lowBits = std::fmod(std::trunc(value), 65536.0);
  return Wrap16(static_cast<int32_t>(lowBits));
}
