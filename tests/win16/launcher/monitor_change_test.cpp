// The full-screen saver follows the screen while it runs: after the screen grows
// (xrandr -s on a resizable nested server), it covers the new area too.
#include "tests/support/desktop_session.h"

namespace {

using nightfog_test::Area;
using nightfog_test::Rgb;
using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using nightfog_test::XServer;
using namespace std::chrono_literals;

constexpr unsigned long kCoverRgb = 0x21C35A;  // a colour nightfog never draws
const Area kNewArea{400, 300, 200, 150};       // outside the 320x240 the saver began on

class MonitorChangeTest : public nightfog_test::DesktopSession {
 protected:
  void SetUp() override {
    std::string error;
    server_ = XServer::Start(kScreenWidth, kScreenHeight, &error);
    ASSERT_TRUE(server_) << error;
    nested_ = XServer::StartResizable(server_->Name(), "320x240", &error);
    ASSERT_TRUE(nested_) << error;
    Connect(nested_->Name());
  }

  int CoverPixels() {
    return client_->CountPixels(client_->Root(), kNewArea, [](const Rgb& p) {
      return static_cast<unsigned long>((p.r << 16) | (p.g << 8) | p.b) == kCoverRgb;
    });
  }
};

TEST_F(MonitorChangeTest, TheSaverCoversTheScreenAfterItGrows) {
  Start({"/s"});
  ExpectDrawingWithinASecond();
  ASSERT_TRUE(RunCommand({"xrandr", "-s", "640x480"}, display_));
  // Another program's window where the screen grew goes under the saver.
  unsigned long cover = client_->CreateCoveringWindow(kNewArea, kCoverRgb);
  EXPECT_TRUE(WaitUntil([&] { return CoverPixels() == 0; }, 2s))
      << CoverPixels() << " pixels of the new area show another window\n" << Output();
  EXPECT_TRUE(program_->Running()) << Output();
  client_->DestroyWindow(cover);
}

}  // namespace
