/*
 * Keeps a Surface's pixels together with two records of change: a short list of dirty rectangles
 * and, once enabled, the last uniform fill with the tiles drawn in since. MarkDirty feeds both,
 * while TakeDirty empties only the list, so the fill record outlives it. A fill asks PartsToFill
 * first, writes and marks those parts, and calls NoteUniformFill last, which wipes the marks the
 * fill itself made. Pixels written without marking are missed by both records.
 */
#include "win16/gdi/surface.h"

#include <algorithm>
#include <utility>

namespace win16 {
namespace {

constexpr size_t kMaxDirtyRects = 8;
// Pixels on a side of the tiles that remember being drawn in since a uniform fill.
constexpr int kTile = Surface::kFillTile;

// Rounds up, so that a partial tile at the edge counts: 33 pixels need 2 tiles of 32.
int TilesFor(int pixels) { return (pixels + kTile - 1) / kTile; }

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// True when the two rectangles overlap or share an edge.
bool Touch(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

void Surface::Resize(int16_t newWidth, int16_t newHeight, uint32_t fill) {
  width = std::max<int16_t>(newWidth, 0);
  height = std::max<int16_t>(newHeight, 0);
  pixels.assign(static_cast<size_t>(width) * height, fill);
  // Must precede MarkDirty: the tile map still has the old size, and marking the new extent in it
  // could index past its end. NoteUniformFill below sizes it anew.
  ForgetUniformFill();
  dirty_.clear();
  MarkDirty(RECT{0, 0, width, height});
  NoteUniformFill(RECT{0, 0, width, height}, fill);
}

void Surface::MarkDirty(const RECT& rect) {
  RECT cut{std::max<int16_t>(rect.left, 0), std::max<int16_t>(rect.top, 0),
           std::min(rect.right, width), std::min(rect.bottom, height)};
  if (Empty(cut)) return;
  MarkTouched(cut);
  AddDirty(cut);
}

void Surface::MarkDirtyOfPixels(const RECT& rect) {
  RECT cut{std::max<int16_t>(rect.left, 0), std::max<int16_t>(rect.top, 0),
           std::min(rect.right, width), std::min(rect.bottom, height)};
  if (!Empty(cut)) AddDirty(cut);
}

void Surface::AddDirty(RECT cut) {
  // Merge until nothing touches the growing rectangle any more.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < dirty_.size(); ++i) {
      if (Touch(dirty_[i], cut)) {
        cut = Union(dirty_[i], cut);
        dirty_[i] = dirty_.back();
        dirty_.pop_back();
        merged = true;
        // Starts over, as the grown rectangle may now touch one already passed. Each merge removes
        // an entry, so this ends.
        break;
      }
    }
  }
  dirty_.push_back(cut);
  if (dirty_.size() > kMaxDirtyRects) {
    RECT all = dirty_.front();
    for (const RECT& r : dirty_) all = Union(all, r);
    dirty_.assign(1, all);
  }
}

std::vector<RECT> Surface::TakeDirty() { return std::exchange(dirty_, {}); }

// Called before Resize, it lets the clear there be remembered; called after, the next fill still
// looks at its whole area.
void Surface::RememberUniformFills() {
  remembersFills_ = true;
  ForgetUniformFill();
}

void Surface::ForgetUniformFill() {
  uniformKnown_ = false;
  touched_.clear();
}

bool Surface::Touched(int tileX, int tileY) const {
  return touched_[static_cast<size_t>(tileY) * tileColumns_ + tileX];
}

void Surface::MarkTouched(const RECT& rect) {
  if (!uniformKnown_) return;
  // The exclusive edges step back by one: a bottom of 64 ends in tile row 1, not 2.
  for (int ty = rect.top / kTile; ty <= (rect.bottom - 1) / kTile; ++ty) {
    for (int tx = rect.left / kTile; tx <= (rect.right - 1) / kTile; ++tx) {
      touched_[static_cast<size_t>(ty) * tileColumns_ + tx] = true;
    }
  }
}

void Surface::PartsToFill(const RECT& area, uint32_t pixel, std::vector<RECT>* parts) const {
  parts->clear();
  bool inside = area.left >= uniformArea_.left && area.top >= uniformArea_.top &&
                area.right <= uniformArea_.right && area.bottom <= uniformArea_.bottom;
  // Nothing is known about part of the area, so it goes back whole and not cut to the surface.
  if (!uniformKnown_ || pixel != uniformPixel_ || !inside) {
    parts->push_back(area);
    return;
  }
  // The touched tiles, as runs along each row of tiles, cut to the area: at most one
  // run for every other tile. Room for them all, so that a frame that touches more
  // tiles than any before still allocates nothing.
  parts->reserve(static_cast<size_t>(TilesFor(height)) * ((tileColumns_ + 1) / 2));
  for (int ty = area.top / kTile; ty * kTile < area.bottom; ++ty) {
    int tx = area.left / kTile;
    while (tx * kTile < area.right) {
      if (!Touched(tx, ty)) {
        ++tx;
        continue;
      }
      int first = tx;
      while (tx * kTile < area.right && Touched(tx, ty)) ++tx;
      // With an area from 10 to 80 across and tiles 0 to 2 touched, the run 0 to 96 is cut to 10
      // to 80.
      parts->push_back(RECT{static_cast<int16_t>(std::max<int>(first * kTile, area.left)),
                            static_cast<int16_t>(std::max<int>(ty * kTile, area.top)),
                            static_cast<int16_t>(std::min<int>(tx * kTile, area.right)),
                            static_cast<int16_t>(std::min<int>((ty + 1) * kTile, area.bottom))});
    }
  }
}

void Surface::NoteUniformFill(const RECT& area, uint32_t pixel) {
  if (!remembersFills_) return;
  RECT cut{std::max<int16_t>(area.left, 0), std::max<int16_t>(area.top, 0),
           std::min(area.right, width), std::min(area.bottom, height)};
  // Only one fill is remembered: a smaller one replaces a larger, even with the same pixel.
  uniformKnown_ = !Empty(cut);
  uniformArea_ = cut;
  uniformPixel_ = pixel;
  tileColumns_ = TilesFor(width);
  touched_.assign(static_cast<size_t>(tileColumns_) * TilesFor(height), false);
}

}  // namespace win16
