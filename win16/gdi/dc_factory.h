// The device contexts the layer makes for itself, beside those USER hands out for
// windows: one on a surface, and two that draw nowhere, for traces and benchmarks.
#pragma once

#include <cstdint>

#include "win16/gdi/surface.h"
#include "win16/types.h"

namespace win16 {

class GdiTrace;

// A device context that draws nowhere and writes every call to the trace.
HDC CreateTraceDC(GdiTrace* trace);
// A device context that draws nowhere and only counts its drawing calls (benchmarks).
HDC CreateCountingDC(uint64_t* calls);
// A device context on a surface: the origin is where logical (0, 0) lies on the
// surface, and drawing is clipped to clip (surface coordinates). trace may be null.
HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip, GdiTrace* trace);
// Moves an existing surface DC (used when a window moves or its surface is resized).
void SetSurfaceDCOrigin(HDC dc, POINT origin, RECT clip);

}  // namespace win16
