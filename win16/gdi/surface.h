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
  // The same for drawing that changed only some of rect's pixels (a line): each of them
  // then goes to MarkTouchedPixel, while TracksTouchedPixels, so that the next fill
  // looks only where the drawing went, not at all of rect.
  void MarkDirtyOfPixels(const RECT& rect);
  static constexpr int kFillTile = 32;  // a side of the tiles a fill looks at or not
  bool TracksTouchedPixels() const { return uniformKnown_; }
  void MarkTouchedPixel(int x, int y) {
    touched_[static_cast<size_t>(y / kFillTile) * tileColumns_ + x / kFillTile] = true;
  }
  // What changed since the last call, and forgets it.
  std::vector<RECT> TakeDirty();
  bool HasDirty() const { return !dirty_.empty(); }

  // A surface that only the layer's drawing writes (a window's) may remember its last
  // fill with one pixel value and the tiles drawn in since, so that the next such fill
  // touches only those tiles: a program that clears its whole window every frame
  // draws little on it. Off by default, for surfaces whose pixels are written directly.
  void RememberUniformFills();
  // The parts of area that a fill with pixel must look at.
  void PartsToFill(const RECT& area, uint32_t pixel, std::vector<RECT>* parts) const;
  // After area was filled with pixel.
  void NoteUniformFill(const RECT& area, uint32_t pixel);

 private:
  void ForgetUniformFill();
  void AddDirty(RECT cut);
  void MarkTouched(const RECT& rect);
  bool Touched(int tileX, int tileY) const;

  std::vector<RECT> dirty_;
  bool remembersFills_ = false;
  bool uniformKnown_ = false;
  RECT uniformArea_{0, 0, 0, 0};
  uint32_t uniformPixel_ = 0;
  int tileColumns_ = 0;
  std::vector<bool> touched_;  // tile rows of tileColumns_, drawn in since the fill
};

inline uint32_t PixelFromColorRef(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

inline COLORREF ColorRefFromPixel(uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace win16
