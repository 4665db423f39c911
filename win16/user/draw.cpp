// USER's drawing helpers on top of GDI.
#include "win16/gdi/device_context.h"
#include "win16/user/user.h"

// Passes a caller's rectangle on to the GDI routines, with a null rectangle drawing nothing; only
// the fill reports whether it succeeded.
short FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!rect) return FALSE;
  return win16::gdi::FillRectWithBrush(dc, *rect, brush) ? TRUE : FALSE;
}

void FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (rect) win16::gdi::FrameRectWithBrush(dc, *rect, brush);
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  if (rect) win16::gdi::InvertFocusFrame(dc, *rect);
}
