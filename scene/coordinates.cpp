/*
 * Keeps the scene tree: a doubly linked child list per node, with recursive walks that advance
 * motions and draw shapes. Position and angle live in the transform, not in the node, so they are
 * lost or replaced with it. Rendering carries the eye down the tree, re-expressing it in each
 * frame on the way, so a shape always draws in its own node's coordinates. Unlinking hands a node
 * to the caller, and linking hands it to the new parent.
 */
#include "scene/coordinates.h"

#include <cstring>
#include <new>

#include "eye/eye.h"
#include "motion/fixed_transform.h"
#include "motion/transform.h"
#include "scene/disposal.h"
#include "shapes/shape.h"
#include "win16/kernel/kernel.h"

namespace {

constexpr char kDefaultName[] = "CCoordinates";
constexpr char kAddHeadFailure[] = "CCoordinates::AddHead() Insuficient Memory";
constexpr char kAddTailFailure[] = "Insuficient Memory";

}  // namespace

CCoordinates::CCoordinates(const char* nodeName, CShape* nodeShape, CTransform* nodeTransform,
                           const CVector& nodePosition, const CAngle& nodeAngle)
    : reserved(0),
      name{},
      scale(1.0, 1.0, 1.0),
      firstChild(nullptr),
      lastChild(nullptr),
      parent(nullptr),
      nextSibling(nullptr),
      previousSibling(nullptr),
      shape(nullptr),
      transform(nullptr) {
  // The transform has to be set before position and angle, which are stored in it; with a null
  // transform both values are dropped.
  SetName(nodeName);
  SetShape(nodeShape);
  SetTransform(nodeTransform);
  SetPosition(nodePosition);
  SetAngle(nodeAngle);
}

CCoordinates::CCoordinates()
    : CCoordinates(kDefaultName, nullptr, nullptr, CVector(), CAngle()) {
  // The motionless transform; without memory for it the node simply has none.
  transform = new (std::nothrow) CFixedTransform(this);
}

short CCoordinates::TypeFlag() const { return 1; }

// Does not unlink this node from its own parent, so a linked node must be detached before it is
// deleted.
CCoordinates::~CCoordinates() {
  CCoordinates* child = firstChild;
  while (child) {
    // Read before the child is unlinked and freed, as both destroy the link.
    CCoordinates* following = child->nextSibling;
    child->Detach();
    delete child;
    child = following;
  }
  if (transform) {
    delete transform;
    transform = nullptr;
  }
  if (shape) {
    delete shape;
    shape = nullptr;
  }
}

CCoordinates* CCoordinates::Clone() const {
  CCoordinates* copy = new (std::nothrow) CCoordinates();
  if (!copy) return nullptr;
  return CopyTo(copy);
}

// The child must not be linked anywhere: its old list is not repaired, and in an empty list its
// sibling links are left as they are. Adding A and then B gives the order B, A.
void CCoordinates::AddHead(CCoordinates* child) {
  if (!child) FatalAppExit(0, kAddHeadFailure);
  CCoordinates* oldFirst = firstChild;
  firstChild = child;
  child->parent = this;
  if (oldFirst) {
    oldFirst->previousSibling = child;
    child->nextSibling = oldFirst;
  } else {
    lastChild = child;
  }
}

void CCoordinates::AddTail(CCoordinates* child) {
  if (!child) FatalAppExit(0, kAddTailFailure);
  CCoordinates* oldLast = lastChild;
  lastChild = child;
  child->parent = this;
  if (oldLast) {
    oldLast->nextSibling = child;
    child->previousSibling = oldLast;
  } else {
    firstChild = child;
  }
}

CCoordinates* CCoordinates::RemoveHead() {
  CCoordinates* taken = firstChild;
  if (!taken) return nullptr;
  firstChild = taken->nextSibling;
  taken->parent = nullptr;
  if (firstChild) {
    firstChild->previousSibling = nullptr;
  } else {
    lastChild = nullptr;  // it was the only child
  }
  // The previous link of a first child is already null, so only this one needs clearing before the
  // node can be linked again.
  taken->nextSibling = nullptr;
  return taken;
}

CCoordinates* CCoordinates::RemoveTail() {
  CCoordinates* taken = lastChild;
  if (!taken) return nullptr;
  lastChild = taken->previousSibling;
  taken->parent = nullptr;
  if (lastChild) {
    lastChild->nextSibling = nullptr;
  } else {
    firstChild = nullptr;  // it was the only child
  }
  taken->previousSibling = nullptr;
  return taken;
}

// Unlinks the node from its parent and returns it, now owned by the caller; a node without a
// parent is returned unchanged.
CCoordinates* CCoordinates::Detach() {
  CCoordinates* owner = parent;
  if (!owner) return this;
  // Equal ends mean an only child, whose sibling links are already null.
  if (owner->firstChild == owner->lastChild) {
    owner->firstChild = nullptr;
    owner->lastChild = nullptr;
    parent = nullptr;
  } else if (owner->firstChild == this) {
    owner->RemoveHead();
  } else if (owner->lastChild == this) {
    owner->RemoveTail();
  } else {
    parent = nullptr;
    // Neither first nor last, so both neighbours exist and need no null check.
    nextSibling->previousSibling = previousSibling;
    previousSibling->nextSibling = nextSibling;
    nextSibling = nullptr;
    previousSibling = nullptr;
  }
  return this;
}

