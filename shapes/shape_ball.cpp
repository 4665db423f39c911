/*
 * Draws three octagons from one table of nine scaled cosines, which SetRadius fills and both
 * constructors set up. The second coordinate comes from the same table, read a quarter turn
 * further on.
 */
#include "shapes/shape_ball.h"

#include "eye/eye.h"

namespace {

constexpr double kDefaultRadius = 50.0;
// The cosines of 0, 45, ... 360 degrees as the program has always stored them.
constexpr double kRingFactor[CShapeBall::kRingSize] = {
    1.0, 0.7071, 0.0, -0.7071, -1.0, -0.7071, 0.0, 0.7071, 1.0};
constexpr int kOctagonCorners = 8;
constexpr int kQuarterTurn = 2;  // ring entries from a cosine to its sine

// The cosine 90 degrees on is the sine with its sign turned, which only reverses the drawing
// direction. k = 1 gives entry 3, factor -0.7071; k = 8 wraps to entry 2 and stays inside the
// table.
int SineIndex(int k) { return (k + kQuarterTurn) % kOctagonCorners; }

}  // namespace

CShapeBall::CShapeBall() { SetRadius(kDefaultRadius); }

CShapeBall::CShapeBall(double radius) { SetRadius(radius); }

void CShapeBall::SetRadius(double radius) {
  for (int k = 0; k < kRingSize; ++k) ring[k] = radius * kRingFactor[k];
}

CShape* CShapeBall::Clone() const { return CloneAs<CShapeBall>(); }

void CShapeBall::Draw(CEye* eye) const {
  const double* c = ring;
  eye->MoveTo3D(CVector(c[0], c[2], 0.0));
  // The step k = 8 reads entries 8 and 2, equal to the starting point, and so closes the octagon.
  // With radius 50 the first line runs from (50, 0, 0) to (35.355, -35.355, 0).
  for (int k = 1; k <= kOctagonCorners; ++k) eye->LineTo3D(CVector(c[k], c[SineIndex(k)], 0.0));
  eye->MoveTo3D(CVector(0.0, c[0], c[2]));
  for (int k = 1; k <= kOctagonCorners; ++k) eye->LineTo3D(CVector(0.0, c[k], c[SineIndex(k)]));
  eye->MoveTo3D(CVector(c[2], 0.0, c[0]));
  for (int k = 1; k <= kOctagonCorners; ++k) eye->LineTo3D(CVector(c[SineIndex(k)], 0.0, c[k]));
}
