// One frame of the heaviest scene at full HD: clear with the frame rectangle, then
// about a thousand short lines, a few far-off ones and some pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/surface.h"
#include "win16/gdi/trace.h"

namespace {

constexpr int16_t kWidth = 1920;
constexpr int16_t kHeight = 1080;

struct Frame {
  // Stored flat: polyline p starts at index p * kPolylinePoints, so the drawing loops step by that
  // constant and the size must stay a multiple of it.
  std::vector<POINT> polylines;  // groups of kPolylinePoints points
  std::vector<POINT> farOff;     // pairs
  std::vector<POINT> pixels;
};

// With the 100 polylines of MakeFrame this gives 100 * 10 = 1000 lines.
constexpr int kPolylinePoints = 11;  // 10 lines each

// The fixed seed gives the three benchmarks the same points on every run, so that their times can
// be compared.
Frame MakeFrame() {
  uint32_t seed = 1;
  // Takes 15 bits from the upper half of the seed and reduces them to 0..range-1; range must be
  // above zero.
  auto next = [&seed](int range) {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF) % range;
  };
  Frame frame;
  for (int p = 0; p < 100; ++p) {
    int x = next(kWidth), y = next(kHeight);
    for (int i = 0; i < kPolylinePoints; ++i) {
      // A walk of ten steps of at most 30 strays at most 300 from its start, so x stays within
      // -300..2219 and fits the 16-bit cast. Some lines may leave the surface and need clipping.
      frame.polylines.push_back(POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)});
      x += next(61) - 30;
      y += next(61) - 30;
    }
  }
  for (int i = 0; i < 20; ++i) {
    // Braces evaluate their values from left to right, so x takes its random number before y;
    // parentheses would leave that order open.
    frame.farOff.push_back(POINT{static_cast<int16_t>(next(kWidth)), static_cast<int16_t>(next(kHeight))});
    frame.farOff.push_back(POINT{static_cast<int16_t>(i % 2 ? 32767 : -32767),
                                 static_cast<int16_t>(next(65535) - 32767)});
  }
  for (int i = 0; i < 200; ++i) {
    frame.pixels.push_back(POINT{static_cast<int16_t>(next(kWidth)), static_cast<int16_t>(next(kHeight))});
  }
  return frame;
}

void DrawFrame(HDC dc, const Frame& frame) {
  // The border falls outside the surface on all four sides, so only the brush's fill reaches the
  // pixels.
  Rectangle(dc, -2, -2, kWidth + 2, kHeight + 2);
  for (size_t i = 0; i < frame.polylines.size(); i += kPolylinePoints) {
    Polyline(dc, &frame.polylines[i], kPolylinePoints);
  }
  for (size_t i = 0; i < frame.farOff.size(); i += 2) {
    MoveTo(dc, frame.farOff[i].x, frame.farOff[i].y);
    LineTo(dc, frame.farOff[i + 1].x, frame.farOff[i + 1].y);
  }
  for (const POINT& p : frame.pixels) SetPixel(dc, p.x, p.y, RGB(255, 255, 255));
}

void BM_HeaviestFrame(benchmark::State& state) {
  win16::Surface surface;
  surface.Resize(kWidth, kHeight);
  HDC dc = win16::CreateSurfaceDC(&surface, {0, 0}, {0, 0, kWidth, kHeight}, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(240, 240, 240));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  // Built before the loop, so that making the points is not timed.
  const Frame frame = MakeFrame();
  for (auto _ : state) {
    DrawFrame(dc, frame);
    benchmark::DoNotOptimize(surface.pixels.data());
    surface.TakeDirty();
  }
  // The DC goes first: a pen or brush must not be deleted while it is selected, and the DC was
  // given a pointer to the surface.
  DeleteDC(dc);
  DeleteObject(pen);
  DeleteObject(brush);
}
BENCHMARK(BM_HeaviestFrame)->Unit(benchmark::kMillisecond);

// The same frame without the clear: what the lines themselves cost.
void BM_LinesOnly(benchmark::State& state) {
  win16::Surface surface;
  surface.Resize(kWidth, kHeight);
  HDC dc = win16::CreateSurfaceDC(&surface, {0, 0}, {0, 0, kWidth, kHeight}, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(240, 240, 240));
  SelectObject(dc, pen);
  const Frame frame = MakeFrame();
  // The single pixels are left out as well, and without a clear each pass draws over the lines of
  // the last.
  for (auto _ : state) {
    for (size_t i = 0; i < frame.polylines.size(); i += kPolylinePoints) {
      Polyline(dc, &frame.polylines[i], kPolylinePoints);
    }
    for (size_t i = 0; i < frame.farOff.size(); i += 2) {
      MoveTo(dc, frame.farOff[i].x, frame.farOff[i].y);
      LineTo(dc, frame.farOff[i + 1].x, frame.farOff[i + 1].y);
    }
    benchmark::DoNotOptimize(surface.pixels.data());
    surface.TakeDirty();
  }
  DeleteDC(dc);
  DeleteObject(pen);
}
BENCHMARK(BM_LinesOnly)->Unit(benchmark::kMicrosecond);

// The trace of the same frame: the cost of formatting when a trace is attached.
void BM_TracedFrame(benchmark::State& state) {
  win16::StringTrace trace;
  HDC dc = win16::CreateTraceDC(&trace);
  const Frame frame = MakeFrame();
  for (auto _ : state) {
    // Emptied on each pass, so that the text holds one frame and does not grow with the number of
    // iterations.
    trace.Clear();
    DrawFrame(dc, frame);
    benchmark::DoNotOptimize(trace.Text().data());
  }
  DeleteDC(dc);
}
BENCHMARK(BM_TracedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
