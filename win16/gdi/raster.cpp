#include "win16/gdi/raster.h"

#include <algorithm>
#include <cstdlib>

#include "win16/gdi/device.h"

namespace win16::gdi {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }  // b > 0

int16_t ClampShort(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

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

// Step range [lo, hi] along one axis for which start + sign * step stays in [low, high].
void AxisRange(int start, int sign, int low, int high, int64_t* lo, int64_t* hi) {
  if (sign > 0) {
    *lo = static_cast<int64_t>(low) - start;
    *hi = static_cast<int64_t>(high) - start;
  } else {
    *lo = static_cast<int64_t>(start) - high;
    *hi = static_cast<int64_t>(start) - low;
  }
}

}  // namespace

Raster::Raster(const SurfaceTarget& target)
    : surface_(target.surface),
      device_(target.device),
      originX_(target.originX),
      originY_(target.originY),
      clipLeft_(std::max<int>(target.clip.left, 0)),
      clipTop_(std::max<int>(target.clip.top, 0)),
      clipRight_(std::min<int>(target.clip.right,
                               surface_ ? surface_->width : device_->DeviceWidth())),
      clipBottom_(std::min<int>(target.clip.bottom,
                                surface_ ? surface_->height : device_->DeviceHeight())) {}

RECT Raster::ClipRect() const {
  return RECT{ClampShort(clipLeft_), ClampShort(clipTop_), ClampShort(clipRight_),
              ClampShort(clipBottom_)};
}

void Raster::IntersectClip(int left, int top, int right, int bottom) {
  clipLeft_ = std::max(clipLeft_, left + originX_);
  clipTop_ = std::max(clipTop_, top + originY_);
  clipRight_ = std::min(clipRight_, right + originX_);
  clipBottom_ = std::min(clipBottom_, bottom + originY_);
}

void Raster::DrawGlyph(int x, int y, const uint16_t* rows, int width, uint32_t ink) {
  constexpr int kRows = 16;
  const int left = x + originX_;
  const int top = y + originY_;
  const int firstColumn = std::max(0, clipLeft_ - left);
  const int endColumn = std::min(width, clipRight_ - left);
  const int firstRow = std::max(0, clipTop_ - top);
  const int endRow = std::min(kRows, clipBottom_ - top);
  if (firstColumn >= endColumn || firstRow >= endRow) return;
  if (device_) {
    device_->Glyph(left, top, rows, firstColumn, endColumn, firstRow, endRow, ink);
    return;
  }
  Surface& surface = *surface_;
  for (int row = firstRow; row < endRow; ++row) {
    uint32_t* line = surface.pixels.data() + static_cast<ptrdiff_t>(top + row) * surface.width;
    for (int column = firstColumn; column < endColumn; ++column) {
      if (rows[row] & (0x8000u >> column)) line[left + column] = ink;
    }
  }
  surface.MarkDirty(RECT{ClampShort(left + firstColumn), ClampShort(top + firstRow),
                          ClampShort(left + endColumn), ClampShort(top + endRow)});
}

void Raster::Line(int x0, int y0, int x1, int y1, const PenInfo& pen) {
  if (pen.IsNull() || clipLeft_ >= clipRight_ || clipTop_ >= clipBottom_) return;
  x0 += originX_;
  y0 += originY_;
  x1 += originX_;
  y1 += originY_;
  if (device_) {
    device_->Line(x0, y0, x1, y1, pen, ClipRect());
    return;
  }
  // Dotted pens draw every other pixel along the line.
  const unsigned patternMask = pen.style == PS_DOT ? 1u : 0u;
  if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
    Step<false>(x0, y0, x1, y1, pen.pixel, patternMask);
  } else {
    Step<true>(x0, y0, x1, y1, pen.pixel, patternMask);
  }
}

