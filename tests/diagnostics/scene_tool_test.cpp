// Runs the built nightfog-scene and checks its traces against the scene it prints.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::string& arguments) {
  // One file per test process: ctest runs the cases side by side.
  const std::string errFile =
      testing::TempDir() + "scene_tool_stderr_" + std::to_string(getpid()) + ".txt";
  const std::string command =
      std::string(NIGHTFOG_SCENE_TOOL) + " " + arguments + " 2>" + errFile;
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* err = fopen(errFile.c_str(), "r")) {
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, err)) > 0;) run.err.append(chunk, n);
    fclose(err);
  }
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string FirstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

// Polylines and pixels one frame must show: one polyline per figure outline.
struct Expected {
  int polylines = 0;
  int pixels = 0;
};

Expected FromTree(const std::string& tree) {
  const std::map<std::string, Expected> perNode = {
      {"RootGrid", {22, 0}},          {"Stereo Left Plane", {2, 0}},
      {"Stereo Right Plane", {2, 0}}, {"Rolling Ball", {3, 0}},
      {"Rolling Star", {1, 0}},       {"Come On Ball", {3, 0}},
      {"Come On Star", {1, 0}},       {"Come On Point Star", {0, 1}},
      {"Come On CShapePoint", {0, 1}},
  };
  Expected total;
  for (const std::string& line : Lines(tree)) {
    const auto found = perNode.find(line.substr(line.find_first_not_of(' ')));
    if (found == perNode.end()) continue;
    total.polylines += found->second.polylines;
    total.pixels += found->second.pixels;
  }
  return total;
}

// Splits the trace into frames, each starting with its Rectangle.
std::vector<std::vector<std::string>> Frames(const std::string& trace) {
  std::vector<std::vector<std::string>> frames;
  for (const std::string& line : Lines(trace)) {
    if (FirstWord(line) == "Rectangle") frames.emplace_back();
    if (frames.empty()) return {};
    frames.back().push_back(line);
  }
  return frames;
}

void ExpectFramesMatchTheTree(const std::string& settings, int frameCount) {
  const ToolRun tree = RunTool(settings + " --tree");
  ASSERT_EQ(tree.status, 0) << tree.err;
  const Expected expected = FromTree(tree.out);
  const ToolRun trace = RunTool(settings + " --frames " + std::to_string(frameCount));
  ASSERT_EQ(trace.status, 0) << trace.err;
  const auto frames = Frames(trace.out);
  ASSERT_EQ(frames.size(), static_cast<size_t>(frameCount)) << settings;
  for (const auto& frame : frames) {
    EXPECT_EQ(frame.front(), "Rectangle -2 -2 642 482");
    int polylines = 0;
    int pixels = 0;
    for (const std::string& line : frame) {
      if (FirstWord(line) == "Polyline") ++polylines;
      if (FirstWord(line) == "SetPixel") {
        ++pixels;
        EXPECT_EQ(line.substr(line.size() - 7), " FFFFFF");
      }
    }
    EXPECT_EQ(polylines, expected.polylines) << settings;
    EXPECT_EQ(pixels, expected.pixels) << settings;
  }
  EXPECT_EQ(RunTool(settings + " --frames " + std::to_string(frameCount)).out, trace.out);
}

TEST(SceneTool, FlingStarsFramesDrawEveryShapeOfTheTree) {
  ExpectFramesMatchTheTree("", 10);
  ExpectFramesMatchTheTree("--model fling --stars 38 --solid 1 --flat 1 --point 1", 30);
}

TEST(SceneTool, RollingPlaneFramesDrawEveryShapeOfTheTree) {
  ExpectFramesMatchTheTree("--model rolling", 10);
  ExpectFramesMatchTheTree("--model rolling --stars 38 --solid 1", 30);
}

TEST(SceneTool, DefaultTreeIsTheFlingStarsOfTheDefaultSettings) {
  const ToolRun run = RunTool("--tree");
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Root Coordinates");
  EXPECT_EQ(lines[1], "  Vesko");
  for (size_t i = 2; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i], "    Come On CShapePoint");
    EXPECT_TRUE(lines[i + 1] == "    Come On Star" || lines[i + 1] == "    Come On Point Star");
  }
}

TEST(SceneTool, RollingPlaneTreeNestsFiguresUnderTheirLeaps) {
  const ToolRun run = RunTool("--model rolling --stars 2 --solid 1 --flat 0 --tree");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "Root Coordinates\n"
            "  StereoPlane\n"
            "    RootGrid\n"
            "      Jump Ball\n"
            "        Rolling Ball\n"
            "      Jump Ball\n"
            "        Rolling Ball\n"
            "      CCoordinates\n"
            "        Stereo Right Plane\n"
            "        Stereo Left Plane\n");
}

TEST(SceneTool, SizeFramesCountAndEmptyModel) {
  const ToolRun sized = RunTool("--model none --size 100x50 --frames 3");
  ASSERT_EQ(sized.status, 0);
  EXPECT_EQ(sized.out, "Rectangle -2 -2 102 52\nRectangle -2 -2 102 52\nRectangle -2 -2 102 52\n");
  EXPECT_EQ(RunTool("--frames 0").out, "");
  EXPECT_EQ(RunTool("--model fling --solid 0 --flat 0 --point 0 --tree").out, "Root Coordinates\n");
}

TEST(SceneTool, BadArgumentsGiveUsageAndStatusTwo) {
  const char* bad[] = {"--bogus",        "--stars",        "--stars x",       "--stars 40000",
                       "--solid 2",      "--flat -1",      "--model plane",   "--size 10",
                       "--size 0x10",    "--size 10x",     "--frames -1",     "--size 40000x10",
                       "stray"};
  for (const char* arguments : bad) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err.find("usage: nightfog-scene"), std::string::npos) << arguments;
  }
}

}  // namespace
