// The data-less roots of the four scene families (nodes, transforms, shapes, eyes).
// Their two operations take the first two places of every family's virtual table;
// nothing calls them.
#pragma once

#include "scene/recycled_memory.h"

class CSceneObject {
 public:
  RECYCLED_MEMORY_ALLOCATION
  virtual short TypeFlag() const = 0;  // 1 for nodes and transforms, 0 for shapes and eyes
  virtual void NoOp() {}
  virtual ~CSceneObject() = default;
};

// Shared base of shapes and eyes.
class CRenderObject : public CSceneObject {};
