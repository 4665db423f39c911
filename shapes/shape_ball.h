// A ball as three octagons centred on the node's origin, one in each coordinate plane.
#pragma once

#include "shapes/shape.h"

class CShapeBall : public CShape {
 public:
  static constexpr int kRingSize = 9;

  CShapeBall();  // radius 50
  explicit CShapeBall(double radius);

  ~CShapeBall() override = default;
  // Clones have the default radius.
  CShape* Clone() const override;
  void Draw(CEye* eye) const override;

  void SetRadius(double radius);

  // The radius times the cosines of 0, 45, ... 360 degrees as the stored factors.
  double ring[kRingSize];
};
