// The drawing calls: each writes its trace line when a trace is attached, counts
// itself on a counting DC and draws on a surface DC.
#include <utility>

#include "win16/gdi/gdi.h"
#include "win16/gdi/objects.h"
#include "win16/gdi/raster.h"
#include "win16/gdi/trace_format.h"

namespace win16::gdi {
namespace {

DeviceContext* Context(HDC dc) { return Objects().FindDC(dc); }

void TraceRect(DeviceContext& context, std::string_view word, int left, int top, int right,
               int bottom) {
  // ReusableTraceLine is reached only with a trace attached, so other DCs skip the formatting.
  if (!context.trace) return;
  ReusableTraceLine(word).Int(left).Int(top).Int(right).Int(bottom).WriteTo(*context.trace);
}

void TracePoint(DeviceContext& context, std::string_view word, int x, int y) {
  if (!context.trace) return;
  ReusableTraceLine(word).Int(x).Int(y).WriteTo(*context.trace);
}

// The outline takes the border pixels of left..right-1, top..bottom-1 with the pen and
// the brush fills what lies inside it (everything, when the pen is null).
void DrawRectangle(DeviceContext& context, int left, int top, int right, int bottom) {
  // Corners may come in any order: (10, 8) to (0, 0) becomes left 0, top 0, right 10, bottom 8. A
  // rectangle without width or height then draws nothing.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom) return;
  Raster raster(context.target);
  const PenInfo& pen = context.pen;
  // With a pen the brush leaves the border free: 0, 0, 10, 8 is filled from 1, 1 to 9, 7
  // (exclusive). With a null pen it fills all of it.
  const int inset = pen.IsNull() ? 0 : 1;
  if (!context.brush.null) {
    raster.Fill(left + inset, top + inset, right - inset, bottom - inset, context.brush.pixel);
  }
  if (pen.IsNull()) return;
  if (pen.style == PS_SOLID) {
    // The top and bottom rows take the corners and the sides run between them. For 0, 0, 10, 8
    // these are rows 0 and 7, then columns 0 and 9 over rows 1 to 6.
    raster.Fill(left, top, right, top + 1, pen.pixel);
    raster.Fill(left, bottom - 1, right, bottom, pen.pixel);
    raster.Fill(left, top + 1, left + 1, bottom - 1, pen.pixel);
    raster.Fill(right - 1, top + 1, right, bottom - 1, pen.pixel);
    return;
  }
  // A patterned pen walks the outline as one closed path.
  raster.Line(left, top, right - 1, top, pen);
  // Each side starts at the corner where the one before stopped; a line omits its end point, so no
  // corner is painted twice.
  raster.Line(right - 1, top, right - 1, bottom - 1, pen);
  raster.Line(right - 1, bottom - 1, left, bottom - 1, pen);
  raster.Line(left, bottom - 1, left, top, pen);
}

}  // namespace

bool FillRectWithBrush(HDC dc, const RECT& rect, HBRUSH brush) {
  DeviceContext* context = Context(dc);
  GdiObject* object = Objects().Find(brush, ObjectKind::Brush);
  // Both handles are checked before tracing, so a failed call leaves no trace line and is not
  // counted.
  if (!context || !object) return false;
  TraceRect(*context, "FillRect", rect.left, rect.top, rect.right, rect.bottom);
  context->CountCall();
  // A null brush still traces, counts and succeeds; only the painting is skipped.
  if (context->OnSurface() && !object->brush.null) {
    Raster(context->target).Fill(rect.left, rect.top, rect.right, rect.bottom, object->brush.pixel);
  }
  return true;
}

bool FrameRectWithBrush(HDC dc, const RECT& rect, HBRUSH brush) {
  DeviceContext* context = Context(dc);
  GdiObject* object = Objects().Find(brush, ObjectKind::Brush);
  if (!context || !object) return false;
  // Having nothing to paint on or with counts as success; false is kept for bad handles.
  if (!context->OnSurface() || object->brush.null) return true;
  // Unlike Rectangle, reversed edges are not swapped: such a rectangle is treated as empty.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return true;
  Raster raster(context->target);
  const uint32_t pixel = object->brush.pixel;
  raster.Fill(rect.left, rect.top, rect.right, rect.top + 1, pixel);
  raster.Fill(rect.left, rect.bottom - 1, rect.right, rect.bottom, pixel);
  raster.Fill(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1, pixel);
  raster.Fill(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1, pixel);
  return true;
}

bool InvertFocusFrame(HDC dc, const RECT& rect) {
  DeviceContext* context = Context(dc);
  if (!context) return false;
  // A DC without a device succeeds and does nothing, so the result tells only whether the handle
  // was valid.
  if (context->OnSurface()) {
    Raster(context->target).InvertDottedFrame(rect.left, rect.top, rect.right, rect.bottom);
  }
  return true;
}

}  // namespace win16::gdi

