// The full-screen saver is topmost: a window another program maps over it goes under it
// at once, and the saver's own password dialog stays over both.
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/desktop_session.h"

namespace {

using nightfog_test::Area;
using nightfog_test::Rgb;
using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using namespace std::chrono_literals;

constexpr unsigned long kCoverRgb = 0x21C35A;  // a colour nightfog never draws
// More white than the scene ever shows: the face of a dialog.
constexpr int kDialogWhite = 5000;

class SaverStackingTest : public nightfog_test::DesktopSession {
 protected:
  int CoverPixels() {
    return client_->CountPixels(client_->Root(), [](const Rgb& p) {
      return static_cast<unsigned long>((p.r << 16) | (p.g << 8) | p.b) == kCoverRgb;
    });
  }

  // Over the middle of the screen, where the password dialog shows.
  unsigned long Cover() {
    return client_->CreateCoveringWindow(
        Area{kScreenWidth / 4, kScreenHeight / 4, kScreenWidth / 2, kScreenHeight / 2}, kCoverRgb);
  }
};

// Recording the run changes nothing of how the desktop shows the windows.
TEST_F(SaverStackingTest, AWindowMappedOverTheSaverGoesUnderIt) {
  const std::vector<std::vector<std::string>> runs = {{"/s"}, {"--gif", windir_ + "/run.gif", "/s"}};
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front());
    Start(args);
    ExpectDrawingWithinASecond();
    unsigned long cover = Cover();
    EXPECT_TRUE(WaitUntil([&] { return CoverPixels() == 0; }, 1s))
        << CoverPixels() << " pixels of the covering window show\n" << Output();
    EXPECT_TRUE(program_->Running()) << Output();
    client_->DestroyWindow(cover);
    program_->Signal(SIGTERM);
    ExpectExitStatus(0, 1s);
  }
}

TEST_F(SaverStackingTest, ThePasswordDialogStaysOverTheSaverAndWhatWentUnderIt) {
  std::ofstream(windir_ + "/control.ini") << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n";
  ASSERT_TRUE(Xdotool({"mousemove", "10", "10"}));
  Start({"/s"});
  ExpectDrawingWithinASecond();
  ASSERT_TRUE(Xdotool({"mousemove", "12", "12"}));  // the reference
  ASSERT_TRUE(Xdotool({"mousemove", "300", "300"}));
  ASSERT_TRUE(WaitUntil([&] { return client_->CountPixels(client_->Root(), Whitish) > kDialogWhite; },
                        2s))
      << Output();
  unsigned long cover = Cover();
  EXPECT_TRUE(WaitUntil([&] { return CoverPixels() == 0; }, 1s))
      << CoverPixels() << " pixels of the covering window show\n" << Output();
  EXPECT_GT(client_->CountPixels(client_->Root(), Whitish), kDialogWhite) << "the dialog went under";
  EXPECT_TRUE(program_->Running()) << Output();
  client_->DestroyWindow(cover);
}

}  // namespace
