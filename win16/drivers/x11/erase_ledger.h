// What a desktop window holds besides one uniform background, so that clearing it
// again costs the server only what was drawn since. The saver clears its whole window
// every frame and draws a few lines on it: redrawing those lines in the background
// colour leaves the same pixels as filling the window, at a fraction of the cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16::x11 {

// One thing drawn over the background, in window pixels. Erasing paints it in the
// background colour; a rectangle stands for whatever was drawn inside it (a fill, a
// glyph, a dotted frame), so erasing may paint more than was drawn, never less.
struct Stroke {
  enum class Kind : uint8_t { Line, Point, Box };
  Kind kind = Kind::Point;
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // Box: left, top, right, bottom (exclusive)
  RECT clip{0, 0, 0, 0};                    // Line: what the line was cut to
};

class EraseLedger {
 public:
  // Past this many strokes one fill is cheaper than redrawing them.
  static constexpr size_t kMaxStrokes = 16384;

  // Before filling area with pixel: true when the window shows exactly pixel over area
  // but for the strokes, which *strokes then holds (to be drawn in pixel instead of the
  // fill); the ledger starts again from the same background. False: send the fill.
  bool EraseInsteadOfFill(const RECT& area, uint32_t pixel, std::vector<Stroke>* strokes);
  // After a fill was sent: a fill that covers the known background (or when none is
  // known) becomes the background; a smaller one is a stroke over it.
  void NoteFill(const RECT& area, uint32_t pixel);
  void Note(const Stroke& stroke);
  // The window's pixels are no longer known (exposed, resized, drawn by someone else).
  void Forget();

  bool Known() const { return known_; }
  size_t StrokeCount() const { return strokes_.size(); }

 private:
  bool known_ = false;
  bool overflowed_ = false;
  RECT area_{0, 0, 0, 0};
  uint32_t pixel_ = 0;
  std::vector<Stroke> strokes_;
};

}  // namespace win16::x11
