/*
 * Projects scene points through a camera and hands the results to virtual recording hooks, which
 * do nothing here. The 3D entry points project for themselves, so a derived eye overrides Project
 * and the hooks, not these. pen follows MoveTo3D and LineTo3D; single points and polylines leave
 * it alone.
 */
#include "eye/eye.h"

#include <cmath>
#include <cstring>
#include <new>

#include "win16/kernel/kernel.h"

uint32_t projectionCount = 0;

namespace {

constexpr char kOutOfMemory[] = "Too Many Stars";

// Read at run time, so every build computes the tangent with the run-time library
// instead of folding it at compile time to a possibly different last bit.
double RunTimeTangent(double angle) {
  volatile double argument = angle;
  return std::tan(argument);
}

}  // namespace

// Members initialise in declaration order: fov must stay declared before tanFov, or the tangent
// would read an unset value.
CEye::CEye() : fov(kFieldOfView), tanFov(RunTimeTangent(fov)), width(0), height(0) {}

short CEye::TypeFlag() const { return 0; }

CEye* CEye::Clone() const { return new (std::nothrow) CEye(*this); }

CVector CEye::Project(const CVector& point) { return Perspective(ToEyeCoordinates(point)); }

void CEye::MoveTo(const CVector&) {}

void CEye::LineTo(const CVector&) {}

void CEye::PutPoint(const CVector&) {}

void CEye::PolyLine(const CVector*, short) {}

void CEye::MoveTo3D(const CVector& point) {
  const CVector projected = Project(point);
  pen = projected;
  MoveTo(projected);
}

void CEye::LineTo3D(const CVector& point) {
  const CVector projected = Project(point);
  LineTo(projected);
  pen = projected;
}

void CEye::PutPoint3D(const CVector& point) { PutPoint(Project(point)); }

void CEye::PolyLine3D(const CVector* points, short count) {
  if (count < 0) count = 0;
  CVector* projected = new (std::nothrow) CVector[count];
  if (!projected) FatalAppExit(0, kOutOfMemory);
  for (short i = 0; i < count; ++i) projected[i] = Project(points[i]);
  PolyLine(projected, count);
  // The array lives only for the PolyLine call, so an override has to copy what it keeps.
  delete[] projected;
}
