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

CVector CVector::operator+(const CVector& b) const { return CVector(x + b.x, y + b.y, z + b.z); }

CVector CVector::operator-(const CVector& b) const { return CVector(x - b.x, y - b.y, z - b.z); }

CVector CVector::operator-() const { return CVector(-x, -y, -z); }

CVector CVector::operator+=(const CVector& b) {
  x = x + b.x;
  y = y + b.y;
  z = z + b.z;
  return *this;
}

CVector CVector::operator-=(const CVector& b) {
  x = x - b.x;
  y = y - b.y;
  z = z - b.z;
  return *this;
}

CVector CVector::operator*(const double& s) const { return CVector(x * s, y * s, z * s); }

CVector CVector::operator/(const double& s) const {
  const double divisor = s;
  return CVector(x / divisor, y / divisor, z / divisor);
}

CVector CVector::Scale(const CVector& b) const { return CVector(x * b.x, y * b.y, z * b.z); }

CVector CVector::Rotate(const CAngle& a) { return Rotate(a.x, a.y, a.z); }

CVector CVector::Rotate(const double& ax, const double& ay, const double& az) {
  return Rotate(AngleTrigonometry::Of(ax, ay, az));
}

CVector CVector::Rotate(const AngleTrigonometry& t) {
  const auto [s0, s1, s2, c0, c1, c2] = t;
  const double nx = x * c1 * c2 + y * (s0 * s1 * c2 - c0 * s2) + z * (c0 * s1 * c2 + s0 * s2);
  const double ny = x * c1 * s2 + y * (s0 * s1 * s2 + c0 * c2) + z * (c0 * s1 * s2 - s0 * c2);
  const double nz = -x * s1 + y * s0 * c1 + z * c0 * c1;
  x = nx;
  y = ny;
  z = nz;
  return *this;
}

CVector CVector::RotateReverse(const CAngle& a) { return RotateReverse(a.x, a.y, a.z); }

CVector CVector::RotateReverse(const double& ax, const double& ay, const double& az) {
  return RotateReverse(AngleTrigonometry::Of(ax, ay, az));
}

CVector CVector::RotateReverse(const AngleTrigonometry& t) {
  const auto [s0, s1, s2, c0, c1, c2] = t;
  const double nx = x * c1 * c2 - y * c1 * s2 + z * s1;
  const double ny = x * (c0 * s2 + s0 * s1 * c2) + y * (c0 * c2 - s0 * s1 * s2) - z * s0 * c1;
  const double nz = x * (s0 * s2 - c0 * s1 * c2) + y * (s0 * c2 + c0 * s1 * s2) + z * c0 * c1;
  x = nx;
  y = ny;
  z = nz;
  return *this;
}

CAngle CVector::DirectionAngle() const {
  const double yAngle = RadiansToDegrees(std::atan2(x, z + kDirectionBias));
  const double xAngle = RadiansToDegrees(std::atan2(y, std::sqrt(z * z + x * x) + kDirectionBias));
  return CAngle(xAngle, yAngle, 0.0);
}
