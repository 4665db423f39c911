#include "shapes/shape_star.h"

#include "eye/eye.h"

namespace {

constexpr double kCloneSize = 1.0;

// Drawing order; the bottom inner corner appears twice.
constexpr CVector kOutline[CShapeStar::kVertexCount] = {
    {0.0, 1.0, 0.0},     {0.22, 0.31, 0.0},   {0.95, 0.31, 0.0},   {0.36, -0.12, 0.0},
    {0.59, -0.81, 0.0},  {0.0, -0.38, 0.0},   {0.0, -0.38, 0.0},   {-0.59, -0.81, 0.0},
    {-0.36, -0.12, 0.0}, {-0.95, 0.31, 0.0},  {-0.22, 0.31, 0.0},  {0.0, 1.0, 0.0},
};

}  // namespace

CShapeStar::CShapeStar() : size(kCloneSize) {}

CShapeStar::CShapeStar(double starSize) : size(starSize) {
  for (int i = 0; i < kVertexCount; ++i) vertex[i] = kOutline[i];
}

CShape* CShapeStar::Clone() const { return CloneAs<CShapeStar>(); }

void CShapeStar::Draw(CEye* eye) const {
  // The first line step goes to the point just moved to.
  eye->MoveTo3D(vertex[0] * size);
  for (int i = 0; i < kVertexCount; ++i) eye->LineTo3D(vertex[i] * size);
}
