// A position, displacement, velocity or size in scene units, and the rotations that
// apply a CAngle to it.
#pragma once

#include "geometry/angle.h"
#include "geometry/trigonometry.h"

class CVector {
 public:
  double x;
  double y;
  double z;

  constexpr CVector() : x(0.0), y(0.0), z(0.0) {}
  constexpr CVector(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

  CVector operator+(const CVector& b) const;
  CVector operator-(const CVector& b) const;
  CVector operator-() const;
  // In place; the result is a copy of the new value, not a reference.
  CVector operator+=(const CVector& b);
  CVector operator-=(const CVector& b);
  CVector operator*(const double& s) const;
  // s may be a component of this vector: every component is divided by its value on entry.
  CVector operator/(const double& s) const;
  CVector Scale(const CVector& b) const;

  // About x first, then y, then z; in place, returning a copy.
  CVector Rotate(const CAngle& a);
  CVector Rotate(const double& ax, const double& ay, const double& az);
  CVector Rotate(const AngleTrigonometry& t);
  // About z first, then y, then x: by the negated angle it undoes Rotate.
  CVector RotateReverse(const CAngle& a);
  CVector RotateReverse(const double& ax, const double& ay, const double& az);
  CVector RotateReverse(const AngleTrigonometry& t);
  // The angles (about x, about y, 0) that turn +z towards this vector.
  CAngle DirectionAngle() const;
};

// Inline: a projection applies these to every point of every shape every frame.
inline CVector CVector::operator+(const CVector& b) const { return CVector(x + b.x, y + b.y, z + b.z); }

inline CVector CVector::operator-(const CVector& b) const { return CVector(x - b.x, y - b.y, z - b.z); }

inline CVector CVector::operator-() const { return CVector(-x, -y, -z); }

inline CVector CVector::operator+=(const CVector& b) {
  x = x + b.x;
  y = y + b.y;
  z = z + b.z;
  return *this;
}

inline CVector CVector::operator-=(const CVector& b) {
  x = x - b.x;
  y = y - b.y;
  z = z - b.z;
  return *this;
}

inline CVector CVector::operator*(const double& s) const { return CVector(x * s, y * s, z * s); }

inline CVector CVector::operator/(const double& s) const {
  const double divisor = s;
  return CVector(x / divisor, y / divisor, z / divisor);
}

inline CVector CVector::Scale(const CVector& b) const { return CVector(x * b.x, y * b.y, z * b.z); }

inline CVector CVector::Rotate(const AngleTrigonometry& t) {
  const double nx = x * t.c1 * t.c2 + y * t.forwardXY + z * t.forwardXZ;
  const double ny = x * t.c1 * t.s2 + y * t.forwardYY + z * t.forwardYZ;
  const double nz = -x * t.s1 + y * t.s0 * t.c1 + z * t.c0 * t.c1;
  x = nx;
  y = ny;
  z = nz;
  return *this;
}

inline CVector CVector::RotateReverse(const AngleTrigonometry& t) {
  const double nx = x * t.c1 * t.c2 - y * t.c1 * t.s2 + z * t.s1;
  const double ny = x * t.reverseYX + y * t.reverseYY - z * t.s0 * t.c1;
  const double nz = x * t.reverseZX + y * t.reverseZY + z * t.c0 * t.c1;
  x = nx;
  y = ny;
  z = nz;
  return *this;
}
