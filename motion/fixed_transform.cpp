/*
 * Clones by allocating and then assigning, giving null without memory; AddTime leaves time
 * unchanged.
 */
#include "motion/fixed_transform.h"

#include <new>

#include "scene/disposal.h"

CTransform* CFixedTransform::Clone() const {
  CFixedTransform* copy = new (std::nothrow) CFixedTransform();
  if (copy) *copy = *this;
  return copy;
}

void CFixedTransform::AddTime(double) { PurgeDisposal(); }
