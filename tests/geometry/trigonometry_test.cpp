#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "geometry/trigonometry.h"
#include "geometry/vector.h"

namespace {

bool SameBits(const AngleTrigonometry& a, const AngleTrigonometry& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A kept rotation must turn a point exactly as a fresh one: the frames depend on it.
TEST(TrigonometryCache, GivesWhatAFreshComputationGives) {
  const CAngle angles[] = {{0.0, 0.0, 0.0},       {-0.0, 0.0, -0.0},   {13.2, 0.2, 0.0},
                           {13.2, 0.2, 0.0},      {-37.0, -211.0, -48.0}, {0.0, 4.0, 0.0},
                           {1e-300, 720.5, -1e9}};
  TrigonometryCache cache;
  for (const CAngle& a : angles) {
    EXPECT_TRUE(SameBits(cache.Of(a), AngleTrigonometry::Of(a))) << a.x << " " << a.y << " " << a.z;
    CVector kept(3.5, -2.25, 100.0);
    CVector fresh = kept;
    kept.Rotate(cache.Of(a));
    fresh.Rotate(a);
    EXPECT_EQ(std::memcmp(&kept, &fresh, sizeof kept), 0);
  }
}

// -0 equals 0 as a value, but its sine is -0: the key is the angle's bits.
TEST(TrigonometryCache, TellsNegativeZeroFromZero) {
  TrigonometryCache cache;
  EXPECT_FALSE(std::signbit(cache.Of(CAngle(0.0, 0.0, 0.0)).s0));
  EXPECT_TRUE(std::signbit(cache.Of(CAngle(-0.0, 0.0, 0.0)).s0));
}

}  // namespace
