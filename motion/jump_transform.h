// The leap of a "Jump Ball" node: from the centre of a square floor at a random
// velocity, falling, bouncing while over the floor, and leaping anew from the centre
// when it drops beside the floor or leaves the box around it.
#pragma once

#include "motion/transform.h"

class CJumpTransform : public CTransform {
 public:
  // Only Clone uses it; the assignment that follows sets every field.
  CJumpTransform();
  // Makes three draws of rand() for the first leap.
  CJumpTransform(const CVector& startPosition, const CVector& leapVelocityRange,
                 const CVector& gravity, double ballRadius, double halfSize);

  ~CJumpTransform() override = default;
  CTransform* Clone() const override;
  void Update() override;

  CVector start;
  CVector velocityRange;
  CVector velocity;
  CVector acceleration;
  double floorHalfSize;
  double radius;

 private:
  void NewLeap();
};
