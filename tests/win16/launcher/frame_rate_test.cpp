// The -fps overlay counts the program's frames: windows that come and go over the
// saver make the server expose it and the layer send more, but no more frames are drawn.
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/desktop_session.h"
#include "win16/drivers/kit/frame_rate_overlay.h"

namespace {

using namespace std::chrono_literals;
using nightfog_test::Area;
using nightfog_test::Rgb;

// The frame rate the overlay in the bottom-left corner of the root shows: the first
// "N.N fps" whose rendering matches the captured pixels, column by column up to the
// text's last lit column (what follows, the load, is left out).
std::optional<double> ShownFramesPerSecond(const std::vector<Rgb>& shown) {
  constexpr int kWidth = win16::FrameRateOverlay::kWidth;
  constexpr int kHeight = win16::FrameRateOverlay::kHeight;
  if (shown.size() != static_cast<size_t>(kWidth * kHeight)) return std::nullopt;
  win16::FrameRateOverlay overlay;
  for (int tenths = 0; tenths <= 1000; ++tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f fps", tenths / 10.0);
    const win16::Surface& candidate = overlay.Render(text);
    int lastLit = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (candidate.At(x, y) != 0) lastLit = std::max(lastLit, x);
      }
    }
    bool same = lastLit >= 0;
    for (int y = 0; same && y < kHeight; ++y) {
      for (int x = 0; same && x <= lastLit; ++x) {
        same = (candidate.At(x, y) != 0) == shown[static_cast<size_t>(y * kWidth + x)].IsWhitish();
      }
    }
    if (same) return tenths / 10.0;
  }
  return std::nullopt;
}

using FrameRateTest = nightfog_test::DesktopSession;

TEST_F(FrameRateTest, WindowsComingAndGoingOverTheSaverAddNoFrames) {
  Start({"-root", "-fps"});
  ExpectDrawingWithinASecond();
  // A window mapped and unmapped every 100 ms, away from the overlay.
  const Area passing{200, 100, 120, 120};
  auto until = std::chrono::steady_clock::now() + 3500ms;
  while (std::chrono::steady_clock::now() < until) {
    unsigned long window = client_->CreateCoveringWindow(passing, 0x3060a0);
    std::this_thread::sleep_for(50ms);
    client_->DestroyWindow(window);
    std::this_thread::sleep_for(50ms);
  }
  const Area corner{0, kScreenHeight - win16::FrameRateOverlay::kHeight,
                    win16::FrameRateOverlay::kWidth, win16::FrameRateOverlay::kHeight};
  std::optional<double> fps = ShownFramesPerSecond(client_->Capture(client_->Root(), corner));
  ASSERT_TRUE(fps) << "no frame rate readable in the bottom-left corner\n" << Output();
  // The frame timer ticks every 50 ms: 20 frames a second, give or take a late tick.
  EXPECT_GE(*fps, 17.0);
  EXPECT_LE(*fps, 21.0);
}

}  // namespace
