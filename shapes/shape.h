// What a node draws: a fixed wireframe figure in the node's own frame, emitted as 3D
// points to the eye the render walk hands over. The plain shape draws nothing.
#pragma once

#include <cstdint>
#include <new>

#include "scene/scene_object.h"

class CEye;

class CShape : public CRenderObject {
 public:
  CShape() = default;
  // Copies the tag only: the one copy operation of the family.
  CShape& operator=(const CShape& other) = default;

  short TypeFlag() const override;
  ~CShape() override = default;
  // A default-constructed shape of the same class with this one's tag; null without memory.
  virtual CShape* Clone() const;
  // Two hooks that no shape uses and nothing calls.
  virtual void Reserved1(short value);
  virtual void Reserved2(short value);
  // The eye is a temporary of the render walk and must not be kept.
  virtual void Draw(CEye* eye) const;

  int16_t tag = -1;

 protected:
  CShape(const CShape& other) = default;

  // The copy every concrete Clone makes: default geometry, this shape's tag.
  template <typename Shape>
  CShape* CloneAs() const {
    Shape* copy = new (std::nothrow) Shape();
    if (copy) copy->CShape::operator=(*this);
    return copy;
  }
};
