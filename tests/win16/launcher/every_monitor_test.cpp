// The full-screen saver on two monitors that only Xinerama describes (an Xephyr with two
// screens, nested in an Xvfb): both are covered, and input on either ends the saver.
#include "tests/support/desktop_session.h"

namespace {

using nightfog_test::Area;
using nightfog_test::Rgb;
using nightfog_test::WaitUntil;
using nightfog_test::XServer;
using namespace std::chrono_literals;

// Xinerama joins the screens side by side, in this order.
const std::vector<std::string> kScreens{"1280x720", "1024x768"};
const std::vector<Area> kMonitors{{0, 0, 1280, 720}, {1280, 0, 1024, 768}};
// The desktop's stipple makes half of a monitor's pixels white; the saver's drawing and
// black cover far fewer.
constexpr int kCoveredShareOfLitPixels = 100;  // at most one pixel in a hundred

bool Lit(const Rgb& p) { return !p.IsBlack(); }

class EveryMonitorTest : public nightfog_test::DesktopSession {
 protected:
  void SetUp() override {
    std::string error;
    server_ = XServer::Start(2400, 900, &error);
    ASSERT_TRUE(server_) << error;
    nested_ = XServer::StartNested(server_->Name(), kScreens, &error);
    ASSERT_TRUE(nested_) << error;
    Connect(nested_->Name());
  }

  bool Covered(const Area& monitor) {
    return client_->CountPixels(client_->Root(), monitor, Lit) <=
           monitor.width * monitor.height / kCoveredShareOfLitPixels;
  }
};

TEST_F(EveryMonitorTest, TheSaverCoversBothMonitorsAndAClickOnTheSecondEndsIt) {
  const Area& second = kMonitors[1];
  for (const Area& monitor : kMonitors) ASSERT_FALSE(Covered(monitor));
  // The pointer rests on the second monitor before the saver starts.
  ASSERT_TRUE(Xdotool({"mousemove", std::to_string(second.x + second.width / 2),
                       std::to_string(second.y + second.height / 2)}));
  Start({"/s"});
  ExpectDrawingWithinASecond();
  for (size_t i = 0; i < kMonitors.size(); ++i) {
    EXPECT_TRUE(WaitUntil([&] { return Covered(kMonitors[i]); }, 2s))
        << "monitor " << i << " still shows the desktop\n" << Output();
  }
  ASSERT_TRUE(Xdotool({"click", "1"}));
  ExpectExitStatus(0);
}

}  // namespace
