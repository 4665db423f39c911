/*
 * Copies a constant half outline into each plane and draws it in two passes, one per set of
 * factors. Scaling goes into a working array, so drawing leaves the stored outline unchanged.
 */
#include "shapes/shape_plane.h"

#include "eye/eye.h"

namespace {

constexpr CVector kHalfOutline[CShapePlane::kOutlineSize] = {
    {15.0, 0.0, -35.0},  {5.0, 20.0, -45.0},   {2.0, 0.0, 100.0}, {15.0, 0.0, -35.0},
    {17.5, -5.0, -30.0}, {17.5, -5.0, 30.0},   {20.0, -2.5, 40.0}, {20.0, -2.5, 47.5},
    {20.0, 0.0, -40.0},  {50.0, -20.0, 0.0},   {20.0, 15.0, 50.0}, {5.0, 30.0, 10.0},
    {20.0, 0.0, -40.0},
};
// The outline as stored (scaling by ones is exact), then mirrored across x = 0.
constexpr CVector kPassFactors[] = {{1.0, 1.0, 1.0}, {-1.0, 1.0, 1.0}};

}  // namespace

CShapePlane::CShapePlane() {
  for (int i = 0; i < kOutlineSize; ++i) outline[i] = kHalfOutline[i];
}

// The clone's outline comes from the constant table, so changes made to this object's outline are
// not carried over.
CShape* CShapePlane::Clone() const { return CloneAs<CShapePlane>(); }

void CShapePlane::Draw(CEye* eye) const {
  CVector working[kOutlineSize];
  for (const CVector& factors : kPassFactors) {
    for (int j = 0; j < kOutlineSize; ++j) working[j] = outline[j].Scale(factors);
    eye->MoveTo3D(working[0]);
    for (int j = 1; j < kOutlineSize; ++j) eye->LineTo3D(working[j]);
    // Closes the half, from (20, 0, -40) back to (15, 0, -35). In the mirrored pass the wing tip
    // (50, -20, 0) becomes (-50, -20, 0).
    eye->LineTo3D(working[0]);
  }
}