using win16::gdi::Context;
using win16::gdi::DeviceContext;
using win16::gdi::Raster;

DWORD MoveTo(HDC dc, short x, short y) {
  DeviceContext* context = Context(dc);
  if (!context) return 0;
  win16::gdi::TracePoint(*context, "MoveTo", x, y);
  context->CountCall();
  // Saved before the overwrite because the return value is the old position: from (3, 5) it is
  // 0x00050003.
  POINT previous = context->position;
  context->position = POINT{x, y};
  return MAKELONG(previous.x, previous.y);
}

BOOL LineTo(HDC dc, short x, short y) {
  DeviceContext* context = Context(dc);
  if (!context) return FALSE;
  win16::gdi::TracePoint(*context, "LineTo", x, y);
  context->CountCall();
  if (context->OnSurface()) {
    Raster(context->target).Line(context->position.x, context->position.y, x, y, context->pen);
  }
  // The position moves on DCs that draw nowhere too. On a surface the end point was left undrawn,
  // and a following LineTo starts with it.
  context->position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, short count) {
  DeviceContext* context = Context(dc);
  if (!context) return FALSE;
  // A null pointer is accepted when count is zero or negative, since no point is then read.
  if (count > 0 && !points) return FALSE;
  if (context->trace) {
    auto& line = win16::gdi::ReusableTraceLine("Polyline").Int(count);
    for (short i = 0; i < count; ++i) line.Int(points[i].x).Int(points[i].y);
    line.WriteTo(*context->trace);
  }
  context->CountCall();
  // Checked after tracing and counting, so a negative count still leaves a trace line holding just
  // the count, and then fails.
  if (count < 0) return FALSE;
  // Zero or one point succeeds without drawing. The DC's current position is neither used nor
  // changed.
  if (context->OnSurface() && count > 1 && !context->pen.IsNull()) {
    Raster(context->target).Polyline(points, count, context->pen);
  }
  return TRUE;
}

COLORREF SetPixel(HDC dc, short x, short y, COLORREF colour) {
  DeviceContext* context = Context(dc);
  if (!context) return CLR_INVALID;
  if (context->trace) {
    win16::gdi::ReusableTraceLine("SetPixel").Int(x).Int(y).Colour(colour).WriteTo(
        *context->trace);
  }
  context->CountCall();
  // Only a surface DC can fail here; trace and counting DCs skip the raster and report the colour
  // as set.
  if (context->OnSurface() &&
      !Raster(context->target).SetPixel(x, y, win16::PixelFromColorRef(colour))) {
    return CLR_INVALID;
  }
  // Dropping the top byte keeps a successful result distinct from CLR_INVALID: 0x020000FF comes
  // back as 0x000000FF.
  return colour & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, short x, short y) {
  DeviceContext* context = Context(dc);
  uint32_t pixel = 0;
  // The order matters: the DC must exist and have a device before a Raster is built. Trace and
  // counting DCs therefore give CLR_INVALID, and the call is neither traced nor counted.
  if (!context || !context->OnSurface() || !Raster(context->target).GetPixel(x, y, &pixel)) {
    return CLR_INVALID;
  }
  return win16::ColorRefFromPixel(pixel);
}

BOOL Rectangle(HDC dc, short left, short top, short right, short bottom) {
  DeviceContext* context = Context(dc);
  if (!context) return FALSE;
  // The trace gets the corners as passed; DrawRectangle swaps only its own copies.
  win16::gdi::TraceRect(*context, "Rectangle", left, top, right, bottom);
  context->CountCall();
  if (context->OnSurface()) win16::gdi::DrawRectangle(*context, left, top, right, bottom);
  return TRUE;
}
