// nightfog-desktop on an X server of the test's own: the Desktop dialog shows, and its
// Test button starts the saver full screen on the same display, which input ends.
#include <fstream>

#include "tests/support/desktop_session.h"

namespace nightfog_test {
namespace {

class DesktopProgramOnX11 : public DesktopSession {
 protected:
  // A mapped window over the whole screen: the saver's (the dialog is smaller).
  bool SaverShown() {
    for (const auto& [window, title] : client_->MappedTopLevelWindows()) {
      int width = 0;
      int height = 0;
      client_->WindowSize(window, &width, &height);
      if (width == kScreenWidth && height == kScreenHeight) return true;
    }
    return false;
  }
};

TEST_F(DesktopProgramOnX11, TheDialogShowsAndTestStartsTheSaver) {
  std::ofstream(windir_ + "/win.ini") << "[windows]\r\nScreenSaveActive=1\r\n";
  Start({});
  unsigned long dialog = client_->AwaitWindow("Desktop", 10s);
  ASSERT_NE(dialog, 0ul) << Output();
  EXPECT_FALSE(SaverShown()) << "a saver before Test";
  ASSERT_TRUE(Xdotool({"key", "alt+t"}));
  EXPECT_TRUE(WaitUntil([&] { return SaverShown() && RootShowsWhite(); }, 10s)) << Output();
  EXPECT_TRUE(program_->Running()) << "the dialog went away with Test\n" << Output();
  // Input ends the saver, not the dialog.
  ASSERT_TRUE(Xdotool({"mousemove", "10", "10"}));
  ASSERT_TRUE(Xdotool({"mousemove", "300", "200"}));
  EXPECT_TRUE(WaitUntil([&] { return !SaverShown(); }, 10s)) << Output();
  EXPECT_TRUE(program_->Running()) << Output();
  // Without a window manager the focus went with the saver's window: give it back.
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", WindowIdArgument(dialog)}));
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  ExpectExitStatus(1, 5s);
}

}  // namespace
}  // namespace nightfog_test
