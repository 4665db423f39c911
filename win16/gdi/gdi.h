// GDI: device contexts, pens, brushes, lines, pixels, rectangles and text.
#pragma once

#include "win16/types.h"

// What SetPixel and GetPixel return when there is no pixel to set or read.
#define CLR_INVALID 0xFFFFFFFFu

HPEN CreatePen(short style, short width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HGDIOBJ GetStockObject(short object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);

// Win16 MoveTo: returns the previous position, x in the low word, y in the high word.
DWORD MoveTo(HDC dc, short x, short y);
BOOL LineTo(HDC dc, short x, short y);
BOOL Polyline(HDC dc, const POINT* points, short count);
COLORREF SetPixel(HDC dc, short x, short y, COLORREF colour);
COLORREF GetPixel(HDC dc, short x, short y);
BOOL Rectangle(HDC dc, short left, short top, short right, short bottom);

COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
short SetBkMode(HDC dc, short mode);
BOOL TextOut(HDC dc, short x, short y, LPCSTR text, short count);
DWORD GetTextExtent(HDC dc, LPCSTR text, short count);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
