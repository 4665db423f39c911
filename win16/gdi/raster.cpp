/*
 * Moves logical coordinates by the DC's origin, clips them and passes what is left to the device.
 * The clip is kept in device coordinates and lies within the device from construction on;
 * IntersectClip can only narrow it. Pixels, fills and glyphs are cut here, while lines and dotted
 * frames go on whole, with the clip beside them.
 */
#include "win16/gdi/raster.h"

#include <algorithm>

#include "win16/gdi/device.h"

namespace win16::gdi {
namespace {

int16_t ClampShort(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

// The clip members read device_, so it must stay declared before them in the class.
Raster::Raster(const SurfaceTarget& target)
    : device_(target.device),
      originX_(target.originX),
      originY_(target.originY),
      clipLeft_(std::max<int>(target.clip.left, 0)),
      clipTop_(std::max<int>(target.clip.top, 0)),
      clipRight_(std::min<int>(target.clip.right, device_->DeviceWidth())),
      clipBottom_(std::min<int>(target.clip.bottom, device_->DeviceHeight())) {}

RECT Raster::ClipRect() const {
  return RECT{ClampShort(clipLeft_), ClampShort(clipTop_), ClampShort(clipRight_),
              ClampShort(clipBottom_)};
}

// A rectangle outside the current clip leaves left past right or top past bottom, which counts as
// empty.
void Raster::IntersectClip(int left, int top, int right, int bottom) {
  clipLeft_ = std::max(clipLeft_, left + originX_);
  clipTop_ = std::max(clipTop_, top + originY_);
  clipRight_ = std::min(clipRight_, right + originX_);
  clipBottom_ = std::min(clipBottom_, bottom + originY_);
}

// The clip is turned into columns and rows of the glyph: with left at -3 and the clip starting at
// 0, drawing begins at column 3.
void Raster::DrawGlyph(int x, int y, const uint16_t* rows, int width, uint32_t ink) {
  constexpr int kRows = 16;
  const int left = x + originX_;
  const int top = y + originY_;
  const int firstColumn = std::max(0, clipLeft_ - left);
  const int endColumn = std::min(width, clipRight_ - left);
  const int firstRow = std::max(0, clipTop_ - top);
  const int endRow = std::min(kRows, clipBottom_ - top);
  if (firstColumn >= endColumn || firstRow >= endRow) return;
  device_->Glyph(left, top, rows, firstColumn, endColumn, firstRow, endRow, ink);
}

void Raster::Line(int x0, int y0, int x1, int y1, const PenInfo& pen) {
  if (pen.IsNull() || ClipEmpty()) return;
  // The end points are not cut to the clip, since moving them would change the slope and so the
  // pixels chosen.
  device_->Line(x0 + originX_, y0 + originY_, x1 + originX_, y1 + originY_, pen, ClipRect());
}

void Raster::Polyline(const POINT* points, int count, const PenInfo& pen) {
  if (count < 2 || pen.IsNull() || ClipEmpty()) return;
  device_->Polyline(points, count, originX_, originY_, pen, ClipRect());
}

// MemoryDevice::Point indexes its pixels without a test of its own, so this one must come first.
bool Raster::SetPixel(int x, int y, uint32_t pixel) {
  x += originX_;
  y += originY_;
  if (x < clipLeft_ || x >= clipRight_ || y < clipTop_ || y >= clipBottom_) return false;
  device_->Point(x, y, pixel);
  return true;
}

// Outside the clip, *pixel is left as it was.
bool Raster::GetPixel(int x, int y, uint32_t* pixel) const {
  x += originX_;
  y += originY_;
  if (x < clipLeft_ || x >= clipRight_ || y < clipTop_ || y >= clipBottom_) return false;
  return device_->ReadPixel(x, y, pixel);
}

void Raster::Fill(int left, int top, int right, int bottom, uint32_t pixel) {
  const int l = std::max(left + originX_, clipLeft_);
  const int t = std::max(top + originY_, clipTop_);
  const int r = std::min(right + originX_, clipRight_);
  const int b = std::min(bottom + originY_, clipBottom_);
  if (l >= r || t >= b) return;
  device_->Fill(RECT{ClampShort(l), ClampShort(t), ClampShort(r), ClampShort(b)}, pixel);
}

// The device takes inclusive edges, hence the - 1. The phase is the origin's parity, which ties
// the dots to logical coordinates: with origin (3, 2) the phase is 1, and logical (0, 0) lands on
// (3, 2), whose sum 5 is odd, so it is inverted.
void Raster::InvertDottedFrame(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  device_->InvertDottedFrame(left + originX_, top + originY_, right + originX_ - 1,
                             bottom + originY_ - 1, (originX_ + originY_) & 1, ClipRect());
}

}  // namespace win16::gdi
