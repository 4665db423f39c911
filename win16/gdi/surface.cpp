#include "win16/gdi/surface.h"

#include <algorithm>
#include <utility>

namespace win16 {
namespace {

constexpr size_t kMaxDirtyRects = 8;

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
  dirty_.clear();
  MarkDirty(RECT{0, 0, width, height});
}

void Surface::MarkDirty(const RECT& rect) {
  RECT cut{std::max<int16_t>(rect.left, 0), std::max<int16_t>(rect.top, 0),
           std::min(rect.right, width), std::min(rect.bottom, height)};
  if (Empty(cut)) return;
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

}  // namespace win16
