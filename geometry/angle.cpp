/*
 * Adds, subtracts and negates orientations component by component, without wrapping at a full
 * turn: 350 plus 20 degrees stays 370, and negating it gives -370.
 */
#include "geometry/angle.h"

CAngle CAngle::operator+(const CAngle& b) const { return CAngle(x + b.x, y + b.y, z + b.z); }

CAngle CAngle::operator-(const CAngle& b) const { return CAngle(x - b.x, y - b.y, z - b.z); }

CAngle CAngle::operator-() const { return CAngle(-x, -y, -z); }

CAngle CAngle::operator+=(const CAngle& b) {
  x = x + b.x;
  y = y + b.y;
  z = z + b.z;
  return *this;
}

CAngle CAngle::operator-=(const CAngle& b) {
  x = x - b.x;
  y = y - b.y;
  z = z - b.z;
  return *this;
}
