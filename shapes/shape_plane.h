// A wireframe aeroplane: one stored half of the outline, drawn as stored and then
// mirrored across the plane x = 0.
#pragma once

#include <cstdint>

#include "geometry/vector.h"
#include "shapes/shape.h"

class CShapePlane : public CShape {
 public:
  static constexpr int kOutlineSize = 13;

  CShapePlane();

  ~CShapePlane() override = default;
  CShape* Clone() const override;
  void Draw(CEye* eye) const override;

  int16_t spare = 0;
  CVector spareOutline[kOutlineSize];
  CVector outline[kOutlineSize];
};
