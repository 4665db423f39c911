// The two aeroplanes of "Rolling Plane", circling the pair's vertical axis opposite
// each other, 300 units out and 100 up. The pair builds its own two children.
#pragma once

#include "scene/coordinates.h"

class CStereoPlanePair : public CCoordinates {
 public:
  CStereoPlanePair();

  ~CStereoPlanePair() override = default;
  // A fresh pair with its own two aeroplanes, plus clones of this pair's children.
  CCoordinates* Clone() const override;
};
