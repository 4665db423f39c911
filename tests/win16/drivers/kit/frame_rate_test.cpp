// The -fps overlay: what it counts and that it draws.
#include "win16/drivers/kit/frame_rate_overlay.h"

#include <gtest/gtest.h>

namespace win16 {
namespace {

TEST(FrameRateMeter, CountsFramesAndBusyShareOverEachSecond) {
  FrameRateMeter meter;
  EXPECT_FALSE(meter.Update(5000000));  // the first call starts the period
  for (int i = 0; i < 20; ++i) meter.Frame();
  meter.Idle(900000);
  EXPECT_FALSE(meter.Update(5500000));
  EXPECT_TRUE(meter.Update(6000000));
  EXPECT_EQ(meter.Text(), "20.0 fps  load 10%");
  // A new period starts from nothing.
  meter.Idle(2000000);  // more idle than time (rounding of the clocks): load 0, not negative
  EXPECT_TRUE(meter.Update(7000000));
  EXPECT_EQ(meter.Text(), "0.0 fps  load 0%");
}

TEST(FrameRateOverlay, DrawsTheTextWhiteOnBlack) {
  FrameRateOverlay overlay;
  const Surface& pixels = overlay.Render("20.0 fps  load 3%");
  ASSERT_EQ(pixels.width, FrameRateOverlay::kWidth);
  int white = 0;
  int other = 0;
  for (uint32_t p : pixels.pixels) {
    if (p == 0xFFFFFF) {
      ++white;
    } else if (p != 0) {
      ++other;
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_EQ(other, 0);
  // The right end stays clear: the text fits.
  for (int y = 0; y < pixels.height; ++y) EXPECT_EQ(pixels.At(pixels.width - 1, y), 0u);
}

}  // namespace
}  // namespace win16
