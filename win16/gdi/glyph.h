// One glyph of the "System" font: 8x16 for a half-width character, 16x16 for a
// full-width one.
#pragma once

#include <cstdint>

namespace win16::gdi {

constexpr int kGlyphHeight = 16;

struct Glyph {
  int width = 0;                     // 8 or 16
  uint16_t rows[kGlyphHeight] = {};  // leftmost pixel in the top bit (bit 15)
};

}  // namespace win16::gdi
