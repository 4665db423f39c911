// Deactivated by the real XScreenSaver daemon, nightfog goes away quietly: the daemon
// kills it and destroys the window it drew into, and nothing it does then may show as
// an X error in the daemon's log.
#include "tests/support/xscreensaver_session.h"

namespace {

using nightfog_test::kCommand;
using nightfog_test::ProcessesOf;
using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using namespace std::chrono_literals;

// The error showed on every deactivation; a few in a row also catch a race.
constexpr int kDeactivations = 3;

using XScreenSaverDeactivateTest = nightfog_test::XScreenSaverSession;

TEST_F(XScreenSaverDeactivateTest, LeavesNoXErrorInTheDaemonsLog) {
  ASSERT_NO_FATAL_FAILURE(StartDaemon());
  for (int i = 0; i < kDeactivations; ++i) {
    ASSERT_TRUE(RunAsUser({kCommand, "-select", "1"})) << Log();
    ASSERT_TRUE(WaitUntil([&] { return client_->CountPixels(client_->Root(), Whitish) > 0; }, 5s))
        << Log();
    ASSERT_TRUE(RunAsUser({kCommand, "-deactivate"})) << Log();
    ASSERT_TRUE(WaitUntil([&] { return ProcessesOf(hack_).empty(); }, 5s)) << Log();
  }
  EXPECT_EQ(Log().find("X Error"), std::string::npos) << Log();
}

}  // namespace
