/*
 * Supplies the shape family's defaults; a class that kept this Clone would be copied as a plain
 * CShape.
 */
#include "shapes/shape.h"

#include <new>

short CShape::TypeFlag() const { return 0; }

CShape* CShape::Clone() const { return CloneAs<CShape>(); }

void CShape::Reserved1(short) {}

void CShape::Reserved2(short) {}

void CShape::Draw(CEye*) const {}
