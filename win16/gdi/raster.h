// Drawing through a DC: lines, pixels, glyphs and filled rectangles, clipped to the DC's
// clip rectangle and the device, then handed to the device (memory or a desktop
// window) in device coordinates. Coordinates here are logical (before the origin).
#pragma once

#include <cstdint>

#include "win16/gdi/device_context.h"

namespace win16::gdi {

class Raster {
 public:
  explicit Raster(const SurfaceTarget& target);

  // Narrows the clip further to a logical rectangle (right and bottom exclusive).
  void IntersectClip(int left, int top, int right, int bottom);

  // From (x0, y0) to (x1, y1), the end point not drawn (see strokes.h).
  void Line(int x0, int y0, int x1, int y1, const PenInfo& pen);
  // From each of count points to the next, as Line draws them.
  void Polyline(const POINT* points, int count, const PenInfo& pen);
  // False when the point lies outside the clip.
  bool SetPixel(int x, int y, uint32_t pixel);
  bool GetPixel(int x, int y, uint32_t* pixel) const;
  // Fills left..right-1, top..bottom-1; an empty or inverted rectangle fills nothing.
  void Fill(int left, int top, int right, int bottom, uint32_t pixel);
  // Inverts every other pixel (a checkerboard) of the one-pixel frame of the rectangle,
  // so that drawing it twice restores the pixels.
  void InvertDottedFrame(int left, int top, int right, int bottom);
  // Sets the pixels of a 16-row glyph whose bits are set (bit 15 is the leftmost of
  // each row), at most width columns, with (x, y) its top left corner.
  void DrawGlyph(int x, int y, const uint16_t* rows, int width, uint32_t ink);

 private:
  RECT ClipRect() const;
  bool ClipEmpty() const { return clipLeft_ >= clipRight_ || clipTop_ >= clipBottom_; }

  Device* device_;
  int originX_;
  int originY_;
  // Effective clip in device coordinates, right and bottom exclusive.
  int clipLeft_;
  int clipTop_;
  int clipRight_;
  int clipBottom_;
};

}  // namespace win16::gdi
