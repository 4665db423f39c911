/*
 * Computes the sines, cosines and product sums that both rotations need, and routes the overloads
 * taking angles to the inline ones taking those ready-made terms. DirectionAngle goes the other
 * way, from a vector to angles in degrees.
 */
#include "geometry/vector.h"

#include <cmath>

#include "geometry/degrees.h"

namespace {

// Offsets the direction angle's divisors so that a zero vector gives zero angles.
constexpr double kDirectionBias = 0.00001;

}  // namespace

AngleTrigonometry AngleTrigonometry::Of(double ax, double ay, double az) {
  const double rx = DegreesToRadians(ax);
  const double ry = DegreesToRadians(ay);
  const double rz = DegreesToRadians(az);
  const double s0 = std::sin(rx), s1 = std::sin(ry), s2 = std::sin(rz);
  const double c0 = std::cos(rx), c1 = std::cos(ry), c2 = std::cos(rz);
  AngleTrigonometry t;
  t.s0 = s0;
  t.s1 = s1;
  t.s2 = s2;
  t.c0 = c0;
  t.c1 = c1;
  t.c2 = c2;
  t.forwardXY = s0 * s1 * c2 - c0 * s2;
  t.forwardXZ = c0 * s1 * c2 + s0 * s2;
  t.forwardYY = s0 * s1 * s2 + c0 * c2;
  t.forwardYZ = c0 * s1 * s2 - s0 * c2;
  // Negating all three angles turns these into forward terms: reverseYX becomes s0 * s1 * c2 - c0
  // * s2, which is forwardXY.
  t.reverseYX = c0 * s2 + s0 * s1 * c2;
  t.reverseYY = c0 * c2 - s0 * s1 * s2;
  t.reverseZX = s0 * s2 - c0 * s1 * c2;
  t.reverseZY = s0 * c2 + c0 * s1 * s2;
  return t;
}

CVector CVector::Rotate(const CAngle& a) { return Rotate(a.x, a.y, a.z); }

CVector CVector::Rotate(const double& ax, const double& ay, const double& az) {
  return Rotate(AngleTrigonometry::Of(ax, ay, az));
}

CVector CVector::RotateReverse(const CAngle& a) { return RotateReverse(a.x, a.y, a.z); }

CVector CVector::RotateReverse(const double& ax, const double& ay, const double& az) {
  return RotateReverse(AngleTrigonometry::Of(ax, ay, az));
}

CAngle CVector::DirectionAngle() const {
  // The bias is added to the second argument only, so results are very slightly off: (1, 0, 0)
  // gives a y angle just under 90 and an x angle of 0.
  const double yAngle = RadiansToDegrees(std::atan2(x, z + kDirectionBias));
  const double xAngle = RadiansToDegrees(std::atan2(y, std::sqrt(z * z + x * x) + kDirectionBias));
  return CAngle(xAngle, yAngle, 0.0);
}
