// What GDI draws on: memory (MemoryDevice, a Surface's pixels) or a window of a desktop
// server, which keeps its pixels itself. Raster clips every call to the DC first, so a
// device sees only device coordinates inside its size. The decompositions a device
// needs (a line's visible pixels, a glyph's runs, a dotted frame's dots) are shared in
// strokes.h; the defaults here draw through Fill and Point with them.
#pragma once

#include <cstdint>

#include "win16/gdi/device_context.h"
#include "win16/gdi/trace.h"
#include "win16/types.h"

namespace win16::gdi {

class Device {
 public:
  virtual ~Device() = default;

  virtual int16_t DeviceWidth() const = 0;
  virtual int16_t DeviceHeight() const = 0;

  // From (x0, y0) to (x1, y1), the end point not drawn, cut to clip (right and bottom
  // exclusive). The pen is never null. By default, point by point.
  virtual void Line(int x0, int y0, int x1, int y1, const PenInfo& pen, const RECT& clip);
  // The lines from each of count points (count > 1) to the next, each point moved by
  // (dx, dy), as Line draws them one by one (which the default does).
  virtual void Polyline(const POINT* points, int count, int dx, int dy, const PenInfo& pen,
                        const RECT& clip);
  // area is already clipped and not empty.
  virtual void Fill(const RECT& area, uint32_t pixel) = 0;
  // Inside the clip.
  virtual void Point(int x, int y, uint32_t pixel) = 0;
  // The set bits of a 16-row glyph (bit 15 leftmost) at (left, top): only rows
  // firstRow..endRow-1 and columns firstColumn..endColumn-1, which lie inside the clip.
  // By default, one Fill for each run of set bits of a row.
  virtual void Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn,
                     int firstRow, int endRow, uint32_t ink);
  // Inverts the pixels of the one-pixel frame left..right, top..bottom (inclusive)
  // whose x + y has the parity of phase, cut to clip.
  virtual void InvertDottedFrame(int left, int top, int right, int bottom, int phase,
                                 const RECT& clip) = 0;
  // The pixel at (x, y), inside the device; false where the pixels stay on a server.
  virtual bool ReadPixel(int /*x*/, int /*y*/, uint32_t* /*pixel*/) const { return false; }
};

}  // namespace win16::gdi

namespace win16 {

// A DC on a device (a desktop window), as CreateSurfaceDC is on memory.
HDC CreateDeviceDC(gdi::Device* device, POINT origin, RECT clip, GdiTrace* trace);

}  // namespace win16
