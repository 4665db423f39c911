// The configuration dialog under a window manager keeps its size: made larger, it would
// show what lies beneath in the rest of the window.
#include <thread>

#include "desktop_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

using DialogWindowTest = nightfog_test::DesktopSession;

TEST_F(DialogWindowTest, TheDialogKeepsItsSize) {
  auto manager = ChildProcess::Start({"openbox"}, {"DISPLAY=" + display_, "HOME=" + windir_},
                                     windir_ + "/manager.txt");
  ASSERT_TRUE(manager);
  ASSERT_TRUE(WaitUntil([&] { return RunCommand({"wmctrl", "-m"}, display_, 1s); }, 5s));
  Start({"/c"});
  unsigned long dialog = 0;
  ASSERT_TRUE(WaitUntil([&] { return (dialog = client_->FindWindowNamed("Configer Vesko")) != 0; }, 3s))
      << Output();
  int width = 0;
  int height = 0;
  client_->WindowSize(dialog, &width, &height);
  // Asked for the whole screen, as maximizing asks; the window manager keeps to the hints.
  ASSERT_TRUE(Xdotool({"windowsize", std::to_string(dialog), std::to_string(kScreenWidth),
                       std::to_string(kScreenHeight)}));
  std::this_thread::sleep_for(500ms);
  int afterWidth = 0;
  int afterHeight = 0;
  client_->WindowSize(dialog, &afterWidth, &afterHeight);
  EXPECT_EQ(afterWidth, width);
  EXPECT_EQ(afterHeight, height);
  program_.reset();
}

}  // namespace
