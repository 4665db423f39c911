/*
 * Turns projected points into a linked list of polylines and pixels, then draws that list in one
 * pass. MoveTo and LineTo gather pixel positions in a shared buffer, FlushPolyLine copies them
 * into a list node, and Flash draws the nodes and frees them. AllocatePointBuffer has to run
 * before the first MoveTo or LineTo, because neither checks the buffer. Since the buffer, its
 * count and the list are static, the eye whose Flash is called draws what other eyes recorded too,
 * on its own hdc.
 */
#include "eye/eye_sdk3.h"

#include <cmath>
#include <cstring>
#include <new>

#include "eye/screen_position.h"
#include "win16/gdi/gdi.h"
#include "win16/kernel/kernel.h"

CPrimitive* CEyeSDK3::primitiveHead = nullptr;
CPrimitive* CEyeSDK3::primitiveTail = nullptr;
POINT* CEyeSDK3::pointBuffer = nullptr;
// Points waiting in pointBuffer; zero means no polyline is open.
int16_t CEyeSDK3::pointCount = 0;

namespace {

constexpr char kOutOfMemory[] = "Too Many Stars";
constexpr char kCorruptPrimitive[] = "CEyeSDK3::Flash()\tSelect no mode";
constexpr double kLeastDepth = 0.00001;
constexpr CVector kStartPosition(0.001, 280.001, -1200.1111);
constexpr CAngle kStartAngle(13.2, 0.2, 0.0);
constexpr COLORREF kPixelColour = RGB(255, 255, 255);

CPrimitive* NewPrimitive(int16_t kind) {
  CPrimitive* primitive = new (std::nothrow) CPrimitive();
  if (!primitive) FatalAppExit(0, kOutOfMemory);
  primitive->kind = kind;
  return primitive;
}

}  // namespace

CEyeSDK3::CEyeSDK3(HDC dc, int16_t drawingWidth, int16_t drawingHeight) {
  placement.position = kStartPosition;
  placement.angle = kStartAngle;
  width = drawingWidth;
  height = drawingHeight;
  hdc = dc;
}

void CEyeSDK3::AllocatePointBuffer() {
  if (pointBuffer) return;
  pointBuffer = new (std::nothrow) POINT[kPointBufferSize];
  if (!pointBuffer) FatalAppExit(0, kOutOfMemory);
}

CEye* CEyeSDK3::Clone() const { return new (std::nothrow) CEyeSDK3(*this); }

CVector CEyeSDK3::Project(const CVector& point) {
  ++projectionCount;
  CVector eyePoint = ToEyeCoordinates(point);
  // Perspective divides by z, so a depth of exactly zero or NaN becomes a tiny positive one. Other
  // depths, negative ones included, pass unchanged.
  if (eyePoint.z == 0.0 || std::isnan(eyePoint.z)) eyePoint.z = kLeastDepth;
  return Perspective(eyePoint);
}

POINT CEyeSDK3::LinePosition(const CVector& projected) const {
  const int16_t centre = width / 2;
  return POINT{Wrap16(centre + TruncateTo16(projected.x)),
               Wrap16(centre - TruncateTo16(projected.y))};
}

// Projected y grows upwards but pixel rows grow downwards, hence the subtraction: with height 480,
// a y of 100.7 is cut to 100 and lands on row 140.
POINT CEyeSDK3::PixelPosition(const CVector& projected) const {
  return POINT{Wrap16(width / 2 + TruncateTo16(projected.x)),
               Wrap16(height / 2 - TruncateTo16(projected.y))};
}

void CEyeSDK3::MoveTo(const CVector& projected) {
  // The previous polyline must be saved before slot 0 is overwritten.
  FlushPolyLine();
  pointBuffer[0] = LinePosition(projected);
  pointCount = 1;
}

void CEyeSDK3::LineTo(const CVector& projected) {
  if (pointCount == kPointBufferSize) {
    // A full polyline is closed and continued from its last point, so the line
    // stays unbroken and nothing is written past the buffer.
    const POINT last = pointBuffer[pointCount - 1];
    FlushPolyLine();
    // With 50 points stored, the 51st flushes them and becomes the second point of a new polyline
    // that starts at the 50th.
    pointBuffer[0] = last;
    pointCount = 1;
  }
  pointBuffer[pointCount] = LinePosition(projected);
  pointCount = static_cast<int16_t>(pointCount + 1);
}

void CEyeSDK3::PutPoint(const CVector& projected) {
  CPrimitive* pixel = NewPrimitive(CPrimitive::kPixel);
  const POINT at = PixelPosition(projected);
  pixel->x = at.x;
  pixel->y = at.y;
  pixel->colour = kPixelColour;
  Append(pixel);
}

void CEyeSDK3::FlushPolyLine() {
  if (pointCount > 0) {
    // The node needs its own copy of the points because the next stroke reuses the shared buffer.
    // With no points waiting, no node is added.
    CPrimitive* polyline = NewPrimitive(CPrimitive::kPolyline);
    polyline->points =
        static_cast<POINT*>(recycled_memory::Take(sizeof(POINT) * static_cast<size_t>(pointCount)));
    if (!polyline->points) FatalAppExit(0, kOutOfMemory);
    std::memcpy(polyline->points, pointBuffer, sizeof(POINT) * pointCount);
    // Shares storage with y, as points does with x, so a polyline node must not have x or y set.
    polyline->count = pointCount;
    Append(polyline);
  }
  pointCount = 0;
}

// A null head alone marks the list as empty; the tail is read only when the head is set.
void CEyeSDK3::Append(CPrimitive* primitive) {
  primitive->next = nullptr;
  if (!primitiveHead) {
    primitiveHead = primitive;
  } else {
    primitiveTail->next = primitive;
  }
  primitiveTail = primitive;
}

void CEyeSDK3::Flash() {
  FlushPolyLine();
  CPrimitive* primitive = primitiveHead;
  while (primitive) {
    switch (primitive->kind) {
      case CPrimitive::kMoveTo:
        ::MoveTo(hdc, primitive->x, primitive->y);
        break;
      case CPrimitive::kLineTo:
        ::LineTo(hdc, primitive->x, primitive->y);
        break;
      case CPrimitive::kPixel:
        ::SetPixel(hdc, primitive->x, primitive->y, primitive->colour);
        break;
      case CPrimitive::kPolyline:
        ::Polyline(hdc, primitive->points, primitive->count);
        // The size must match the one FlushPolyLine took, so it is rebuilt from count while the
        // node still exists.
        recycled_memory::Give(primitive->points, sizeof(POINT) * static_cast<size_t>(primitive->count));
        break;
      default:
        FatalAppExit(0, kCorruptPrimitive);
    }
    // Read before the delete, which ends the node's life.
    CPrimitive* following = primitive->next;
    delete primitive;
    primitive = following;
  }
  primitiveHead = nullptr;
  primitiveTail = nullptr;
}
