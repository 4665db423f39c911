#include "shapes/shape_grid.h"

#include "eye/eye.h"

namespace {

constexpr double kFirstLine = 500.1;  // also the half extent of every line
constexpr double kLastLine = -500.1;
constexpr double kSpacing = 100.0;
constexpr double kHeight = 0.1;

}  // namespace

CShape* CShapeGrid::Clone() const { return CloneAs<CShapeGrid>(); }

void CShapeGrid::Draw(CEye* eye) const {
  // Repeated subtraction, not multiplication: the lines sit where they always did.
  for (double c = kFirstLine; c >= kLastLine; c = c - kSpacing) {
    eye->MoveTo3D(CVector(c, kHeight, kLastLine));
    eye->LineTo3D(CVector(c, kHeight, kFirstLine));
    eye->MoveTo3D(CVector(kLastLine, kHeight, c));
    eye->LineTo3D(CVector(kFirstLine, kHeight, c));
  }
}
