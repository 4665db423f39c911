/*
 * Pins down the arithmetic of CVector and CAngle, both orders of rotation and the angles read back
 * from a direction vector. ExpectNear does the component checks for vectors, with a tolerance that
 * callers can tighten to zero. Rotations run as named parameterised cases through one test body,
 * while directions go through a plain table. The expected values include the effect of the
 * shortened turn constant, so quarter turns are not taken to be exact.
 */
#include <cmath>
#include <type_traits>

#include <gtest/gtest.h>

#include "geometry/angle.h"
#include "geometry/vector.h"

namespace {

// The program's radians are 6.2831852 per turn: a quarter turn misses by this much.
constexpr double kQuarterTurnError = 2.6794896585e-8;

void ExpectNear(const CVector& v, double x, double y, double z, double tolerance = 1e-12) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

TEST(VectorArithmetic, ComponentWise) {
  const CVector a(1.0, 2.0, 3.0);
  const CVector b(0.5, -4.0, 10.0);
  ExpectNear(a + b, 1.5, -2.0, 13.0);
  ExpectNear(a - b, 0.5, 6.0, -7.0);
  ExpectNear(-a, -1.0, -2.0, -3.0);
  ExpectNear(a * 2.0, 2.0, 4.0, 6.0);
  ExpectNear(CVector(3, 4, 5).Scale(CVector(-1, 1, 1)), -3.0, 4.0, 5.0);
}

TEST(VectorArithmetic, InPlaceFormsChangeTheLeftOperandAndReturnACopy) {
  static_assert(std::is_same_v<decltype(std::declval<CVector&>() += CVector()), CVector>);
  static_assert(std::is_same_v<decltype(std::declval<CAngle&>() -= CAngle()), CAngle>);
  CVector a(1, 2, 3);
  const CVector returned = (a += CVector(1, 1, 1));
  ExpectNear(a, 2, 3, 4);
  ExpectNear(returned, 2, 3, 4);
  a -= CVector(2, 3, 4);
  ExpectNear(a, 0, 0, 0);
}

// All three components must be divided by 8, the z on entry, giving 0.25, 0.5 and 1. A divisor
// held by reference and overwritten midway would spoil the components after it.
TEST(VectorArithmetic, DividingByOwnComponentUsesItsValueOnEntry) {
  const CVector v(2.0, 4.0, 8.0);
  ExpectNear(v / v.z, 0.25, 0.5, 1.0);
}

TEST(AngleArithmetic, NeverNormalised) {
  CAngle a(370.0, -20.0, 720.0);
  a += CAngle();
  EXPECT_EQ(a.x, 370.0);
  EXPECT_EQ(a.y, -20.0);
  EXPECT_EQ(a.z, 720.0);
  const CAngle negated = -CAngle();
  // Negating zero must give -0, which 0 - x would not; EXPECT_EQ cannot tell the two apart, so the
  // sign bit is read.
  EXPECT_TRUE(std::signbit(negated.x) && std::signbit(negated.y) && std::signbit(negated.z));
  const CAngle d = CAngle(10, 20, 30) - CAngle(1, 2, 3);
  EXPECT_EQ(d.x, 9.0);
  EXPECT_EQ(d.z, 27.0);
}

struct RotationCase {
  const char* name;
  CVector start;
  CAngle angle;
  bool reverse;
  CVector expected;
  double tolerance = 1e-12;
};

class Rotation : public testing::TestWithParam<RotationCase> {};

TEST_P(Rotation, TurnsAsTheProgramAlwaysDid) {
  const RotationCase& c = GetParam();
  CVector v = c.start;
  const CVector returned = c.reverse ? v.RotateReverse(c.angle) : v.Rotate(c.angle);
  ExpectNear(v, c.expected.x, c.expected.y, c.expected.z, c.tolerance);
  // Zero tolerance: the returned copy must equal the vector as it stands after the turn.
  ExpectNear(returned, v.x, v.y, v.z, 0.0);
}

// The two cases with angle (90, 90, 0) fix the order of the axes. Forward, x takes (0, 0, 1) to
// (0, -1, 0) and y leaves it there; in reverse, y first takes it to (1, 0, 0), which x leaves
// alone, both but for the small error.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rotation,
    testing::Values(
        RotationCase{"ZeroAngle", {1.5, -2.5, 3.5}, {0, 0, 0}, false, {1.5, -2.5, 3.5}, 0.0},
        RotationCase{"ZeroAngleReverse", {1.5, -2.5, 3.5}, {0, 0, 0}, true, {1.5, -2.5, 3.5}, 0.0},
        RotationCase{"XTurnsYTowardsZ", {0, 1, 0}, {90, 0, 0}, false, {0, kQuarterTurnError, 1}},
        RotationCase{"YTurnsZTowardsX", {0, 0, 1}, {0, 90, 0}, false, {1, 0, kQuarterTurnError}},
        RotationCase{"ZTurnsXTowardsY", {1, 0, 0}, {0, 0, 90}, false, {kQuarterTurnError, 1, 0}},
        RotationCase{"FullTurnIsNotIdentity",
                     {1, 0, 0},
                     {0, 0, 360},
                     false,
                     {1, -1.0717958e-7, 0}},
        RotationCase{"XThenY", {0, 0, 1}, {90, 90, 0}, false, {kQuarterTurnError, -1, 0}},
        RotationCase{"ReverseIsZThenYThenX",
                     {0, 0, 1},
                     {90, 90, 0},
                     true,
                     {1, -kQuarterTurnError, kQuarterTurnError * kQuarterTurnError}}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

TEST(Rotation, ReverseByNegatedAngleUndoesRotate) {
  const CAngle angles[] = {{13.2, 0.2, 0.0}, {-45, 180, 33}, {720.5, -91, 12}};
  for (const CAngle& a : angles) {
    CVector v(3.0, -7.0, 11.0);
    v.Rotate(a);
    v.RotateReverse(-a);
    ExpectNear(v, 3.0, -7.0, 11.0, 1e-12);
  }
}

struct DirectionCase {
  CVector v;
  double xAngle;
  double yAngle;
};

// For (3, 4, 5) the y angle is atan(3/5) and the x angle atan(4/√34), height over horizontal
// length. Straight along x or y gives 89.99943 rather than 90, and the zero vector gives zeros.
TEST(DirectionAngle, OfTypicalVectors) {
  const DirectionCase cases[] = {
      {{0, 0, 0}, 0.0, 0.0},          {{0, 0, 1}, 0.0, 0.0},
      {{0, 0, -1}, 0.0, 180.000003},  {{1, 0, 0}, 0.0, 89.99943},
      {{0, 1, 0}, 89.99943, 0.0},     {{3, 4, 5}, 34.44986, 30.96371},
  };
  for (const DirectionCase& c : cases) {
    const CAngle a = c.v.DirectionAngle();
    EXPECT_NEAR(a.x, c.xAngle, 5e-6) << c.v.x << " " << c.v.y << " " << c.v.z;
    EXPECT_NEAR(a.y, c.yAngle, 5e-6) << c.v.x << " " << c.v.y << " " << c.v.z;
    EXPECT_EQ(a.z, 0.0);
  }
}

}  // namespace
