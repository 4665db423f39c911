// The power meter: F1 shows how many thousand points the last ten seconds projected,
// once per two meter periods, and never dismisses the saver.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "saver/saver_proc.h"
#include "tests/support/nightfog_process.h"
#include "win16/gdi/png.h"

namespace nightfog_test {
namespace {

TEST(PowerMeter, TextGivesThousandsOfPointsWithOneDecimal) {
  const std::pair<uint32_t, const char*> kCases[] = {
      {0, "Your machine power is   0.0"},
      {1234, "Your machine power is   1.2"},
      {123456, "Your machine power is 123.5"},
      {4294967295u, "Your machine power is 4294967.3"},
  };
  for (auto [count, text] : kCases) {
    char buffer[64];
    FormatMachinePower(count, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, text) << count;
  }
}

// The box's caption bar is the only navy on the screen: the saver draws grey and white
// on black.
std::optional<bool> ShowsABox(const std::string& snapshot) {
  win16::Surface screen;
  if (!win16::ReadPng(snapshot.c_str(), &screen)) return std::nullopt;
  constexpr uint32_t kCaptionNavy = 0x000080;
  int navy = 0;
  for (uint32_t pixel : screen.pixels) navy += pixel == kCaptionNavy;
  return navy > 100;
}

TEST(PowerMeter, F1ShowsTheMeterAfterAPeriodAndThenRestsForTwoPeriods) {
  Sandbox sandbox;
  auto shot = [&](const char* name) { return sandbox.Root() + "/" + name; };
  const std::string script =
      "5000 key F1\n"
      "5100 snapshot " + shot("first-ten-seconds.png") + "\n"
      "10500 key F1\n"
      "10600 snapshot " + shot("after-first-period.png") + "\n"
      "10700 key RETURN\n"
      "10800 key F1\n"
      "10900 snapshot " + shot("right-after.png") + "\n"
      "20500 key F1\n"
      "20600 snapshot " + shot("one-period-later.png") + "\n"
      "30500 key F1\n"
      "30600 snapshot " + shot("two-periods-later.png") + "\n"
      "30700 key RETURN\n";
  constexpr int kFrames = 640;  // 32 seconds
  RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .script = script, .frames = kFrames});
  ASSERT_TRUE(run.exited) << run.errorOutput;
  EXPECT_EQ(run.status, 0) << run.errorOutput;
  EXPECT_EQ(run.Frames(), kFrames) << "F1 or the box's RETURN dismissed the saver";
  EXPECT_EQ(ShowsABox(shot("first-ten-seconds.png")), false);
  EXPECT_EQ(ShowsABox(shot("after-first-period.png")), true);
  EXPECT_EQ(ShowsABox(shot("right-after.png")), false);
  EXPECT_EQ(ShowsABox(shot("one-period-later.png")), false);
  EXPECT_EQ(ShowsABox(shot("two-periods-later.png")), true);
}

}  // namespace
}  // namespace nightfog_test
