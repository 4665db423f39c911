// The floor of "Rolling Plane": 11 lines in each horizontal direction at height 0.1.
#pragma once

#include "shapes/shape.h"

class CShapeGrid : public CShape {
 public:
  ~CShapeGrid() override = default;
  CShape* Clone() const override;
  void Draw(CEye* eye) const override;
};
