// One pixel at the node's origin: the point stars of "Fling Stars".
#pragma once

#include "geometry/vector.h"
#include "shapes/shape.h"

class CShapePoint : public CShape {
 public:
  ~CShapePoint() override = default;
  CShape* Clone() const override;
  void Draw(CEye* eye) const override;

  CVector point;
};
