// What changed on a picture, row by row: for each row the stretch from its leftmost to
// its rightmost changed pixel. A line across a window changes a pixel or two of each
// row it crosses, which a bounding rectangle would count as the whole box; composing
// and presenting copy only these stretches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16::gdi {

class RowDamage {
 public:
  // A picture of height rows and width columns, nothing changed.
  void Resize(int width, int height) {
    width_ = width;
    left_.assign(static_cast<size_t>(std::max(height, 0)), kNone);
    right_.assign(left_.size(), 0);
    first_ = static_cast<int>(left_.size());
    end_ = 0;
  }
  int Height() const { return static_cast<int>(left_.size()); }
  bool Empty() const { return first_ >= end_; }

  // Cut to the picture.
  void Mark(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    right = std::min(right, width_);
    top = std::max(top, 0);
    bottom = std::min(bottom, Height());
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y) {
      left_[y] = std::min<int16_t>(left_[y], static_cast<int16_t>(left));
      right_[y] = std::max<int16_t>(right_[y], static_cast<int16_t>(right));
    }
    first_ = std::min(first_, top);
    end_ = std::max(end_, bottom);
  }
  void Mark(const RECT& r) { Mark(r.left, r.top, r.right, r.bottom); }
  // Inside the picture.
  void MarkPixel(int x, int y) {
    left_[y] = std::min<int16_t>(left_[y], static_cast<int16_t>(x));
    right_[y] = std::max<int16_t>(right_[y], static_cast<int16_t>(x + 1));
    first_ = std::min(first_, y);
    end_ = std::max(end_, y + 1);
  }

  // Calls row(y, left, right) for every changed row, top to bottom, and forgets them.
  template <typename Row>
  void Take(Row row) {
    for (int y = first_; y < end_; ++y) {
      if (left_[y] >= right_[y]) continue;
      row(y, left_[y], right_[y]);
      left_[y] = kNone;
      right_[y] = 0;
    }
    first_ = Height();
    end_ = 0;
  }

 private:
  static constexpr int16_t kNone = INT16_MAX;

  int width_ = 0;
  std::vector<int16_t> left_;
  std::vector<int16_t> right_;
  int first_ = 0;  // rows first_..end_-1 hold every change
  int end_ = 0;
};

}  // namespace win16::gdi
