/*
 * Holds a placement and combines placements component by component. SetTime and AddTime change
 * time first and then call the virtual Update, which is empty here, so a derived motion sees the
 * new time. The binary operators and unary minus build fresh results, while RelativeTo, unary plus
 * and the compound assignments return copies of the whole object.
 */
#include "motion/transform.h"

#include <new>

namespace {

// The operators that combine two placements start from a fresh transform.
CTransform Placement(const CVector& position, const CAngle& angle) {
  // A fresh result has parameter and time 0 and no owner; neither operand's values carry over.
  CTransform result;
  result.position = position;
  result.angle = angle;
  return result;
}

}  // namespace

CTransform::CTransform() : parameter(0.0), time(0.0), owner(nullptr) {}

CTransform::CTransform(CCoordinates* ownerNode) : CTransform() { owner = ownerNode; }

CTransform::CTransform(const CVector& startPosition, const CAngle& startAngle) : CTransform() {
  position = startPosition;
  angle = startAngle;
}

short CTransform::TypeFlag() const { return 1; }

CTransform* CTransform::Clone() const {
  CTransform* copy = new (std::nothrow) CTransform();
  if (copy) *copy = *this;
  return copy;
}

void CTransform::SetTime(double newTime) {
  time = newTime;
  Update();
}

void CTransform::AddTime(double step) {
  time = time + step;
  Update();
}

void CTransform::Update() {}

void CTransform::Reset(short) {}

CVector* CTransform::SetPosition(const CVector& newPosition) {
  position = newPosition;
  return &position;
}

CVector* CTransform::GetPosition() { return &position; }

CAngle* CTransform::SetAngle(const CAngle& newAngle) {
  angle = newAngle;
  return &angle;
}

CAngle* CTransform::GetAngle() { return &angle; }

CTransform CTransform::RelativeTo(const CTransform& other) const {
  return RelativeTo(other, AngleTrigonometry::Of(-other.angle.x, -other.angle.y, -other.angle.z));
}

CTransform CTransform::RelativeTo(const CTransform& other,
                                  const AngleTrigonometry& otherReverse) const {
  CTransform result(*this);
  // Offset first, rotation second: the turn must be about the other's origin. With this at (10, 0,
  // 0) and the other at (4, 0, 0), the vector (6, 0, 0) is what gets rotated.
  result.position = result.position - other.position;
  result.position.Rotate(otherReverse);
  result.angle = result.angle - other.angle;
  return result;
}

CTransform CTransform::operator+(const CTransform& other) const {
  return Placement(position + other.position, angle + other.angle);
}

CTransform CTransform::operator+() const { return CTransform(*this); }

CTransform CTransform::operator-(const CTransform& other) const {
  return Placement(position - other.position, angle - other.angle);
}

CTransform CTransform::operator-() const { return Placement(-position, -angle); }

// Returns a copy by value, so changes chained onto the result do not reach this object.
CTransform CTransform::operator+=(const CTransform& other) {
  position += other.position;
  angle += other.angle;
  return CTransform(*this);
}

CTransform CTransform::operator-=(const CTransform& other) {
  position -= other.position;
  angle -= other.angle;
  return CTransform(*this);
}
