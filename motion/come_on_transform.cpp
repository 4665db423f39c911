/*
 * Moves a node along its velocity and, once z falls below zero, restarts it at the far end with
 * new random motion. Construction and Reset share the draws for x, y and motion and differ in z:
 * random at first, the full depth later. The order of the draws matters, since swapping two
 * assignments changes the scene for the same random sequence.
 */
#include "motion/come_on_transform.h"

#include <new>

#include "win16/crt/crt.h"

namespace {

constexpr int16_t kDefaultDepth = 15000;
constexpr int16_t kDefaultSpread = 2000;
constexpr int16_t kDefaultForwardSpeed = -200;
constexpr int16_t kVelocityModulus = 20;
constexpr int16_t kVelocityOffset = 10;
constexpr int16_t kSpinModulus = 10;
constexpr int16_t kAngleModulus = 90;

int16_t Wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// rand() % modulus in 16 bits. A zero modulus would divide by zero: the draw is still
// consumed, so the sequence stays the same, and gives 0.
int16_t Draw(int16_t modulus) {
  const int16_t value = static_cast<int16_t>(crt::rand());
  if (modulus == 0) return 0;
  return Wrap16(value % modulus);
}

}  // namespace

CComeOnTransform::CComeOnTransform()
    : CComeOnTransform(kDefaultDepth, kDefaultSpread, kDefaultForwardSpeed) {}

CComeOnTransform::CComeOnTransform(int16_t boxDepth, int16_t boxSpread, int16_t speed)
    : depth(boxDepth), spread(boxSpread), forwardSpeed(speed) {
  DrawStart();
}

CTransform* CComeOnTransform::Clone() const {
  CComeOnTransform* copy = new (std::nothrow) CComeOnTransform();
  // Copies the base part only, so velocity, spin and the box settings stay those of the new
  // default object.
  if (copy) static_cast<CTransform&>(*copy) = *this;
  return copy;
}

void CComeOnTransform::DrawAcross() {
  // Centres the draw on zero: with spread 2000, a draw of 0 gives -1000 and 1999 gives 999.
  const int16_t half = Wrap16(spread / 2);
  position.x = Wrap16(Draw(spread) - half);
  position.y = Wrap16(Draw(spread) - half);
}

void CComeOnTransform::DrawMotion() {
  velocity.x = Wrap16(Draw(kVelocityModulus) - kVelocityOffset);
  velocity.y = Wrap16(Draw(kVelocityModulus) - kVelocityOffset);
  // With speed -200, a draw of 0 gives -210 and 19 gives -191.
  velocity.z = Wrap16(Wrap16(Draw(kVelocityModulus) - kVelocityOffset) + forwardSpeed);
  spin.x = Draw(kSpinModulus);
  spin.y = Draw(kSpinModulus);
  spin.z = 0.0;
  angle.x = Draw(kAngleModulus);
  angle.y = Draw(kAngleModulus);
  angle.z = Draw(kAngleModulus);
}

void CComeOnTransform::DrawStart() {
  DrawAcross();
  position.z = Draw(depth);
  DrawMotion();
}

void CComeOnTransform::Reset(short) {
  DrawAcross();
  position.z = depth;
  DrawMotion();
}

void CComeOnTransform::Update() {
  angle += spin;
  velocity += acceleration;
  position += velocity;
  // Tested after the move; a z of exactly 0 flies on for another step.
  if (position.z < 0.0) Reset(0);
}
