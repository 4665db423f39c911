// The GDI trace: one text line per drawing call, the same for every kind of device
// context, so that a frame can be compared call by call:
//   Rectangle L T R B | Polyline N X1 Y1 ... XN YN | SetPixel X Y RRGGBB
//   MoveTo X Y | LineTo X Y | FillRect L T R B
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "win16/gdi/surface.h"
#include "win16/types.h"

namespace win16 {

class GdiTrace {
 public:
  virtual ~GdiTrace() = default;
  virtual void Line(std::string_view line) = 0;  // without the newline
};

class FileTrace : public GdiTrace {
 public:
  explicit FileTrace(FILE* file) : file_(file) {}
  void Line(std::string_view line) override;

 private:
  FILE* file_;
};

class StringTrace : public GdiTrace {
 public:
  void Line(std::string_view line) override;
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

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
