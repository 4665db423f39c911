// The look of windows, dialogs and controls: the default colour scheme and the few
// drawing helpers the painters share.
#pragma once

#include "win16/types.h"

namespace win16::user::look {

inline constexpr COLORREF kWindow = RGB(255, 255, 255);
inline constexpr COLORREF kWindowText = RGB(0, 0, 0);
inline constexpr COLORREF kFrame = RGB(0, 0, 0);
inline constexpr COLORREF kButtonFace = RGB(192, 192, 192);
inline constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kButtonShadow = RGB(128, 128, 128);
inline constexpr COLORREF kButtonText = RGB(0, 0, 0);
inline constexpr COLORREF kGrayText = RGB(128, 128, 128);
inline constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
inline constexpr COLORREF kActiveCaptionText = RGB(255, 255, 255);
inline constexpr COLORREF kInactiveCaption = RGB(255, 255, 255);
inline constexpr COLORREF kInactiveCaptionText = RGB(0, 0, 0);
inline constexpr COLORREF kHighlight = RGB(0, 0, 128);
inline constexpr COLORREF kHighlightText = RGB(255, 255, 255);

// Fills r (right and bottom exclusive) with one colour.
void Fill(HDC dc, const RECT& r, COLORREF colour);
// The one-pixel outline of r.
void Outline(HDC dc, const RECT& r, COLORREF colour);
// One pixel row from x0 to x1 (exclusive) and one column from y0 to y1 (exclusive).
void HorizontalLine(HDC dc, short x0, short x1, short y, COLORREF colour);
void VerticalLine(HDC dc, short x, short y0, short y1, COLORREF colour);

// Text in a colour on whatever lies below it.
void Text(HDC dc, LPCSTR text, short count, RECT r, UINT format, COLORREF colour);

RECT Inflate(RECT r, short dx, short dy);

}  // namespace win16::user::look
