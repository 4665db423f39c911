// Drawing on memory: a Surface's pixels, as a device like any other. Only what changes
// is written and marked dirty, so that the screen composed from it copies little.
#pragma once

#include <vector>

#include "win16/gdi/device.h"
#include "win16/gdi/row_damage.h"
#include "win16/gdi/surface.h"

namespace win16::gdi {

class MemoryDevice final : public Device {
 public:
  explicit MemoryDevice(Surface* surface = nullptr) : surface_(surface) {}
  void Attach(Surface* surface) { surface_ = surface; }
  // Also reports every change row by row there (the composition of a window), or
  // nowhere when null. rows must be as high and wide as the surface.
  void ReportRowsTo(RowDamage* rows) { rows_ = rows; }
  Surface* Pixels() const { return surface_; }

  int16_t DeviceWidth() const override { return surface_->width; }
  int16_t DeviceHeight() const override { return surface_->height; }
  void Line(int x0, int y0, int x1, int y1, const PenInfo& pen, const RECT& clip) override;
  void Polyline(const POINT* points, int count, int dx, int dy, const PenInfo& pen,
                const RECT& clip) override;
  void Fill(const RECT& area, uint32_t pixel) override;
  void Point(int x, int y, uint32_t pixel) override;
  void Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn,
             int firstRow, int endRow, uint32_t ink) override;
  void InvertDottedFrame(int left, int top, int right, int bottom, int phase,
                         const RECT& clip) override;
  bool ReadPixel(int x, int y, uint32_t* pixel) const override;

 private:
  void FillChanged(const RECT& part, uint32_t pixel);
  void Changed(const RECT& box);

  Surface* surface_;
  RowDamage* rows_ = nullptr;
  std::vector<RECT> fillParts_;  // kept, so that a fill allocates nothing
};

}  // namespace win16::gdi
