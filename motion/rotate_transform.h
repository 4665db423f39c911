// Turns a frame by a fixed angle on every step: its position about the parent's
// origin and its own angle.
#pragma once

#include "geometry/trigonometry.h"
#include "motion/transform.h"

class CRotateTransform : public CTransform {
 public:
  CRotateTransform() = default;
  explicit CRotateTransform(CCoordinates* ownerNode) : CTransform(ownerNode) {}
  // Starts at angle (0, 90, 0).
  explicit CRotateTransform(const CAngle& angleStep);

  ~CRotateTransform() override = default;
  CTransform* Clone() const override;
  void Update() override;

  CAngle step;

 private:
  // The step is the same from one update to the next: its sines and cosines are kept.
  TrigonometryCache stepTrigonometry;
};
