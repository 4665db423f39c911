// A screen composed in a screen display's own pixel order: the windows' screen converted,
// rectangle for rectangle, and back again for a snapshot.
#include "win16/display/compositor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using win16::Compositor;
using win16::DisplayWindow;
using win16::ScreenPixelOrder;
using win16::Surface;

// Bytes reversed and the lowest set: as unlike the windows' order as an order can be.
uint32_t ToOrder(uint32_t v) { return __builtin_bswap32(v) | 0xFFu; }
void FromWindow(const uint32_t* from, uint32_t* to, int count) {
  for (int i = 0; i < count; ++i) to[i] = ToOrder(from[i]);
}
void ToWindow(const uint32_t* from, uint32_t* to, int count) {
  for (int i = 0; i < count; ++i) to[i] = __builtin_bswap32(from[i]) & 0x00FFFFFFu;
}
constexpr ScreenPixelOrder kReversed{FromWindow, ToWindow};

// The same two windows on a compositor.
struct Screen {
  explicit Screen(const ScreenPixelOrder* order) : compositor(order) {
    lower = compositor.OpenWindow(RECT{4, 4, 40, 30}, "lower");
    upper = compositor.OpenWindow(RECT{20, 10, 60, 44}, "upper");
  }
  std::vector<RECT> Compose(int16_t width, int16_t height) {
    std::vector<RECT> dirty;
    compositor.Compose({lower.get(), upper.get()}, width, height, &dirty);
    return dirty;
  }
  Compositor compositor;
  std::unique_ptr<DisplayWindow> lower, upper;
};

std::vector<std::array<int, 4>> Boxes(const std::vector<RECT>& rects) {
  std::vector<std::array<int, 4>> boxes;
  for (const RECT& r : rects) boxes.push_back({r.left, r.top, r.right, r.bottom});
  return boxes;
}

TEST(Compositor, ComposesInTheScreenDisplaysOrderWhatItWouldInTheWindows) {
  Screen plain(nullptr), ordered(&kReversed);
  const std::vector<void (*)(Screen&)> steps = {
      [](Screen& s) {
        s.lower->Fill(RECT{0, 0, 36, 26}, 0x123456);
        s.lower->Point(3, 3, 0xFF0000);
        s.upper->Fill(RECT{0, 0, 40, 34}, 0x00A0FF);
        s.upper->Fill(RECT{5, 5, 12, 9}, 0x000000);
        s.lower->Show(true);
        s.upper->Show(true);
      },
      [](Screen& s) { s.lower->Point(30, 20, 0xFFFFFF); },  // under the upper window
      [](Screen& s) {
        s.upper->Place(RECT{30, 20, 75, 60});  // partly off the screen, and grown
        s.lower->Point(2, 2, 0x00FF00);
      },
      [](Screen& s) { s.upper->Show(false); },
  };
  const int16_t sizes[][2] = {{64, 48}, {64, 48}, {64, 48}, {70, 50}};
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i](plain);
    steps[i](ordered);
    const auto dirty = Boxes(plain.Compose(sizes[i][0], sizes[i][1]));
    EXPECT_EQ(Boxes(ordered.Compose(sizes[i][0], sizes[i][1])), dirty) << "step " << i;
    EXPECT_FALSE(dirty.empty()) << "step " << i;
    const Surface& windows = plain.compositor.Screen();
    const Surface& screen = ordered.compositor.Screen();
    ASSERT_EQ(screen.width, windows.width);
    ASSERT_EQ(screen.height, windows.height);
    ASSERT_EQ(screen.pixels.size(), windows.pixels.size());
    for (size_t p = 0; p < windows.pixels.size(); ++p) {
      ASSERT_EQ(screen.pixels[p], ToOrder(windows.pixels[p])) << "step " << i << ", pixel " << p;
    }
    EXPECT_EQ(&plain.compositor.ScreenInWindowOrder(), &windows);
    EXPECT_EQ(ordered.compositor.ScreenInWindowOrder().pixels, windows.pixels) << "step " << i;
  }
  // What was composed: the desktop, both windows, and what the upper one covered.
  const Surface& last = plain.compositor.Screen();
  EXPECT_EQ(last.At(0, 0), 0xC0C0C0u);
  EXPECT_EQ(last.At(69, 49), 0xC0C0C0u);
  EXPECT_EQ(last.At(6, 6), 0x00FF00u);
  EXPECT_EQ(last.At(34, 24), 0xFFFFFFu);
  EXPECT_EQ(last.At(20, 20), 0x123456u);
}

}  // namespace