// Pixel i of n (the major extent) lies at major0 + i and minor0 + round(i * minor / n),
// halves rounded towards the start: minor offset floor((2 i dMinor + n - 1) / 2n).
template <bool kSteep>
void Raster::Step(int x0, int y0, int x1, int y1, uint32_t pixel, unsigned patternMask) {
  const int major0 = kSteep ? y0 : x0;
  const int minor0 = kSteep ? x0 : y0;
  const int dMajor = kSteep ? y1 - y0 : x1 - x0;
  const int dMinor = kSteep ? x1 - x0 : y1 - y0;
  const int64_t n = std::abs(dMajor);
  const int64_t m = std::abs(dMinor);
  if (n == 0) return;
  const int majorSign = dMajor > 0 ? 1 : -1;
  const int minorSign = dMinor >= 0 ? 1 : -1;

  int64_t lo = 0;
  int64_t hi = n - 1;
  int64_t axisLo;
  int64_t axisHi;
  AxisRange(major0, majorSign, kSteep ? clipTop_ : clipLeft_,
            (kSteep ? clipBottom_ : clipRight_) - 1, &axisLo, &axisHi);
  lo = std::max(lo, axisLo);
  hi = std::min(hi, axisHi);
  AxisRange(minor0, minorSign, kSteep ? clipLeft_ : clipTop_,
            (kSteep ? clipRight_ : clipBottom_) - 1, &axisLo, &axisHi);
  if (m == 0) {
    if (axisLo > 0 || axisHi < 0) return;
  } else {
    // First step whose minor offset reaches axisLo, last one not beyond axisHi.
    lo = std::max(lo, CeilDiv(2 * n * axisLo - n + 1, 2 * m));
    hi = std::min(hi, FloorDiv(2 * n * (axisHi + 1) - n, 2 * m));
  }
  if (lo > hi) return;

  Surface& surface = *surface_;
  const int64_t twoN = 2 * n;
  const int64_t numerator = 2 * lo * m + n - 1;
  int minor = minor0 + minorSign * static_cast<int>(numerator / twoN);
  int64_t error = numerator % twoN;
  int major = major0 + majorSign * static_cast<int>(lo);

  const int stride = surface.width;
  const int majorStep = kSteep ? majorSign * stride : majorSign;
  const int minorStep = kSteep ? minorSign : minorSign * stride;
  const int startX = kSteep ? minor : major;
  const int startY = kSteep ? major : minor;
  uint32_t* const pixels = surface.pixels.data();
  ptrdiff_t at = static_cast<ptrdiff_t>(startY) * stride + startX;
  const int64_t twoM = 2 * m;
  for (int64_t i = lo; i <= hi; ++i) {
    if ((static_cast<unsigned>(i) & patternMask) == 0) pixels[at] = pixel;
    at += majorStep;
    error += twoM;
    if (error >= twoN) {
      error -= twoN;
      at += minorStep;
    }
  }

  // The visible run is monotonic: its end pixels bound it.
  const int64_t last = hi;
  const int64_t lastNumerator = 2 * last * m + n - 1;
  const int endMinor = minor0 + minorSign * static_cast<int>(lastNumerator / twoN);
  const int endMajor = major0 + majorSign * static_cast<int>(last);
  const int endX = kSteep ? endMinor : endMajor;
  const int endY = kSteep ? endMajor : endMinor;
  surface.MarkDirty(RECT{ClampShort(std::min(startX, endX)), ClampShort(std::min(startY, endY)),
                          ClampShort(std::max(startX, endX) + 1),
                          ClampShort(std::max(startY, endY) + 1)});
}

bool Raster::SetPixel(int x, int y, uint32_t pixel) {
  x += originX_;
  y += originY_;
  if (x < clipLeft_ || x >= clipRight_ || y < clipTop_ || y >= clipBottom_) return false;
  if (device_) {
    device_->Point(x, y, pixel);
    return true;
  }
  surface_->At(x, y) = pixel;
  surface_->MarkDirty(RECT{ClampShort(x), ClampShort(y), ClampShort(x + 1), ClampShort(y + 1)});
  return true;
}

bool Raster::GetPixel(int x, int y, uint32_t* pixel) const {
  x += originX_;
  y += originY_;
  // A device's pixels stay on its server: there is nothing to read back.
  if (device_ || x < clipLeft_ || x >= clipRight_ || y < clipTop_ || y >= clipBottom_) return false;
  *pixel = surface_->At(x, y);
  return true;
}

void Raster::Fill(int left, int top, int right, int bottom, uint32_t pixel) {
  const int l = std::max(left + originX_, clipLeft_);
  const int t = std::max(top + originY_, clipTop_);
  const int r = std::min(right + originX_, clipRight_);
  const int b = std::min(bottom + originY_, clipBottom_);
  if (l >= r || t >= b) return;
  RECT area{ClampShort(l), ClampShort(t), ClampShort(r), ClampShort(b)};
  if (device_) {
    device_->Fill(area, pixel);
    return;
  }
  for (const RECT& part : surface_->PartsToFill(area, pixel)) FillChanged(part, pixel);
  surface_->NoteUniformFill(area, pixel);
}

// Only the stretch of each row that changes is written and marked dirty: a frame that
// clears its whole window costs the screen only what the last frame drew there.
void Raster::FillChanged(const RECT& part, uint32_t pixel) {
  Surface& surface = *surface_;
  for (int y = part.top; y < part.bottom; ++y) {
    uint32_t* row = surface.pixels.data() + static_cast<ptrdiff_t>(y) * surface.width;
    uint32_t* end = row + part.right;
    uint32_t* first = FirstDifferent(row + part.left, end, pixel);
    if (first == end) continue;
    while (end[-1] == pixel) --end;
    std::fill(first, end, pixel);
    surface.MarkDirty(RECT{ClampShort(static_cast<int>(first - row)), ClampShort(y),
                            ClampShort(static_cast<int>(end - row)), ClampShort(y + 1)});
  }
}

void Raster::InvertIfChecker(int sx, int sy) {
  if (sx < clipLeft_ || sx >= clipRight_ || sy < clipTop_ || sy >= clipBottom_) return;
  if (((sx - originX_ + sy - originY_) & 1) != 0) return;
  surface_->At(sx, sy) ^= 0x00FFFFFFu;
}

void Raster::InvertDottedFrame(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  const int l = left + originX_;
  const int t = top + originY_;
  const int r = right + originX_ - 1;  // inclusive
  const int b = bottom + originY_ - 1;
  if (device_) {
    device_->InvertDottedFrame(l, t, r, b, (originX_ + originY_) & 1, ClipRect());
    return;
  }
  // Walk only the visible stretch of each side; corners are inverted once.
  for (int x = std::max(l, clipLeft_); x <= std::min(r, clipRight_ - 1); ++x) {
    InvertIfChecker(x, t);
    if (b != t) InvertIfChecker(x, b);
  }
  for (int y = std::max(t + 1, clipTop_); y <= std::min(b - 1, clipBottom_ - 1); ++y) {
    InvertIfChecker(l, y);
    if (r != l) InvertIfChecker(r, y);
  }
  surface_->MarkDirty(RECT{ClampShort(l), ClampShort(t), ClampShort(r + 1), ClampShort(b + 1)});
}

}  // namespace win16::gdi
