/*
 * Checks how CJumpTransform leaps from the centre, falls under gravity, bounces on a square floor
 * and starts afresh once it is outside. Known seeds make the three draws of a leap reproducible,
 * and a zero range removes their effect so that the flight can be worked out by hand. The
 * parameterised cases put a motionless body at chosen places and let one Update decide between
 * bouncing, flying on and leaping anew.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "motion/jump_transform.h"
#include "win16/crt/crt.h"

namespace {

const CVector kStart(0, 50, 0);
const CVector kRange(5, 7, 5);
const CVector kGravity(0, -0.1, 0);
constexpr double kRadius = 30.0;
constexpr double kHalfSize = 500.0;

CJumpTransform SceneJump() { return CJumpTransform(kStart, kRange, kGravity, kRadius, kHalfSize); }

TEST(JumpTransform, FirstLeapStartsFromTheCentreWithThreeDraws) {
  crt::srand(77);
  const int r1 = crt::rand();
  const int r2 = crt::rand();
  const int r3 = crt::rand();
  const int following = crt::rand();
  crt::srand(77);
  const CJumpTransform jump = SceneJump();
  EXPECT_EQ(crt::rand(), following);
  EXPECT_EQ(jump.position.x, 0.0);
  // The leap starts at the height of the radius; the 50 of kStart is kept in start and does not
  // set it.
  EXPECT_EQ(jump.position.y, kRadius);
  EXPECT_EQ(jump.position.z, 0.0);
  EXPECT_EQ(jump.start.y, 50.0);
  EXPECT_EQ(jump.velocity.x, r1 * 5.0 / 32767.0 * 2.0 - 5.0);
  EXPECT_EQ(jump.velocity.y, r2 * 7.0 / 32767.0 + 2.0);
  EXPECT_EQ(jump.velocity.z, r3 * 5.0 / 32767.0 * 2.0 - 5.0);
  // Turned towards the heading of the leap, less a quarter turn, about y only.
  const double heading = std::atan2(jump.velocity.x, jump.velocity.z + 0.00001) / 6.2831852 * 360.0;
  EXPECT_EQ(jump.angle.x, 0.0);
  EXPECT_NEAR(jump.angle.y, heading - 90.0, 1e-12);
  EXPECT_EQ(jump.angle.z, 0.0);
}

TEST(JumpTransform, LeapVelocitiesStayInTheirRanges) {
  crt::srand(1);
  for (int i = 0; i < 500; ++i) {
    const CJumpTransform jump = SceneJump();
    EXPECT_GE(jump.velocity.x, -5.0);
    EXPECT_LE(jump.velocity.x, 5.0);
    EXPECT_GE(jump.velocity.y, 2.0);
    EXPECT_LE(jump.velocity.y, 9.0);
    EXPECT_GE(jump.velocity.z, -5.0);
    EXPECT_LE(jump.velocity.z, 5.0);
  }
}

TEST(JumpTransform, WithoutRangeLeapsStraightUpFacingMinus90) {
  const CJumpTransform jump(kStart, CVector(), kGravity, kRadius, kHalfSize);
  EXPECT_EQ(jump.velocity.x, 0.0);
  EXPECT_EQ(jump.velocity.y, 2.0);
  EXPECT_EQ(jump.velocity.z, 0.0);
  EXPECT_EQ(jump.angle.y, -90.0);
}

TEST(JumpTransform, RisesFallsAndBouncesWhereItFirstDropsBelowItsRadius) {
  CJumpTransform jump(kStart, CVector(), kGravity, kRadius, kHalfSize);
  double highest = 0.0;
  int step = 0;
  double heightBefore = 0.0;
  for (; step < 100; ++step) {
    heightBefore = jump.position.y;
    // The fall of this step has to be worked out before Update, since a bounce turns the velocity
    // round and hides that the height dropped below the radius.
    const double fallingVelocity = jump.velocity.y + kGravity.y;
    jump.Update();
    highest = std::max(highest, jump.position.y);
    if (fallingVelocity < 0 && heightBefore + fallingVelocity < kRadius) break;
  }
  // Speeds from 1.9 down to -1.9 add up to zero after 39 steps, at index 38, so rounding decides
  // whether the drop below 30 comes there or one step later.
  EXPECT_GE(step, 38);
  EXPECT_LE(step, 42);
  EXPECT_NEAR(highest, kRadius + 19.0, 1e-9);  // 1.9 + 1.8 + ... + 0.1
  // The bounce undoes the fall of its own step and keeps the speed.
  EXPECT_GT(jump.velocity.y, 0.0);
  EXPECT_NEAR(jump.position.y, heightBefore, 1e-9);
  EXPECT_EQ(jump.position.x, 0.0);
}

TEST(JumpTransform, ABounceMovesTwiceInItsStep) {
  CJumpTransform jump(kStart, CVector(), kGravity, kRadius, kHalfSize);
  jump.position = {0.0, 30.5, 0.0};
  jump.velocity = {1.0, -1.0, -2.0};
  // Gravity makes the speed -1.1 and the height 29.4, below 30; the speed flips to 1.1 and a
  // second move returns to 30.5, carrying x and z along twice.
  jump.Update();
  EXPECT_EQ(jump.position.x, 2.0);
  EXPECT_EQ(jump.position.z, -4.0);
  EXPECT_NEAR(jump.velocity.y, 1.1, 1e-15);
  EXPECT_NEAR(jump.position.y, 30.5, 1e-12);
}

struct EdgeCase {
  const char* name;
  CVector position;
  bool leapsAnew;
};

class JumpEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(JumpEdges, BounceOverTheFloorAndLeapAnewOutsideIt) {
  const EdgeCase& c = GetParam();
  CJumpTransform jump(kStart, CVector(), CVector(), kRadius, kHalfSize);
  // The constructor already leapt with speed 2; clearing it, with no gravity, keeps the body where
  // the case puts it.
  jump.velocity = CVector();
  jump.position = c.position;
  jump.Update();
  if (c.leapsAnew) {
    EXPECT_EQ(jump.position.x, 0.0);
    EXPECT_EQ(jump.position.y, kRadius);
    EXPECT_EQ(jump.position.z, 0.0);
    EXPECT_EQ(jump.velocity.y, 2.0);
  } else {
    EXPECT_EQ(jump.position.x, c.position.x);
    EXPECT_EQ(jump.position.z, c.position.z);
  }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// With radius 30 and half size 500, a body at 470 just reaches the edge and one at 471 passes it.
// A NaN height is treated like one at floor level: at x = 600 a flying body would carry on, but
// this one leaps.
INSTANTIATE_TEST_SUITE_P(
    Cases, JumpEdges,
    testing::Values(EdgeCase{"FootprintAtTheEdgeBounces", {470, 10, 0}, false},
                    EdgeCase{"FootprintBeyondTheEdgeLeaps", {471, 10, 0}, true},
                    EdgeCase{"NegativeEdgeBounces", {-470, 10, -470}, false},
                    EdgeCase{"BeyondNegativeZLeaps", {0, 10, -471}, true},
                    EdgeCase{"FlyingAtTheBoxKeepsFlying", {700, 100, 0}, false},
                    EdgeCase{"FlyingBeyondTheBoxLeaps", {701, 100, 0}, true},
                    EdgeCase{"FlyingBeyondMinusZLeaps", {0, 100, -701}, true},
                    EdgeCase{"HeightNotANumberOverTheFloorBounces", {0, kNaN, 0}, false},
                    EdgeCase{"HeightNotANumberBesideTheFloorLeaps", {600, kNaN, 0}, true}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

}  // namespace
