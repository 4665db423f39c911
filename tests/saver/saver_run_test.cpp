// The saver run headless: the frames it draws for the settings in control.ini, compared
// with what nightfog-scene draws for the same settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/nightfog_process.h"

namespace nightfog_test {
namespace {

// The saver and the scene tool must both draw this many frames, because their drawing lines are
// compared as whole lists.
constexpr int kFrames = 4;

// Takes its arguments by value so that the frame count and size can be appended to the copy. The
// size has to equal the headless screen's 640 x 480, or the coordinates of the two traces would
// differ.
std::vector<std::string> SceneToolLines(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--frames", std::to_string(kFrames), "--size", "640x480"});
  return DrawingLinesOf(RunSceneTool(arguments));
}

// One configuration spelled twice: as the text of control.ini and as scene tool arguments. A
// change to one needs the same change in the other.
struct SettingsCase {
  const char* name;
  const char* settings;  // control.ini; nullptr for none at all
  std::vector<std::string> sceneArguments;
};

// Cases with an empty argument list also check that the saver's defaults equal the tool's. The
// lower-case section and key show that names match in either case, and the counts 50 and -5 must
// reach the scene without the dialog's limits of 38 and 0.
const SettingsCase kSettingsCases[] = {
    {"no file", nullptr, {}},
    {"other sections only", "[Desktop]\r\nPattern=(None)\r\n", {}},
    {"rolling plane", "[ScreenSaver.Vesko]\r\nRolling Plane=1\r\nFling Stars=0\r\n",
     {"--model", "rolling"}},
    {"rolling plane with balls", "[ScreenSaver.Vesko]\nRolling Plane=1\nFling Stars=0\nSolid Star=1\nStars=12\n",
     {"--model", "rolling", "--solid", "1", "--stars", "12"}},
    {"hand-edited stars beyond the dialog's limit", "[ScreenSaver.Vesko]\r\nStars=50\r\n",
     {"--stars", "50"}},
    {"negative stars", "[screensaver.vesko]\r\nstars=-5\r\n", {"--stars", "-5"}},
    {"balls only", "[ScreenSaver.Vesko]\r\nSolid Star=1\r\nFlat Star=0\r\nPoint Star=0\r\n",
     {"--solid", "1", "--flat", "0", "--point", "0"}},
    {"no model", "[ScreenSaver.Vesko]\r\nFling Stars=0\r\n", {"--model", "none"}},
};

TEST(SaverRun, DrawsTheFramesOfTheSceneToolForTheSameSettings) {
  for (const SettingsCase& c : kSettingsCases) {
    Sandbox sandbox;
    // With nullptr nothing is written, which is not the same as writing an empty file.
    if (c.settings) sandbox.WriteSettings(c.settings);
    RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .frames = kFrames});
    ASSERT_TRUE(run.exited) << c.name << "\n" << run.errorOutput;
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.Frames(), kFrames) << c.name;
    std::vector<std::string> expected = SceneToolLines(c.sceneArguments);
    // Without this check, a tool that drew nothing would match a saver that drew nothing.
    ASSERT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(run.DrawingLines(), expected) << c.name;
  }
}

TEST(SaverRun, FrameRectangleOverhangsTheScreenAndTheBackgroundIsErased) {
  Sandbox sandbox;
  RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .frames = 1});
  ASSERT_EQ(run.status, 0) << run.errorOutput;
  // The erase is looked for in the whole trace, since the drawing lines checked below begin with
  // the frame's rectangle.
  EXPECT_NE(run.trace.find("FillRect 0 0 640 480\n"), std::string::npos) << run.trace;
  // Calling front() on an empty vector is undefined, so the test has to stop here first.
  ASSERT_FALSE(run.DrawingLines().empty());
  // Two pixels over on each side: from -2 to 640 + 2 and 480 + 2.
  EXPECT_EQ(run.DrawingLines().front(), "Rectangle -2 -2 642 482");
}

// A file no dialog could write: binary bytes, a huge line, numbers out of range, CRLF.
TEST(SaverRun, GarbageSettingsStillBuildAndAnimate) {
  std::string settings = "\x01\x02\xff[ScreenSaver.Vesko]\r\n";
  settings += "Speed=abc\r\n";                      // reads as 0: the fastest timer
  settings += "Stars=99999999999\r\n";               // wraps to 16 bits
  settings += "Flat Star=-1\r\n";
  settings += "Junk=" + std::string(1 << 20, 'x') + "\r\n";
  // The explicit length 3 keeps the zero bytes; built from the bare literal, the string would end
  // at the first one and be empty.
  settings += std::string("\0\0\0", 3) + "\r\n[Other]\r\nStars=1\r\n";
  Sandbox sandbox;
  sandbox.WriteSettings(settings);
  RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .frames = 3});
  ASSERT_TRUE(run.exited) << run.errorOutput;
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.Frames(), 3);
  // Running the saver must leave the file byte for byte as it was.
  EXPECT_EQ(sandbox.ReadSettings(), settings);
}

// The run ends normally only after its second frame tick has been handled.
TEST(SaverRun, TheLargestStarCountBuildsAndAnimates) {
  // 32767 is the largest value a signed 16-bit integer holds. Tracing is off here, so the test
  // rests on the exit status alone.
  for (const char* model : {"Fling Stars=1", "Rolling Plane=1"}) {
    Sandbox sandbox;
    sandbox.WriteSettings(std::string("[ScreenSaver.Vesko]\nStars=32767\n") + model + "\n");
    RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .frames = 2, .trace = false});
    ASSERT_TRUE(run.exited) << model << run.errorOutput;
    EXPECT_EQ(run.status, 0) << model << run.errorOutput;
  }
}

}  // namespace
}  // namespace nightfog_test
