// A flat five-pointed star outline in the node's xy plane, point upwards.
#pragma once

#include <cstdint>

#include "geometry/vector.h"
#include "shapes/shape.h"

class CShapeStar : public CShape {
 public:
  static constexpr int kVertexCount = 12;

  // Only Clone builds one: every vertex at the origin.
  CShapeStar();
  explicit CShapeStar(double starSize);

  ~CShapeStar() override = default;
  CShape* Clone() const override;
  void Draw(CEye* eye) const override;

  int16_t spare = 0;
  double size;
  CVector vertex[kVertexCount];  // the outline of a star of unit size
};
