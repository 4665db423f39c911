// Rectangle arithmetic on the Win16 RECT (16-bit coordinates, right and bottom
// exclusive), in one place for every module: the calls as Windows has them
// (IntersectRect, UnionRect, OffsetRect, ...: an empty result is all zeros, the BOOL says
// whether it is empty), and the value forms the layer's own code reads more easily.
#pragma once

#include <algorithm>

#include "win16/types.h"

namespace win16 {

inline BOOL IsRectEmpty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }

inline void SetRect(RECT* r, int left, int top, int right, int bottom) {
  *r = RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

inline void SetRectEmpty(RECT* r) { *r = RECT{0, 0, 0, 0}; }

inline BOOL EqualRect(const RECT* a, const RECT* b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

inline BOOL PtInRect(const RECT* r, POINT p) {
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

inline void OffsetRect(RECT* r, int dx, int dy) {
  SetRect(r, r->left + dx, r->top + dy, r->right + dx, r->bottom + dy);
}

inline void InflateRect(RECT* r, int dx, int dy) {
  SetRect(r, r->left - dx, r->top - dy, r->right + dx, r->bottom + dy);
}

// The overlap of a and b; empty (all zeros, FALSE) when they do not overlap.
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(out);
    return FALSE;
  }
  *out = r;
  return TRUE;
}

// The smallest rectangle holding both; an empty one counts for nothing.
inline BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (IsRectEmpty(a) && IsRectEmpty(b)) {
    SetRectEmpty(out);
    return FALSE;
  }
  if (IsRectEmpty(a) || IsRectEmpty(b)) {
    *out = IsRectEmpty(a) ? *b : *a;
    return TRUE;
  }
  *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

// The value forms.

inline bool IsEmpty(const RECT& r) { return IsRectEmpty(&r) != FALSE; }

// The overlap of a and b; where they do not overlap, an empty rectangle that keeps the
// overlap's left and top (clipping code offsets and compares it further).
inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// As UnionRect, except that two empty rectangles give b.
inline RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  RECT r;
  UnionRect(&r, &a, &b);
  return r;
}

inline bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

inline bool Contains(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }

inline RECT Offset(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

inline short Width(const RECT& r) { return static_cast<short>(r.right - r.left); }
inline short Height(const RECT& r) { return static_cast<short>(r.bottom - r.top); }

inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

}  // namespace win16
