// The state of one device context and what it draws on.
#pragma once

#include <cstdint>
#include <memory>

#include "win16/gdi/surface.h"
#include "win16/gdi/trace.h"
#include "win16/types.h"

namespace win16::gdi {

class Device;

struct PenInfo {
  short style = PS_SOLID;
  uint32_t pixel = 0;  // 0x00RRGGBB
  bool IsNull() const { return style == PS_NULL; }
};

struct BrushInfo {
  bool null = false;
  uint32_t pixel = 0;
};

// Where a DC draws: a device (memory or a desktop window), the position of logical
// (0, 0) and the clip rectangle in device coordinates (right and bottom exclusive).
struct SurfaceTarget {
  Device* device = nullptr;
  int originX = 0;
  int originY = 0;
  RECT clip{0, 0, 0, 0};
};

struct DeviceContext {
  GdiTrace* trace = nullptr;
  uint64_t* callCounter = nullptr;
  SurfaceTarget target;  // no device for trace and counting DCs
  std::shared_ptr<Device> memory;  // the device of a DC on a Surface, owned by the DC

  HPEN penHandle = 0;
  HBRUSH brushHandle = 0;
  HFONT fontHandle = 0;
  PenInfo pen;
  BrushInfo brush;
  POINT position{0, 0};

  COLORREF textColour = RGB(0, 0, 0);
  COLORREF backColour = RGB(255, 255, 255);
  short backMode = OPAQUE;

  bool OnSurface() const { return target.device != nullptr; }
  void CountCall() {
    if (callCounter) ++*callCounter;
  }
};

// Fills rect (logical coordinates, right and bottom exclusive) with brush; writes the
// FillRect trace line. For USER's FillRect; false when dc or brush is not valid.
bool FillRectWithBrush(HDC dc, const RECT& rect, HBRUSH brush);
// USER's FrameRect: the one-pixel border of rect in the brush's colour (no trace line).
bool FrameRectWithBrush(HDC dc, const RECT& rect, HBRUSH brush);
// USER's DrawFocusRect: inverts a dotted frame, so a second call removes it (no trace line).
bool InvertFocusFrame(HDC dc, const RECT& rect);

}  // namespace win16::gdi
