// nightfog as a hack of the real XScreenSaver daemon, on an Xvfb of the test's own:
// selected, it draws over the screen; deactivated, its drawing is gone.

#include "tests/support/xscreensaver_session.h"

namespace {

using nightfog_test::Area;
using nightfog_test::kCommand;
using nightfog_test::ProcessesOf;
using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using namespace std::chrono_literals;

using XScreenSaverTest = nightfog_test::XScreenSaverSession;

TEST_F(XScreenSaverTest, SelectedHackDrawsOverTheScreenAndGoesAwayOnDeactivate) {
  ASSERT_NO_FATAL_FAILURE(StartDaemon());
  EXPECT_EQ(client_->CountPixels(client_->Root(), Whitish), 0);

  ASSERT_TRUE(RunAsUser({kCommand, "-select", "1"})) << Log();
  EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(client_->Root(), Whitish) > 0; }, 5s))
      << Log();
  EXPECT_NE(Log().find(hack_), std::string::npos) << Log();

  ASSERT_TRUE(RunAsUser({kCommand, "-deactivate"})) << Log();
  EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(client_->Root(), Whitish) == 0; }, 5s))
      << Log();
}

// The daemon starts one hack per monitor, each into a window of its own: every one of
// them draws, and none ends (the daemon would paint "crashed" over its monitor).
TEST_F(XScreenSaverTest, OneHackPerMonitorAndEachDraws) {
  // The first half takes the server's one output, so that no monitor encloses both.
  struct Half {
    const char* geometry;
    const char* output;
    Area area;
  };
  const std::vector<Half> kHalves = {{"320/85x480/127+0+0", "screen", {0, 0, 320, 480}},
                                     {"320/85x480/127+320+0", "none", {320, 0, 320, 480}}};
  for (size_t i = 0; i < kHalves.size(); ++i) {
    ASSERT_TRUE(RunCommand({"xrandr", "--setmonitor", "half" + std::to_string(i),
                            kHalves[i].geometry, kHalves[i].output},
                           server_->Name()));
  }
  ASSERT_NO_FATAL_FAILURE(StartDaemon());
  ASSERT_TRUE(RunAsUser({kCommand, "-select", "1"})) << Log();
  for (const Half& half : kHalves) {
    EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(client_->Root(), half.area, Whitish) > 0; }, 5s))
        << "nothing drawn on " << half.geometry << "\n" << Log();
  }
  // Each goes on drawing: a hack that ended would leave its monitor still.
  for (const Half& half : kHalves) {
    EXPECT_TRUE(AwaitNewPicturesIn(half.area, 10)) << "no more frames on " << half.geometry << "\n" << Log();
  }
  EXPECT_EQ(ProcessesOf(hack_).size(), kHalves.size()) << Log();
  EXPECT_EQ(Log().find("crashed"), std::string::npos) << Log();
}

}  // namespace