// Defers destruction, so the node stays valid after the call, until the purge. Detach must come
// first because AddHead overwrites the parent without mending the old list.
void CCoordinates::Dispose() {
  Detach();
  if (!disposal) disposal = new (std::nothrow) CCoordinates();
  if (!disposal) FatalAppExit(0, kAddHeadFailure);
  // The cast relies on the disposal object being a CCoordinates, as the one created above is.
  static_cast<CCoordinates*>(disposal)->AddHead(this);
}

// strncpy adds no terminator when the text fills the space, hence the explicit one. "Stereo Right
// Plane" has 18 characters and fits; a 25-character name keeps its first 19.
void CCoordinates::SetName(const char* text) {
  std::strncpy(name, text, kNameSize - 1);
  name[kNameSize - 1] = '\0';
}

CVector* CCoordinates::SetScale(const CVector& newScale) {
  scale = newScale;
  return &scale;
}

// The caller takes over the returned shape, which may be null.
CShape* CCoordinates::ExchangeShape(CShape* newShape) {
  CShape* previous = shape;
  shape = newShape;
  return previous;
}

void CCoordinates::SetTransform(CTransform* newTransform) {
  // Handing a node the transform it already holds must not destroy it.
  if (newTransform && newTransform == transform) return;
  if (transform) delete transform;
  transform = newTransform;
  if (transform) transform->owner = this;
}

// Unlike SetTransform, destroys nothing and leaves the owner field of both transforms untouched;
// the caller takes over the returned one.
CTransform* CCoordinates::ExchangeTransform(CTransform* newTransform) {
  CTransform* previous = transform;
  transform = newTransform;
  return previous;
}

// The returned pointer reaches into the transform and dies with it, for instance at the next
// SetTransform.
CVector* CCoordinates::SetPosition(const CVector& newPosition) {
  if (!transform) return nullptr;
  transform->position = newPosition;
  return &transform->position;
}

CAngle* CCoordinates::SetAngle(const CAngle& newAngle) {
  if (!transform) return nullptr;
  transform->angle = newAngle;
  return &transform->angle;
}

void CCoordinates::SetTime(double newTime) {
  // The next sibling is read after the child's call returns, so a step that relinks its own node
  // changes where this walk goes on.
  for (CCoordinates* child = GetFirstChild(); child; child = GetNextChild(child)) {
    child->SetTime(newTime);
  }
  if (transform) transform->SetTime(newTime);
}

void CCoordinates::AddTime(double step) {
  for (CCoordinates* child = GetFirstChild(); child; child = GetNextChild(child)) {
    child->AddTime(step);
  }
  if (transform) transform->AddTime(step);
}

// The caller must delete the result. Without a transform the placement argument is ignored and the
// clone keeps the one Clone gave it.
CEye* CCoordinates::EyeInThisFrame(const CEye* eye, const CTransform& placement) const {
  CEye* clone = eye->Clone();
  if (clone && transform) clone->placement = placement;
  return clone;
}

// Children are drawn before this node's own shape. Each gets a separate clone already placed in
// this frame and places it again in its own, so nested transforms combine through the recursion
// alone.
void CCoordinates::Render(const CEye* eye) const {
  // The eye's placement in this frame is the same for every clone made here: it is
  // computed once instead of once per clone, with the same bits.
  const CTransform placement =
      transform ? eye->placement.RelativeTo(*transform, transformReverse.Of(-transform->angle))
                : CTransform();
  // Without memory for a clone, that child (or this node's shape) sits the frame out.
  for (const CCoordinates* child = GetFirstChild(); child; child = GetNextChild(child)) {
    CEye* childEye = EyeInThisFrame(eye, placement);
    if (!childEye) continue;
    child->Render(childEye);
    delete childEye;
  }
  CEye* shapeEye = EyeInThisFrame(eye, placement);
  if (!shapeEye) return;
  if (shape) shape->Draw(shapeEye);
  delete shapeEye;
}

// Children are cloned first to last but added at the head, so A, B, C arrive as C, B, A, ahead of
// those the destination already has. A child that cannot be cloned ends the program in AddHead.
// Name and scale stay the destination's own.
CCoordinates* CCoordinates::CopyTo(CCoordinates* destination) const {
  for (const CCoordinates* child = GetFirstChild(); child; child = GetNextChild(child)) {
    destination->AddHead(child->Clone());
  }
  // SetShape does not destroy a previous shape, so the destination should arrive without one.
  if (shape) destination->SetShape(shape->Clone());
  if (transform) destination->SetTransform(transform->Clone());
  destination->reservedPosition = reservedPosition;
  destination->reservedAngle = reservedAngle;
  return destination;
}
