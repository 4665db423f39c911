/*
 * Checks how an eye turns points in space into offsets from the centre of the picture, and what a
 * clone of it shares. Most cases put the eye on the z axis, looking straight ahead, so the
 * expected numbers follow from one division by the depth. CEyeSDK3 is set against the plain CEye
 * where they differ: the guard at zero depth, the counting of calls and the type of a clone.
 */
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "eye/eye.h"
#include "eye/eye_sdk3.h"
#include "tests/handle_expectations.h"

namespace {

constexpr short kWidth = 644;
constexpr short kHeight = 484;
constexpr double kDepthScale = 919.727;  // width / tan(35 degrees)

// Replaces the placement the constructor sets by one without any turning. The depth of a point is
// then its z plus 500.
CEyeSDK3 FlingEye() {
  CEyeSDK3 eye(0, kWidth, kHeight);
  eye.placement.position = {0, 0, -500};
  eye.placement.angle = {0, 0, 0};
  return eye;
}

struct ProjectionCase {
  CVector point;
  double x;
  double y;
};

TEST(Projection, MapsPointsToOffsetsFromTheCentre) {
  CEyeSDK3 eye = FlingEye();
  EXPECT_NEAR(eye.tanFov, 0.7002075, 1e-7);
  // An offset is the coordinate times 919.727 divided by the depth. For (100, 50, 0) the depth is
  // 500, giving 183.945 and 91.973; at z = -1000 it is -500, so the sign turns.
  const ProjectionCase cases[] = {
      {{0, 0, 0}, 0.0, 0.0},
      {{100, 50, 0}, 183.945, 91.973},
      {{0, 100, -1000}, 0.0, -183.945},  // behind the eye: mirrored, not clipped
      {{10, 20, -500}, 919727336.74, 1839454673.48},  // at the eye's depth: divided by 0.00001
  };
  for (const ProjectionCase& c : cases) {
    const CVector p = eye.Project(c.point);
    // A fixed tolerance would be too strict for the huge values: the last case allows about 2.76,
    // the small ones 0.001.
    const double tolerance = std::max(1e-3, std::abs(c.x + c.y) * 1e-9);
    EXPECT_NEAR(p.x, c.x, tolerance) << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_NEAR(p.y, c.y, tolerance) << c.point.x << " " << c.point.y << " " << c.point.z;
    // The z of the result is the scale, not the depth of the point.
    EXPECT_NEAR(p.z, kDepthScale, 1e-3);
  }
}

TEST(Projection, PlainEyeDoesNotGuardZeroDepth) {
  CEye eye;
  eye.width = kWidth;
  eye.placement.position = {0, 0, -500};
  const CVector p = eye.Project(CVector(10, 20, -500));
  EXPECT_TRUE(std::isinf(p.x));
  EXPECT_TRUE(std::isinf(p.y));
}

TEST(Projection, DepthThatIsNotANumberIsGuardedToo) {
  CEyeSDK3 eye = FlingEye();
  // NaN compares unequal to everything, so a guard that just looks for a depth equal to zero would
  // let it through.
  const CVector p = eye.Project(CVector(0, 0, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_NEAR(p.z, kDepthScale, 1e-3);
}

TEST(Projection, ConstructorPlacementLooksSlightlyDownAtTheOrigin) {
  CEyeSDK3 eye(0, kWidth, kHeight);
  EXPECT_EQ(eye.placement.position.y, 280.001);
  EXPECT_EQ(eye.placement.angle.x, 13.2);
  const CVector p = eye.Project(CVector());
  EXPECT_NEAR(p.x, -3.13, 0.01);
  EXPECT_NEAR(p.y, 1.08, 0.01);
}

TEST(Projection, OnlyTheConcreteEyeCountsEveryCall) {
  CEyeSDK3 eye = FlingEye();
  CEye plain;
  plain.width = kWidth;
  // The counter is global and other tests add to it, so it is reset first. A point at the eye's
  // depth and one behind the eye count as well.
  projectionCount = 0;
  eye.Project(CVector(1, 2, 3));
  eye.Project(CVector(0, 0, -500));
  eye.Project(CVector(0, 0, -2000));
  plain.Project(CVector(1, 2, 3));
  EXPECT_EQ(projectionCount, 3u);
}

TEST(EyeClone, CopiesPlacementSizeAndDeviceContextIndependently) {
  CEyeSDK3 eye(HDC(42), kWidth, kHeight);
  std::unique_ptr<CEye> clone(eye.Clone());
  // The cast succeeds only if Clone made a CEyeSDK3, although it is reached through a CEye
  // pointer.
  auto* concrete = dynamic_cast<CEyeSDK3*>(clone.get());
  ASSERT_NE(concrete, nullptr);
  EXPECT_EQ(concrete->hdc, 42);
  EXPECT_EQ(concrete->width, kWidth);
  EXPECT_EQ(concrete->height, kHeight);
  EXPECT_EQ(concrete->tanFov, eye.tanFov);
  EXPECT_EQ(concrete->placement.position.z, -1200.1111);
  // Moving the clone must leave the eye it came from where it was.
  concrete->placement.position.z = 5.0;
  EXPECT_EQ(eye.placement.position.z, -1200.1111);

  CEye plain;
  std::unique_ptr<CEye> plainClone(plain.Clone());
  EXPECT_EQ(dynamic_cast<CEyeSDK3*>(plainClone.get()), nullptr);
}

}  // namespace
