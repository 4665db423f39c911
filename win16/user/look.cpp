/*
 * Paints the shared shapes and text through GDI; lines are one-pixel-thick fills, and the brushes
 * made here are deleted again before returning.
 */
#include "win16/user/look.h"

#include "win16/gdi/gdi.h"
#include "win16/user/user.h"

namespace win16::user::look {

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  // Empty or inverted rectangles paint nothing, so a line whose ends meet vanishes.
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Outline(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

void HorizontalLine(HDC dc, short x0, short x1, short y, COLORREF colour) {
  Fill(dc, RECT{x0, y, x1, static_cast<int16_t>(y + 1)}, colour);
}

void VerticalLine(HDC dc, short x, short y0, short y1, COLORREF colour) {
  Fill(dc, RECT{x, y0, static_cast<int16_t>(x + 1), y1}, colour);
}

// Restores the text colour and background mode, so the caller's device context keeps its settings.
void Text(HDC dc, LPCSTR text, short count, RECT r, UINT format, COLORREF colour) {
  COLORREF oldColour = SetTextColor(dc, colour);
  short oldMode = SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text, count, &r, format);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
}

// Negative amounts shrink: 0, 0, 10, 10 by -1 gives 1, 1, 9, 9.
RECT Inflate(RECT r, short dx, short dy) {
  return RECT{static_cast<int16_t>(r.left - dx), static_cast<int16_t>(r.top - dy),
              static_cast<int16_t>(r.right + dx), static_cast<int16_t>(r.bottom + dy)};
}

}  // namespace win16::user::look
