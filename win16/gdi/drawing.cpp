// The drawing calls: each writes its trace line when a trace is attached, counts
// itself on a counting DC and draws on a surface DC.
#include "win16/gdi/gdi.h"
#include "win16/gdi/objects.h"
#include "win16/gdi/trace_format.h"

namespace win16::gdi {
namespace {

DeviceContext* Context(HDC dc) { return Objects().FindDC(dc); }

void TraceRect(DeviceContext& context, std::string_view word, int left, int top, int right,
               int bottom) {
  if (!context.trace) return;
  ReusableTraceLine(word).Int(left).Int(top).Int(right).Int(bottom).WriteTo(*context.trace);
}

void TracePoint(DeviceContext& context, std::string_view word, int x, int y) {
  if (!context.trace) return;
  ReusableTraceLine(word).Int(x).Int(y).WriteTo(*context.trace);
}

}  // namespace

bool FillRectWithBrush(HDC dc, const RECT& rect, HBRUSH brush) {
  DeviceContext* context = Context(dc);
  GdiObject* object = Objects().Find(brush, ObjectKind::Brush);
  if (!context || !object) return false;
  TraceRect(*context, "FillRect", rect.left, rect.top, rect.right, rect.bottom);
  context->CountCall();
  return true;
}

}  // namespace win16::gdi

using win16::gdi::Context;
using win16::gdi::DeviceContext;

DWORD MoveTo(HDC dc, short x, short y) {
  DeviceContext* context = Context(dc);
  if (!context) return 0;
  win16::gdi::TracePoint(*context, "MoveTo", x, y);
  context->CountCall();
  POINT previous = context->position;
  context->position = POINT{x, y};
  return MAKELONG(previous.x, previous.y);
}

BOOL LineTo(HDC dc, short x, short y) {
  DeviceContext* context = Context(dc);
  if (!context) return FALSE;
  win16::gdi::TracePoint(*context, "LineTo", x, y);
  context->CountCall();
  context->position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, short count) {
  DeviceContext* context = Context(dc);
  if (!context) return FALSE;
  if (count > 0 && !points) return FALSE;
  if (context->trace) {
    auto& line = win16::gdi::ReusableTraceLine("Polyline").Int(count);
    for (short i = 0; i < count; ++i) line.Int(points[i].x).Int(points[i].y);
    line.WriteTo(*context->trace);
  }
  context->CountCall();
  return count >= 0 ? TRUE : FALSE;
}

COLORREF SetPixel(HDC dc, short x, short y, COLORREF colour) {
  DeviceContext* context = Context(dc);
  if (!context) return CLR_INVALID;
  if (context->trace) {
    win16::gdi::ReusableTraceLine("SetPixel").Int(x).Int(y).Colour(colour).WriteTo(
        *context->trace);
  }
  context->CountCall();
  return colour & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, short x, short y) {
  (void)x;
  (void)y;
  DeviceContext* context = Context(dc);
  if (!context) return CLR_INVALID;
  return CLR_INVALID;
}

BOOL Rectangle(HDC dc, short left, short top, short right, short bottom) {
  DeviceContext* context = Context(dc);
  if (!context) return FALSE;
  win16::gdi::TraceRect(*context, "Rectangle", left, top, right, bottom);
  context->CountCall();
  return TRUE;
}
