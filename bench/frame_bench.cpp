// The cost of one frame tick for the heaviest scenes a user can configure, beside a
// bare loop of projections: the frame tick should stay far below the 50 ms interval,
// and the whole pipeline should reach at least half the bare projection rate.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "eye/eye_sdk3.h"
#include "saver/frame.h"
#include "saver/scene_assembly.h"
#include "saver/settings.h"
#include "win16/crt/crt.h"
#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"

namespace {

constexpr int16_t kMostObjects = 38;
constexpr short kClientWidth = 640;
constexpr short kClientHeight = 480;

enum class Model { kFlingStars, kRollingPlane };

CCoordinates* BuildHeaviest(Model model) {
  settings::solidStar = 1;
  settings::flatStar = 1;
  settings::pointStar = 1;
  settings::rollingPlane = model == Model::kRollingPlane;
  settings::flingStars = model == Model::kFlingStars;
  crt::srand(1);
  return model == Model::kFlingStars ? BuildFlingStars(kMostObjects)
                                     : BuildRollingPlane(kMostObjects);
}

void FrameTick(benchmark::State& state, Model model) {
  CCoordinates* scene = BuildHeaviest(model);
  sceneRoot.AddHead(scene);
  uint64_t calls = 0;
  const HDC dc = win16::CreateCountingDC(&calls);
  projectionCount = 0;
  for (auto _ : state) DrawFrameWithin(dc, -2, -2, kClientWidth + 2, kClientHeight + 2);
  const double frames = static_cast<double>(state.iterations());
  state.counters["projections/s"] =
      benchmark::Counter(static_cast<double>(projectionCount), benchmark::Counter::kIsRate);
  state.counters["projections/frame"] = static_cast<double>(projectionCount) / frames;
  state.counters["GDI calls/frame"] = static_cast<double>(calls) / frames;
  DeleteDC(dc);
  delete scene->Detach();
}

// The frame's own eye looks along z with angle 0, where the run-time library's sine
// and cosine take their quickest path; every eye clone that reaches a tumbling shape
// carries an angle instead. Both are measured.
void BareProjection(benchmark::State& state, CAngle angle) {
  CEyeSDK3 eye(0, kClientWidth + 4, kClientHeight + 4);
  eye.placement.position = {0.0, 0.0, -500.0};
  eye.placement.angle = angle;
  CVector points[64];
  for (int i = 0; i < 64; ++i) points[i] = CVector(i * 7.0 - 200.0, 150.0 - i * 5.0, i * 40.0);
  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(eye.Project(points[next]));
    next = (next + 1) & 63;
  }
  state.counters["projections/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(FrameTick, FlingStarsAllKinds38, Model::kFlingStars)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameTick, RollingPlaneBallsAndStars38, Model::kRollingPlane)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BareProjection, FrameEye, CAngle(0.0, 0.0, 0.0));
BENCHMARK_CAPTURE(BareProjection, TumblingClone, CAngle(-37.0, -211.0, -48.0));

BENCHMARK_MAIN();
