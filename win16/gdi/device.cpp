/*
 * Breaks lines and glyphs down to the two primitives a device must supply; Polyline goes through
 * the virtual Line, so a device that overrides Line changes both.
 */
#include "win16/gdi/device.h"

#include "win16/gdi/strokes.h"

namespace win16::gdi {

void Device::Line(int x0, int y0, int x1, int y1, const PenInfo& pen, const RECT& clip) {
  const LineSteps steps = VisibleLineSteps(x0, y0, x1, y1, clip);
  // With mask 1 only even steps (0, 2, 4) are drawn; mask 0 lets every step through, so styles
  // other than PS_DOT come out solid.
  const unsigned patternMask = pen.style == PS_DOT ? 1u : 0u;
  ForEachLinePixel(steps, [&](int64_t i, int x, int y) {
    if ((static_cast<unsigned>(i) & patternMask) == 0) Point(x, y, pen.pixel);
  });
}

void Device::Polyline(const POINT* points, int count, int dx, int dy, const PenInfo& pen,
                      const RECT& clip) {
  // Each joint is drawn once, as the start of the next line; the last point stays undrawn.
  for (int i = 1; i < count; ++i) {
    Line(points[i - 1].x + dx, points[i - 1].y + dy, points[i].x + dx, points[i].y + dy, pen, clip);
  }
}

void Device::Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn,
                   int firstRow, int endRow, uint32_t ink) {
  ForEachGlyphRun(rows, firstColumn, endColumn, firstRow, endRow, [&](int row, int from, int to) {
    // to is exclusive: left 10 with a run 2..5 fills x 12 to 14.
    Fill(RECT{static_cast<int16_t>(left + from), static_cast<int16_t>(top + row),
              static_cast<int16_t>(left + to), static_cast<int16_t>(top + row + 1)},
         ink);
  });
}

}  // namespace win16::gdi
