#include "motion/carousel_transform.h"

#include <new>

namespace {

constexpr CAngle kCarouselStep(0.0, 4.0, 0.0);

}  // namespace

CTransform* CCarouselTransform::Clone() const {
  CCarouselTransform* copy = new (std::nothrow) CCarouselTransform();
  if (copy) *copy = *this;
  return copy;
}

void CCarouselTransform::Update() {
  // The same step for every carousel and every update: computed once.
  static const AngleTrigonometry stepTrigonometry = AngleTrigonometry::Of(kCarouselStep);
  position.Rotate(stepTrigonometry);
  angle += kCarouselStep;
}
