// The flight of every "Fling Stars" node: from a random place in a deep box towards
// the viewer, tumbling, and back to the far end of the box once z drops below 0.
// All counts are 16-bit, as the draws that shape the scene were.
#pragma once

#include <cstdint>

#include "motion/transform.h"

class CComeOnTransform : public CTransform {
 public:
  // Depth 15000, spread 2000, forward speed -200; eleven draws of rand().
  CComeOnTransform();
  // Eleven draws of rand().
  CComeOnTransform(int16_t boxDepth, int16_t boxSpread, int16_t speed);

  ~CComeOnTransform() override = default;
  // A default-constructed motion (fresh draws) with this one's base fields.
  CTransform* Clone() const override;
  void Update() override;
  // Back to the far end: ten draws of rand().
  void Reset(short unused) override;

  int16_t depth;
  int16_t spread;
  int16_t forwardSpeed;
  CVector velocity;
  CVector acceleration;  // stays zero: the velocity only changes at a reset
  CAngle spin;

 private:
  void DrawStart();
  void DrawAcross();  // x and y
  void DrawMotion();  // velocity, spin and angle
};
