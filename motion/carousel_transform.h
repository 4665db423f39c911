// Circles a frame about the parent's vertical axis by 4 degrees per step.
#pragma once

#include "motion/transform.h"

class CCarouselTransform : public CTransform {
 public:
  CCarouselTransform() = default;
  explicit CCarouselTransform(CCoordinates* ownerNode) : CTransform(ownerNode) {}

  ~CCarouselTransform() override = default;
  CTransform* Clone() const override;
  void Update() override;
};
