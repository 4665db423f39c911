/*
 * Checks how offsets become 16-bit screen numbers: the fraction is cut off, the low 16 bits are
 * kept, and infinities and NaN give 0.
 */
#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "eye/screen_position.h"

namespace {

struct TruncationCase {
  double value;
  int16_t expected;
};

TEST(TruncateTo16, CutsTowardZeroAndKeepsTheLowSixteenBits) {
  const double inf = std::numeric_limits<double>::infinity();
  // 4294967301 is 2^32 + 5, so 5 is left. The low bits 60648 read as a signed number are 60648 -
  // 65536 = -4888.
  const TruncationCase cases[] = {
      {0.9, 0},
      {-0.9, 0},
      {-183.945, -183},
      {32767.9, 32767},
      {32768.0, -32768},
      {65536.0, 0},
      {-65537.5, -1},
      {4294967301.0, 5},       // beyond 32 bits
      {-4294967301.0, -5},
      {919727336.74, -4888},   // low 16 bits 60648
      {1e300, 0},              // a multiple of 2^16, far beyond any integer type
      {DBL_MAX, 0},
      {inf, 0},
      {-inf, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const TruncationCase& c : cases) EXPECT_EQ(TruncateTo16(c.value), c.expected) << c.value;
}

TEST(Wrap16, SumsWrapAround) {
  // 33089 - 65536 = -32447.
  EXPECT_EQ(Wrap16(322 + 32767), -32447);
  EXPECT_EQ(Wrap16(-32768 - 1), 32767);
}

}  // namespace
