// Measuring and decoding code page 932 text in the "System" font: single bytes are
// half-width (8 pixels), double-byte characters full-width (16), control bytes are kept
// but take no room and draw nothing.
#pragma once

#include "win16/types.h"

namespace win16::gdi {

constexpr int kTextHeight = 16;
constexpr int kTextAscent = 14;
constexpr int kHalfWidth = 8;
constexpr int kFullWidth = 16;

struct TextChar {
  int length;  // bytes: 1 or 2
  int width;   // pixels: 0, 8 or 16
};

// The character that starts text (remaining >= 1 bytes are left).
TextChar CharAt(const char* text, int remaining);
int TextWidth(const char* text, int count);
bool IsControlByte(unsigned char byte);

// The Unicode code point of one character, 0 when code page 932 has none for it.
char32_t DecodeChar(const char* bytes, int length);

// TextOut, additionally clipped to clip (logical coordinates) when it is not null.
bool TextOutClipped(HDC dc, short x, short y, const char* text, short count, const RECT* clip);

}  // namespace win16::gdi
