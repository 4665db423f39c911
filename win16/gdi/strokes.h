// The decompositions every device shares: the visible stretch of a line, the runs of
// set bits of a glyph's rows and the dots of a dotted frame. Devices that draw pixel by
// pixel walk them; a device with primitives of its own (a desktop server's lines) may
// use only some.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "win16/types.h"

namespace win16::gdi {

// The pixels of a line from (x0, y0) to (x1, y1), the end point not drawn, that lie
// inside clip (right and bottom exclusive). Pixel i of n (the major extent) lies at
// major0 + i and minor0 + round(i * minor / n), halves rounded towards the start:
// minor offset floor((2 i dMinor + n - 1) / 2n). Only the visible steps first..last
// are walked, so far-off end points cost nothing extra.
struct LineSteps {
  bool steep = false;  // y is the major axis
  int64_t first = 0;   // the visible steps, first <= last when any is visible
  int64_t last = -1;
  int x = 0, y = 0;    // the pixel of step first
  int majorSign = 1, minorSign = 1;
  int64_t twoN = 0, twoM = 0;
  int64_t error = 0;   // of step first, in [0, twoN)
  int endX = 0, endY = 0;  // the pixel of step last

  bool Empty() const { return first > last; }
};

LineSteps VisibleLineSteps(int x0, int y0, int x1, int y1, const RECT& clip);

// The one Bresenham walk of every device: for each visible step i, at(i) draws it, then
// major() moves along the major axis and, when the error reaches a whole pixel, minor()
// across it. Each device keeps its own position: coordinates, or an offset into pixels.
template <typename At, typename Major, typename Minor>
void WalkLineSteps(const LineSteps& steps, At at, Major major, Minor minor) {
  int64_t error = steps.error;
  for (int64_t i = steps.first; i <= steps.last; ++i) {
    at(i);
    major();
    error += steps.twoM;
    if (error >= steps.twoN) {
      error -= steps.twoN;
      minor();
    }
  }
}

// The walk with the pixel's coordinates: visit(i, x, y) for each visible step i.
template <typename Visit>
void ForEachLinePixel(const LineSteps& steps, Visit visit) {
  int x = steps.x;
  int y = steps.y;
  int& major = steps.steep ? y : x;
  int& minor = steps.steep ? x : y;
  WalkLineSteps(
      steps, [&](int64_t i) { visit(i, x, y); }, [&] { major += steps.majorSign; },
      [&] { minor += steps.minorSign; });
}

// Calls run(row, firstColumn, endColumn) for each run of set bits (bit 15 leftmost)
// of rows firstRow..endRow-1, within columns firstColumn..endColumn-1.
template <typename Run>
void ForEachGlyphRun(const uint16_t* rows, int firstColumn, int endColumn, int firstRow,
                     int endRow, Run run) {
  for (int row = firstRow; row < endRow; ++row) {
    int column = firstColumn;
    while (column < endColumn) {
      if (!(rows[row] & (0x8000u >> column))) {
        ++column;
        continue;
      }
      int start = column;
      while (column < endColumn && (rows[row] & (0x8000u >> column))) ++column;
      run(row, start, column);
    }
  }
}

// Calls dot(x, y) for each pixel of the one-pixel frame left..right, top..bottom
// (inclusive) whose x + y has the parity of phase and which lies inside clip; only the
// visible stretch of each side is walked, and corners come once.
template <typename Dot>
void ForEachDottedFramePixel(int left, int top, int right, int bottom, int phase,
                             const RECT& clip, Dot dot) {
  auto visit = [&](int x, int y) {
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    if (((x + y) & 1) != (phase & 1)) return;
    dot(x, y);
  };
  for (int x = std::max<int>(left, clip.left); x <= std::min<int>(right, clip.right - 1); ++x) {
    visit(x, top);
    if (bottom != top) visit(x, bottom);
  }
  for (int y = std::max<int>(top + 1, clip.top); y <= std::min<int>(bottom - 1, clip.bottom - 1);
       ++y) {
    visit(left, y);
    if (right != left) visit(right, y);
  }
}

}  // namespace win16::gdi
