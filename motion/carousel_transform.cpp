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
  position.Rotate(kCarouselStep);
  angle += kCarouselStep;
}
