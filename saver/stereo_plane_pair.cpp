/*
 * Builds two named aeroplane nodes, each with its own carousel transform, and links them under the
 * pair. Both go in at the head, so the right plane, added second, comes first in the walks.
 */
#include "saver/stereo_plane_pair.h"

#include <new>

#include "motion/carousel_transform.h"
#include "shapes/shape_plane.h"
#include "win16/kernel/kernel.h"

namespace {

constexpr char kNoNode[] = "CCoordinates::AddHead() Insuficient Memory";

constexpr CVector kLeftPosition(-300.0, 100.0, 0.0);
constexpr CVector kLeftScale(0.8, 0.8, 0.8);
constexpr CAngle kLeftAngle(0.0, 0.0, -45.0);
constexpr CVector kRightPosition(300.0, 100.0, 0.0);
constexpr CAngle kRightAngle(0.0, 180.0, -45.0);

CCoordinates* NewPlane(const char* name) {
  CCoordinates* plane = new (std::nothrow) CCoordinates();
  // Linking a missing node would end the program with this message anyway.
  if (!plane) FatalAppExit(0, kNoNode);
  plane->SetName(name);
  plane->SetShape(new (std::nothrow) CShapePlane());
  // Must precede any SetPosition or SetAngle: those write into the current transform, and this
  // call destroys the one the default constructor made.
  plane->SetTransform(new (std::nothrow) CCarouselTransform());
  return plane;
}

}  // namespace

CStereoPlanePair::CStereoPlanePair() {
  CCoordinates* left = NewPlane("Stereo Left Plane");
  left->SetPosition(kLeftPosition);
  left->SetScale(kLeftScale);
  left->SetAngle(kLeftAngle);
  AddHead(left);
  CCoordinates* right = NewPlane("Stereo Right Plane");
  right->SetPosition(kRightPosition);
  right->SetAngle(kRightAngle);
  AddHead(right);
}

CCoordinates* CStereoPlanePair::Clone() const {
  CStereoPlanePair* copy = new (std::nothrow) CStereoPlanePair();
  if (!copy) return nullptr;
  // The constructor has already linked two planes and CopyTo adds to them, so copying a freshly
  // built pair gives four children.
  return CopyTo(copy);
}
