// The saver ends on any pointer movement beyond its threshold, also when the pointer
// jumps to an absolute position, as remote desktops, tablets and touch screens move it,
// and already on its first move.
#include "tests/support/desktop_session.h"

namespace {

using PointerJumpTest = nightfog_test::DesktopSession;

TEST_F(PointerJumpTest, AJumpWithinTheThresholdKeepsTheSaverOneBeyondEndsIt) {
  // The pointer rests at a known place before the saver takes it as reference.
  ASSERT_TRUE(Xdotool({"mousemove", "10", "10"}));
  Start({"/s"});
  ExpectDrawingWithinASecond();

  ASSERT_TRUE(Xdotool({"mousemove", "12", "11"}));
  EXPECT_TRUE(AwaitNewFrames()) << "the saver stopped drawing\n" << Output();
  EXPECT_TRUE(program_->Running()) << Output();

  ASSERT_TRUE(Xdotool({"mousemove", "400", "400"}));
  ExpectExitStatus(0);
}

// The pointer's place when the saver appears is the reference: the very first move
// beyond the threshold ends it, as on Wayland.
TEST_F(PointerJumpTest, TheFirstMoveBeyondTheThresholdEndsTheSaver) {
  ASSERT_TRUE(Xdotool({"mousemove", "10", "10"}));
  Start({"/s"});
  ExpectDrawingWithinASecond();
  ASSERT_TRUE(Xdotool({"mousemove", "200", "150"}));
  ExpectExitStatus(0);
}

}  // namespace
