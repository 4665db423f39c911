// One coordinate frame of the scene graph: an ordered list of child nodes, at most one
// shape (what is drawn in this frame) and at most one transform (where the frame lies
// in its parent's and how it moves). A node owns its children, shape and transform.
#pragma once

#include "geometry/angle.h"
#include "geometry/trigonometry.h"
#include "geometry/vector.h"
#include "scene/scene_object.h"

class CEye;
class CShape;
class CText;
class CTransform;

class CCoordinates : public CSceneObject {
 public:
  static constexpr int kNameSize = 20;  // 19 characters and the terminator

  CCoordinates();
  CCoordinates(const char* nodeName, CShape* nodeShape, CTransform* nodeTransform,
               const CVector& nodePosition, const CAngle& nodeAngle);
  CCoordinates(const CCoordinates&) = delete;
  CCoordinates& operator=(const CCoordinates&) = delete;

  short TypeFlag() const override;
  // Destroys the subtree depth first, then the transform, then the shape.
  ~CCoordinates() override;
  virtual CCoordinates* Clone() const;
  virtual CText Dump(short unused) const;

  // A null child ends the program: callers pass fresh allocations straight in.
  void AddHead(CCoordinates* child);
  void AddTail(CCoordinates* child);
  CCoordinates* GetFirstChild() const { return firstChild; }
  CCoordinates* GetNextChild(const CCoordinates* child) const { return child->nextSibling; }
  CCoordinates* RemoveHead();
  CCoordinates* RemoveTail();
  CCoordinates* Detach();
  // Detaches the node and parks it in the disposal node (scene/disposal.h) until the
  // motionless transform's next step purges it.
  void Dispose();

  void SetName(const char* text);
  const char* GetName() const { return name; }
  CVector* SetScale(const CVector& newScale);
  CVector GetScale() const { return scale; }
  // Stores the shape without destroying the previous one.
  void SetShape(CShape* newShape) { shape = newShape; }
  CShape* ExchangeShape(CShape* newShape);
  // Destroys the current transform and records this node as the new one's owner.
  void SetTransform(CTransform* newTransform);
  CTransform* ExchangeTransform(CTransform* newTransform);
  // Write the transform's fields directly; null when the node has no transform.
  CVector* SetPosition(const CVector& newPosition);
  CAngle* SetAngle(const CAngle& newAngle);

  // The walks: post-order advance of every motion, and the drawing of every shape
  // through clones of the eye re-expressed in each node's frame.
  void SetTime(double newTime);
  void AddTime(double step);
  void Render(const CEye* eye) const;

  CCoordinates* CopyTo(CCoordinates* destination) const;

  CCoordinates* GetLastChild() const { return lastChild; }
  CCoordinates* GetParent() const { return parent; }
  CCoordinates* GetNextSibling() const { return nextSibling; }
  CCoordinates* GetPreviousSibling() const { return previousSibling; }
  CShape* GetShape() const { return shape; }
  CTransform* GetTransform() const { return transform; }

 private:
  // A clone of the eye, given the eye's placement in this node's frame when the node
  // has a transform; null when no clone can be allocated.
  CEye* EyeInThisFrame(const CEye* eye, const CTransform& placement) const;

  short reserved;
  char name[kNameSize];
  CVector scale;
  CCoordinates* firstChild;
  CCoordinates* lastChild;
  CCoordinates* parent;
  CCoordinates* nextSibling;
  CCoordinates* previousSibling;
  CShape* shape;
  CTransform* transform;
  CVector reservedPosition;
  CAngle reservedAngle;

  // The reverse rotation of the transform's angle, which many motions keep from frame
  // to frame: its sines and cosines are kept while it stays the same.
  TrigonometryCache transformReverse;
};
