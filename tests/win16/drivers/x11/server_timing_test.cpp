// A display server's display's sense of time, on the X11 display and an Xvfb of the test's own:
// waits keep their deadlines without drift, SIGTERM ends a wait that has none, and the
// frame-rate overlay shows over the frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "win16/drivers/kit/frame_rate_overlay.h"
#include "tests/win16/drivers/x11/x11_screen_fixture.h"
#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/windows.h"
#include "tests/support/x_session.h"

namespace win16 {
namespace {

using nightfog_test::Rgb;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

constexpr HWND kMainWindow = static_cast<HWND>(0x1234);  // the display only hands it back

class ServerTimingTest : public X11ScreenTest {
 protected:
  // Waits (handling nothing) until the deadline.
  void WaitUntilMs(uint32_t deadline) {
    InputEvent ignored;
    while (display_->WaitEvent(&ignored, deadline) == WaitResult::Event) {
    }
  }

  // One frame of a program that clears its window: all black.
  void DrawBlackFrame() {
    HDC dc = CreateDeviceDC(window_.get(), POINT{0, 0}, kWhole, nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, kScreenWidth + 1, kScreenHeight + 1);
    DeleteDC(dc);
    display_->Flush({});
  }

};

TEST_F(ServerTimingTest, WaitsKeepTheirDeadlinesWithoutDrift) {
  Open();
  uint32_t start = display_->NowMs();
  uint32_t deadline = start;
  for (int tick = 0; tick < 20; ++tick) {
    deadline += 50;
    WaitUntilMs(deadline);
    ASSERT_GE(display_->NowMs(), deadline);
  }
  // Twenty 50 ms ticks take one second, not twenty times a little more.
  EXPECT_LT(display_->NowMs() - start, 1000u + 25u);
}

TEST_F(ServerTimingTest, SigtermEndsAWaitWithoutDeadline) {
  Open();
  std::thread killer([] {
    std::this_thread::sleep_for(100ms);
    kill(getpid(), SIGTERM);
  });
  InputEvent event;
  uint32_t start = display_->NowMs();
  WaitResult result;
  do {
    result = display_->WaitEvent(&event, std::nullopt);
  } while (result == WaitResult::Event && event.kind != InputKind::Terminate);
  killer.join();
  EXPECT_EQ(event.kind, InputKind::Terminate);
  EXPECT_LT(display_->NowMs() - start, 1000u);
}

TEST_F(ServerTimingTest, TheFrameRateShowsInTheBottomLeftCornerOverEveryFrame) {
  DriverRequest request;
  request.showFrameRate = true;
  Open(request);
  window_ = display_->OpenWindow(kMainWindow, kWhole, "", WS_POPUP, WS_EX_TOPMOST);
  ASSERT_TRUE(window_);
  window_->Show(true);
  // Frames for a little over a second, so that the overlay has a rate to show.
  uint32_t end = display_->NowMs() + 1200;
  while (display_->NowMs() < end) {
    DrawBlackFrame();
    WaitUntilMs(display_->NowMs() + 20);
  }
  auto inOverlay = [](int x, int y) {
    return x < FrameRateOverlay::kWidth && y >= kScreenHeight - FrameRateOverlay::kHeight;
  };
  EXPECT_TRUE(WaitUntil([&] {
    int w = 0;
    int h = 0;
    std::vector<Rgb> pixels = client_->Capture(client_->Root(), &w, &h);
    int whiteInside = 0;
    int whiteOutside = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!pixels[static_cast<size_t>(y) * w + x].IsWhitish()) continue;
        (inOverlay(x, y) ? whiteInside : whiteOutside) += 1;
      }
    }
    return whiteInside > 50 && whiteOutside == 0;
  }, 1s));
}

}  // namespace
}  // namespace win16
