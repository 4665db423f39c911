/*
 * Moves a leaping frame one step per Update, adding acceleration to velocity and then velocity to
 * position, so both are measured per step. The constructor and Update hand over to NewLeap, which
 * draws a velocity from velocityRange and returns the frame to the centre. Clone allocates a blank
 * object and assigns to it.
 */
#include "motion/jump_transform.h"

#include <new>

#include "win16/crt/crt.h"

namespace {

constexpr double kBoxHalfWidth = 700.0;
constexpr double kRandomScale = 32767.0;
constexpr double kHorizontalFactor = 2.0;
constexpr double kLeastLeapSpeed = 2.0;
constexpr double kHeadingOffset = -90.0;

}  // namespace

CJumpTransform::CJumpTransform() : floorHalfSize(0.0), radius(0.0) {}

CJumpTransform::CJumpTransform(const CVector& startPosition, const CVector& leapVelocityRange,
                               const CVector& gravity, double ballRadius, double halfSize)
    : start(startPosition),
      velocityRange(leapVelocityRange),
      velocity(leapVelocityRange),
      acceleration(gravity),
      floorHalfSize(halfSize),
      radius(ballRadius) {
  position = startPosition;
  NewLeap();
}

CTransform* CJumpTransform::Clone() const {
  CJumpTransform* copy = new (std::nothrow) CJumpTransform();
  if (copy) *copy = *this;
  return copy;
}

void CJumpTransform::NewLeap() {
  const double r1 = crt::rand();
  // With rand() in 0 to 32767, x and z span minus to plus their range: for 5, a draw of 0 gives -5
  // and 32767 gives 5.
  velocity.x = r1 * velocityRange.x / kRandomScale * kHorizontalFactor - velocityRange.x;
  const double r2 = crt::rand();
  // The least speed is added, so a range of 7 gives 2 to 9.
  velocity.y = r2 * velocityRange.y / kRandomScale + kLeastLeapSpeed;
  const double r3 = crt::rand();
  velocity.z = r3 * velocityRange.z / kRandomScale * kHorizontalFactor - velocityRange.z;
  position = CVector(0.0, radius, 0.0);
  angle = velocity.DirectionAngle() + CAngle(0.0, kHeadingOffset, 0.0);
  angle.x = 0.0;
  angle.z = 0.0;
}

void CJumpTransform::Update() {
  velocity += acceleration;
  position += velocity;
  if (position.y >= radius) {
    const bool outsideBox = position.z < -kBoxHalfWidth || position.z > kBoxHalfWidth ||
                            position.x < -kBoxHalfWidth || position.x > kBoxHalfWidth;
    if (outsideBox) NewLeap();
    return;
  }
  // Below the floor height, or not a number: bounce if the whole footprint is on the floor.
  const bool overFloor = position.z + radius <= floorHalfSize &&
                         position.z - radius >= -floorHalfSize &&
                         position.x + radius <= floorHalfSize &&
                         position.x - radius >= -floorHalfSize;
  if (overFloor) {
    // The second move undoes the fall: at height 31 with speed -3 it reaches 28, then 3 brings it
    // back to 31, while x and z advance twice.
    velocity.y = -velocity.y;
    position += velocity;
  } else {
    NewLeap();
  }
}
