// The sines and cosines of an angle's three rotations, computed once so that a caller
// that turns many points by the same angle (an eye) need not recompute them per point.
// The rotations of CVector are written on this, so a cached and a fresh one give the
// same bits.
#pragma once

#include "geometry/angle.h"

struct AngleTrigonometry {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0;
  double c0 = 1.0, c1 = 1.0, c2 = 1.0;

  static AngleTrigonometry Of(double ax, double ay, double az);
  static AngleTrigonometry Of(const CAngle& a) { return Of(a.x, a.y, a.z); }
};
