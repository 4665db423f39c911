// An orientation: rotations in degrees about the x, y and z axes. Never normalised.
#pragma once

class CAngle {
 public:
  double x;
  double y;
  double z;

  constexpr CAngle() : x(0.0), y(0.0), z(0.0) {}
  constexpr CAngle(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

  CAngle operator+(const CAngle& b) const;
  CAngle operator-(const CAngle& b) const;
  CAngle operator-() const;
  // In place; the result is a copy of the new value, not a reference.
  CAngle operator+=(const CAngle& b);
  CAngle operator-=(const CAngle& b);
};

inline CAngle CAngle::operator+(const CAngle& b) const { return CAngle(x + b.x, y + b.y, z + b.z); }

inline CAngle CAngle::operator-(const CAngle& b) const { return CAngle(x - b.x, y - b.y, z - b.z); }

inline CAngle CAngle::operator-() const { return CAngle(-x, -y, -z); }

inline CAngle CAngle::operator+=(const CAngle& b) {
  x = x + b.x;
  y = y + b.y;
  z = z + b.z;
  return *this;
}

inline CAngle CAngle::operator-=(const CAngle& b) {
  x = x - b.x;
  y = y - b.y;
  z = z - b.z;
  return *this;
}
