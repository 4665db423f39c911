// nightfog-scene: builds the scene from the settings on its command line and prints
// either the scene tree or the GDI trace of the first frames, each drawn exactly as
// the saver's frame tick draws it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "diagnostics/scene_tool_help.h"
#include "diagnostics/scene_tool_options.h"
#include "saver/frame.h"
#include "saver/scene_assembly.h"
#include "saver/settings.h"
#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/trace.h"
#include "win16/kernel/exit_status.h"
#include "win16/kernel/output_file.h"

namespace {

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
  SceneToolOptions options;
  std::string error;
  if (!ParseSceneToolOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), SceneToolUsage().c_str());
    return win16::kExitRefused;
  }
  if (options.help) {
    std::fputs(SceneToolHelp().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", kSceneToolName, SCENE_TOOL_VERSION);
    return 0;
  }
  ApplySettings(options);
  BuildScene(settings::stars);
  win16::ReportOversizeWritesAsErrors();
  if (options.tree) {
    PrintTree(sceneRoot, 0);
  } else {
    PrintFrames(options);
  }
  // A full disk or a file size limit must not pass for a complete trace.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "nightfog-scene: cannot write the standard output: %s\n",
                 errno != 0 ? std::strerror(errno) : "a write failed");
    return win16::kExitOutputFailed;
  }
  return 0;
}
