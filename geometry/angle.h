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
