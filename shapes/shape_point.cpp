/*
 * Passes the stored point to the eye; a clone gets a default-constructed point, not this one's.
 */
#include "shapes/shape_point.h"

#include "eye/eye.h"

CShape* CShapePoint::Clone() const { return CloneAs<CShapePoint>(); }

void CShapePoint::Draw(CEye* eye) const { eye->PutPoint3D(point); }
