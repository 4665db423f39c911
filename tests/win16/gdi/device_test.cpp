#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win16/gdi/device.h"
#include "win16/gdi/memory_device.h"
#include "win16/gdi/row_damage.h"
#include "win16/gdi/surface.h"

namespace {

using win16::Surface;
using win16::gdi::Device;
using win16::gdi::MemoryDevice;
using win16::gdi::PenInfo;
using win16::gdi::RowDamage;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr uint32_t kInk = 0xFFFFFF;

// A device with only the required primitives, as a new display's first driver would be:
// lines and polylines come from Device's own defaults, point by point.
class PointDevice final : public Device {
 public:
  explicit PointDevice(Surface* surface) : surface_(surface) {}
  int16_t DeviceWidth() const override { return surface_->width; }
  int16_t DeviceHeight() const override { return surface_->height; }
  void Fill(const RECT& area, uint32_t pixel) override {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) surface_->At(x, y) = pixel;
    }
  }
  void Point(int x, int y, uint32_t pixel) override { surface_->At(x, y) = pixel; }
  void InvertDottedFrame(int, int, int, int, int, const RECT&) override {}

 private:
  Surface* surface_;
};

std::string Picture(const Surface& s) {
  std::string out;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) out += s.At(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

// For each row, the stretch from its leftmost to its rightmost drawn pixel.
std::string RowsOf(const Surface& s) {
  std::string out;
  for (int y = 0; y < s.height; ++y) {
    int left = s.width, right = 0;
    for (int x = 0; x < s.width; ++x) {
      if (s.At(x, y)) {
        left = std::min(left, x);
        right = x + 1;
      }
    }
    if (left < right) out += std::to_string(y) + ":" + std::to_string(left) + "-" + std::to_string(right) + " ";
  }
  return out;
}

std::string RowsOf(RowDamage& rows) {
  std::string out;
  rows.Take([&](int y, int left, int right) {
    out += std::to_string(y) + ":" + std::to_string(left) + "-" + std::to_string(right) + " ";
  });
  return out;
}

// Every device walks a line the same way: the memory device's own walk and the
// point-by-point default draw the same pixels, dotted or solid, however far the end
// points lie outside the clip, and the memory device reports exactly the rows it drew.
TEST(DeviceLines, MemoryAndPointByPointDevicesDrawTheSamePixels) {
  const std::vector<std::vector<POINT>> polylines = {
      {{-32767, -32767}, {32767, 32767}},
      {{13, -32000}, {2, 32000}},
      {{-5, 3}, {40, 17}, {8, 29}, {8, 2}},
      {{31, 0}, {0, 23}, {39, 23}},
      {{-100, -90}, {120, 110}},
      {{20, 15}, {20, 15}, {25, 15}},
      {{32000, -31000}, {-31000, 32000}},
  };
  const RECT clips[] = {{0, 0, kWidth, kHeight}, {3, 2, 29, 21}};
  for (short style : {static_cast<short>(PS_SOLID), static_cast<short>(PS_DOT)}) {
    for (const RECT& clip : clips) {
      for (const auto& points : polylines) {
        SCOPED_TRACE(testing::Message() << "style " << style << ", clip " << clip.left << ","
                                        << clip.top << ", from " << points[0].x << ","
                                        << points[0].y);
        const PenInfo pen{style, kInk};
        Surface expected;
        expected.Resize(kWidth, kHeight);
        PointDevice byPoints(&expected);
        byPoints.Polyline(points.data(), static_cast<int>(points.size()), 1, -1, pen, clip);

        Surface drawn;
        drawn.Resize(kWidth, kHeight);
        RowDamage rows;
        rows.Resize(kWidth, kHeight);
        MemoryDevice memory(&drawn);
        memory.ReportRowsTo(&rows);
        memory.Polyline(points.data(), static_cast<int>(points.size()), 1, -1, pen, clip);
        EXPECT_EQ(Picture(drawn), Picture(expected));
        if (style == PS_SOLID) {
          EXPECT_EQ(RowsOf(rows), RowsOf(expected));
        }

        // A polyline is its lines one by one.
        Surface lineByLine;
        lineByLine.Resize(kWidth, kHeight);
        MemoryDevice lines(&lineByLine);
        for (size_t i = 1; i < points.size(); ++i) {
          lines.Line(points[i - 1].x + 1, points[i - 1].y - 1, points[i].x + 1, points[i].y - 1,
                     pen, clip);
        }
        EXPECT_EQ(Picture(lineByLine), Picture(expected));
      }
    }
  }
}

}  // namespace
