#include "motion/fixed_transform.h"

#include <new>

#include "scene/coordinates.h"

CTransform* CFixedTransform::Clone() const {
  CFixedTransform* copy = new (std::nothrow) CFixedTransform();
  if (copy) *copy = *this;
  return copy;
}

void CFixedTransform::AddTime(double) { CCoordinates::PurgeDisposed(); }
