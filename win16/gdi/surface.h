// A 32-bit framebuffer: what a top-level window owns and what the screen is composed of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace win16 {

// Pixels are 0x00RRGGBB.
struct Surface {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint32_t> pixels;

  // Resizing marks the whole surface dirty.
  void Resize(int16_t newWidth, int16_t newHeight, uint32_t fill = 0);
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  // Records that rect (right and bottom exclusive) changed; cut to the surface.
  // Overlapping or touching rectangles are merged, and past a few the list collapses
  // into its bounding box, so that marking stays cheap for thousands of lines.
  void MarkDirty(const RECT& rect);
  // What changed since the last call, and forgets it.
  std::vector<RECT> TakeDirty();
  bool HasDirty() const { return !dirty_.empty(); }

 private:
  std::vector<RECT> dirty_;
};

inline uint32_t PixelFromColorRef(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

inline COLORREF ColorRefFromPixel(uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace win16
