/*
 * Applies the step once per Update, whatever time has passed; Clone copies angle and step
 * together, or returns null without memory.
 */
#include "motion/rotate_transform.h"

#include <new>

CRotateTransform::CRotateTransform(const CAngle& angleStep) : step(angleStep) {
  angle = CAngle(0.0, 90.0, 0.0);
}

CTransform* CRotateTransform::Clone() const {
  CRotateTransform* copy = new (std::nothrow) CRotateTransform();
  if (copy) *copy = *this;
  return copy;
}

void CRotateTransform::Update() {
  position.Rotate(stepTrigonometry.Of(step));
  angle += step;
}
