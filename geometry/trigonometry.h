// The sines and cosines of an angle's three rotations, and the sums of their products
// that the rotations use, computed once so that a caller that turns many points by the
// same angle (an eye) need not recompute them per point. The rotations of CVector are
// written on this, so a cached and a fresh one give the same bits: every factor here is
// a parenthesised term of the rotation, evaluated exactly as the rotation wrote it.
#pragma once

#include <cstring>

#include "geometry/angle.h"

struct AngleTrigonometry {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0;
  double c0 = 1.0, c1 = 1.0, c2 = 1.0;
  // Rotate's y and z terms of its x and y rows.
  double forwardXY = 0.0, forwardXZ = 0.0, forwardYY = 1.0, forwardYZ = 0.0;
  // RotateReverse's x and y terms of its y and z rows.
  double reverseYX = 0.0, reverseYY = 1.0, reverseZX = 0.0, reverseZY = 0.0;

  static AngleTrigonometry Of(double ax, double ay, double az);
  static AngleTrigonometry Of(const CAngle& a) { return Of(a.x, a.y, a.z); }
};

// The trigonometry of the last angle asked for, kept for as long as the same angle comes
// again: keyed by the angle's exact bits (-0 and 0 have different sines, and NaN equals
// nothing), so what it returns is always what AngleTrigonometry::Of would compute.
class TrigonometryCache {
 public:
  const AngleTrigonometry& Of(const CAngle& a) const {
    const double key[3] = {a.x, a.y, a.z};
    if (!kept_ || std::memcmp(key, key_, sizeof key) != 0) Keep(a);
    return trigonometry_;
  }

 private:
  void Keep(const CAngle& a) const {
    trigonometry_ = AngleTrigonometry::Of(a);
    key_[0] = a.x;
    key_[1] = a.y;
    key_[2] = a.z;
    kept_ = true;
  }

  mutable double key_[3] = {0.0, 0.0, 0.0};
  mutable AngleTrigonometry trigonometry_;
  mutable bool kept_ = false;
};
