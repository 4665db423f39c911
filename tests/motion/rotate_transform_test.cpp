/*
 * Checks that CRotateTransform adds its step to the angle and turns its position by the same step
 * on each update.
 */
#include <gtest/gtest.h>

#include "motion/rotate_transform.h"

namespace {

TEST(RotateTransform, StartsAtAQuarterTurnAboutY) {
  const CRotateTransform rotate(CAngle(0, 0, -5));
  EXPECT_EQ(rotate.angle.y, 90.0);
  EXPECT_EQ(rotate.step.z, -5.0);
}

TEST(RotateTransform, AtTheOriginOnlySpins) {
  CRotateTransform rotate(CAngle(3, -5, 7));
  rotate.Update();
  rotate.Update();
  EXPECT_EQ(rotate.position.x, 0.0);
  EXPECT_EQ(rotate.position.y, 0.0);
  EXPECT_EQ(rotate.position.z, 0.0);
  EXPECT_EQ(rotate.angle.x, 6.0);
  // 90 at the start less two steps of 5.
  EXPECT_EQ(rotate.angle.y, 80.0);
  EXPECT_EQ(rotate.angle.z, 14.0);
}

TEST(RotateTransform, TurnsThePositionAboutTheParentsOrigin) {
  CRotateTransform rotate(CAngle(0, -1, 0));
  rotate.position = {5, 0, 5};
  rotate.Update();
  EXPECT_NEAR(rotate.position.x, 4.9119, 1e-4);
  EXPECT_NEAR(rotate.position.z, 5.0865, 1e-4);
  EXPECT_EQ(rotate.angle.y, 89.0);
  // Ninety steps of -1 degree in all make a quarter turn, which takes (5, 0, 5) to (-5, 0, 5).
  for (int i = 1; i < 90; ++i) rotate.Update();
  EXPECT_NEAR(rotate.position.x, -5.0, 1e-5);
  EXPECT_NEAR(rotate.position.z, 5.0, 1e-5);
  EXPECT_EQ(rotate.position.y, 0.0);
}

TEST(RotateTransform, ZeroStepNeverMoves) {
  CRotateTransform rotate{CAngle()};
  rotate.position = {1.25, -3.5, 8.0};
  // The comparisons below are exact: turning by zero must not lose a bit, even ten times over.
  for (int i = 0; i < 10; ++i) rotate.AddTime(0.1);
  EXPECT_EQ(rotate.position.x, 1.25);
  EXPECT_EQ(rotate.position.y, -3.5);
  EXPECT_EQ(rotate.position.z, 8.0);
  EXPECT_EQ(rotate.angle.y, 90.0);
}

}  // namespace
