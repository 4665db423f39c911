// nightfog as a hack of the real XScreenSaver daemon, on an Xvfb of the test's own:
// selected, it draws over the screen; deactivated, its drawing is gone.
#include "xscreensaver_session.h"

namespace {

using nightfog_test::kCommand;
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

}  // namespace
