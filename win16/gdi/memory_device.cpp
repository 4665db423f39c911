#include "win16/gdi/memory_device.h"

#include <algorithm>

#include "win16/gdi/strokes.h"

namespace win16::gdi {
namespace {

int16_t ClampShort(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

RECT Box(int left, int top, int right, int bottom) {
  return RECT{ClampShort(left), ClampShort(top), ClampShort(right), ClampShort(bottom)};
}

// The first pixel in [begin, end) that is not pixel. Blocks of 16 are looked at whole,
// which the compiler turns into vector instructions: a full-window clear reads every
// pixel of the window, and this keeps that at the speed of memory.
uint32_t* FirstDifferent(uint32_t* begin, uint32_t* end, uint32_t pixel) {
  constexpr ptrdiff_t kBlock = 16;
  while (end - begin >= kBlock) {
    uint32_t differences = 0;
    for (ptrdiff_t i = 0; i < kBlock; ++i) differences |= begin[i] ^ pixel;
    if (differences != 0) break;
    begin += kBlock;
  }
  while (begin < end && *begin == pixel) ++begin;
  return begin;
}

// The end of [begin, end) without the run of pixel it ends with, looked at in the same
// blocks from the end: what a cleared row ends with is often most of it.
uint32_t* EndOfDifferent(uint32_t* begin, uint32_t* end, uint32_t pixel) {
  constexpr ptrdiff_t kBlock = 16;
  while (end - begin >= kBlock) {
    uint32_t differences = 0;
    for (ptrdiff_t i = 1; i <= kBlock; ++i) differences |= end[-i] ^ pixel;
    if (differences != 0) break;
    end -= kBlock;
  }
  while (end > begin && end[-1] == pixel) --end;
  return end;
}

}  // namespace

void MemoryDevice::Changed(const RECT& box) {
  surface_->MarkDirty(box);
  if (rows_) rows_->Mark(box);
}

// Bresenham over the visible steps only, straight into the pixels.
void MemoryDevice::Line(int x0, int y0, int x1, int y1, const PenInfo& pen, const RECT& clip) {
  const LineSteps steps = VisibleLineSteps(x0, y0, x1, y1, clip);
  if (steps.Empty()) return;
  // Dotted pens draw every other pixel along the line.
  const unsigned patternMask = pen.style == PS_DOT ? 1u : 0u;
  Surface& surface = *surface_;
  const int stride = surface.width;
  const int majorStep = steps.steep ? steps.majorSign * stride : steps.majorSign;
  const int minorStep = steps.steep ? steps.minorSign : steps.minorSign * stride;
  uint32_t* const pixels = surface.pixels.data();
  ptrdiff_t at = static_cast<ptrdiff_t>(steps.y) * stride + steps.x;
  WalkLineSteps(
      steps,
      [&](int64_t i) {
        if ((static_cast<unsigned>(i) & patternMask) == 0) pixels[at] = pen.pixel;
      },
      [&] { at += majorStep; }, [&] { at += minorStep; });
  const RECT box = Box(std::min(steps.x, steps.endX), std::min(steps.y, steps.endY),
                      std::max(steps.x, steps.endX) + 1, std::max(steps.y, steps.endY) + 1);
  // A long slanting line crosses few of the tiles of its box: the next clear looks at
  // those alone.
  const bool alongTheLine = surface.TracksTouchedPixels();
  if (alongTheLine) {
    surface.MarkDirtyOfPixels(box);
  } else {
    surface.MarkDirty(box);
    if (rows_ == nullptr) return;
  }
  // The pixels the line went through (every step, dotted or not), row by row.
  ForEachLinePixel(steps, [&](int64_t, int x, int y) {
    if (rows_ != nullptr) rows_->MarkPixel(x, y);
    if (alongTheLine) surface.MarkTouchedPixel(x, y);
  });
}

// Each segment straight to Line: the device is final, so nothing goes through the table.
void MemoryDevice::Polyline(const POINT* points, int count, int dx, int dy, const PenInfo& pen,
                            const RECT& clip) {
  for (int i = 1; i < count; ++i) {
    MemoryDevice::Line(points[i - 1].x + dx, points[i - 1].y + dy, points[i].x + dx,
                       points[i].y + dy, pen, clip);
  }
}

void MemoryDevice::Fill(const RECT& area, uint32_t pixel) {
  surface_->PartsToFill(area, pixel, &fillParts_);
  for (const RECT& part : fillParts_) FillChanged(part, pixel);
  surface_->NoteUniformFill(area, pixel);
}

// Only the stretch of each row that changes is written and marked dirty: a frame that
// clears its whole window costs the screen only what the last frame drew there.
void MemoryDevice::FillChanged(const RECT& part, uint32_t pixel) {
  Surface& surface = *surface_;
  for (int y = part.top; y < part.bottom; ++y) {
    uint32_t* row = surface.pixels.data() + static_cast<ptrdiff_t>(y) * surface.width;
    uint32_t* end = row + part.right;
    uint32_t* first = FirstDifferent(row + part.left, end, pixel);
    if (first == end) continue;
    end = EndOfDifferent(first, end, pixel);
    std::fill(first, end, pixel);
    Changed(Box(static_cast<int>(first - row), y, static_cast<int>(end - row), y + 1));
  }
}

void MemoryDevice::Point(int x, int y, uint32_t pixel) {
  surface_->At(x, y) = pixel;
  Changed(Box(x, y, x + 1, y + 1));
}

bool MemoryDevice::ReadPixel(int x, int y, uint32_t* pixel) const {
  *pixel = surface_->At(x, y);
  return true;
}

void MemoryDevice::Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn,
                         int firstRow, int endRow, uint32_t ink) {
  Surface& surface = *surface_;
  ForEachGlyphRun(rows, firstColumn, endColumn, firstRow, endRow, [&](int row, int from, int to) {
    uint32_t* line = surface.pixels.data() + static_cast<ptrdiff_t>(top + row) * surface.width;
    std::fill(line + left + from, line + left + to, ink);
  });
  Changed(Box(left + firstColumn, top + firstRow, left + endColumn, top + endRow));
}

void MemoryDevice::InvertDottedFrame(int left, int top, int right, int bottom, int phase,
                                     const RECT& clip) {
  ForEachDottedFramePixel(left, top, right, bottom, phase, clip,
                          [this](int x, int y) { surface_->At(x, y) ^= 0x00FFFFFFu; });
  Changed(Box(left, top, right + 1, bottom + 1));
}

}  // namespace win16::gdi
