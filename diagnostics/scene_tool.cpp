// nightfog-scene: builds the scene from the settings on its command line and prints
// either the scene tree or the GDI trace of the first frames, each drawn exactly as
// the saver's frame tick draws it.
#include <cstdio>
#include <string>

#include "diagnostics/scene_tool_options.h"
#include "saver/frame.h"
#include "saver/scene_assembly.h"
#include "saver/settings.h"
#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/trace.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFrameMargin = 2;  // the frame rectangle exceeds the client area by this

void ApplySettings(const SceneToolOptions& options) {
  settings::rollingPlane = options.rollingPlane;
  settings::flingStars = options.flingStars;
  settings::stars = options.stars;
  settings::solidStar = options.solidStar;
  settings::flatStar = options.flatStar;
  settings::pointStar = options.pointStar;
}

void PrintTree(const CCoordinates& node, int depth) {
  std::printf("%s%s\n", std::string(static_cast<size_t>(depth) * 2, ' ').c_str(), node.GetName());
  for (const CCoordinates* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) {
    PrintTree(*child, depth + 1);
  }
}

void PrintFrames(const SceneToolOptions& options) {
  win16::FileTrace trace(stdout);
  const HDC dc = win16::CreateTraceDC(&trace);
  const short right = static_cast<short>(options.width + kFrameMargin);
  const short bottom = static_cast<short>(options.height + kFrameMargin);
  for (long frame = 0; frame < options.frames; ++frame) {
    DrawFrameWithin(dc, -kFrameMargin, -kFrameMargin, right, bottom);
  }
  DeleteDC(dc);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = SceneToolOptions::Parse(argc, argv);
  if (!options) {
    std::fputs(kSceneToolUsage, stderr);
    return kUsageStatus;
  }
  ApplySettings(*options);
  BuildScene(settings::stars);
  if (options->tree) {
    PrintTree(sceneRoot, 0);
  } else {
    PrintFrames(*options);
  }
  return 0;
}
