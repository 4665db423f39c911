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
