// Rectangle arithmetic on the Win16 RECT (16-bit coordinates, right and bottom
// exclusive).
#pragma once

#include <algorithm>

#include "win16/types.h"

namespace win16::user {

// These functions take rectangles by value or const reference and return new ones, leaving the
// caller's untouched. Zero or negative extent counts as empty, a test that Union relies on.
inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would come out inverted: spans 0 to 10 and 20 to 30 give left 20,
  // right 10. Right is raised to 20, so the width is 0, not negative.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

inline RECT Union(const RECT& a, const RECT& b) {
  // An empty rectangle adds nothing; without this, (0,0,0,0) would stretch the result to the
  // origin.
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

inline bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

inline bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

inline RECT Offset(RECT r, int dx, int dy) {
  // The sum is made in int and then cut to 16 bits.
  r.left = static_cast<int16_t>(r.left + dx);
  r.right = static_cast<int16_t>(r.right + dx);
  r.top = static_cast<int16_t>(r.top + dy);
  r.bottom = static_cast<int16_t>(r.bottom + dy);
  return r;
}

inline short Width(const RECT& r) { return static_cast<short>(r.right - r.left); }
inline short Height(const RECT& r) { return static_cast<short>(r.bottom - r.top); }

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace win16::user
