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
  AngleTrigonometry t;
  t.s0 = std::sin(rx);
  t.s1 = std::sin(ry);
  t.s2 = std::sin(rz);
  t.c0 = std::cos(rx);
  t.c1 = std::cos(ry);
  t.c2 = std::cos(rz);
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
  const double yAngle = RadiansToDegrees(std::atan2(x, z + kDirectionBias));
  const double xAngle = RadiansToDegrees(std::atan2(y, std::sqrt(z * z + x * x) + kDirectionBias));
  return CAngle(xAngle, yAngle, 0.0);
}
