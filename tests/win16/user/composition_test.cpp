/*
 * Drives drawing from a window through the composed screen to the display and checks the result
 * along the way. Windows are painted with ordinary GDI calls, ScreenPixel reads the composed
 * pixels, and the display tells its image, its count of presents or the rectangles it was given.
 * Where presents are measured, the window's first appearance is dealt with before the count is
 * read or the record cleared, so that the drawing under test alone accounts for the difference.
 */
#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

constexpr uint32_t kDesktop = 0xC0C0C0;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

using CompositionTest = UserTest;

// The rectangle is larger than the window painted here, so clipping to the client area makes the
// fill cover all of it.
void Paint(HWND hwnd, int brush) {
  HDC dc = GetDC(hwnd);
  RECT r{0, 0, 1000, 1000};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(static_cast<short>(brush))));
  ReleaseDC(hwnd, dc);
}

TEST_F(CompositionTest, WindowsComposeInZOrderOverTheDesktop) {
  HWND low = Popup(0, 0, 100, 100);
  HWND high = Popup(50, 50, 100, 100, WS_EX_TOPMOST);
  Pump();
  Paint(low, WHITE_BRUSH);
  // Activating a window raises it, but not above a topmost one: high has to stay in front.
  SetActiveWindow(low);
  Pump();
  struct Case {
    int x, y;
    uint32_t expected;
  };
  // low covers 0 to 99 and high 50 to 149 on both axes, so (60, 60) lies in both and must show the
  // topmost window's black.
  const Case before[] = {{10, 10, kWhite}, {60, 60, kBlack}, {149, 149, kBlack}, {200, 200, kDesktop}};
  for (const Case& c : before) EXPECT_EQ(ScreenPixel(c.x, c.y), c.expected) << c.x << "," << c.y;

  ShowWindow(high, SW_HIDE);
  EXPECT_EQ(ScreenPixel(60, 60), kWhite) << "hiding shows what was below";
  EXPECT_EQ(ScreenPixel(120, 120), kDesktop);

  // SWP_NOREDRAW asks for no repainting, so the white found at (310, 310) has to be the pixels
  // painted earlier at (10, 10).
  SetWindowPos(low, 0, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  EXPECT_EQ(ScreenPixel(10, 10), kDesktop) << "the old place shows the desktop again";
  EXPECT_EQ(ScreenPixel(310, 310), kWhite) << "the window keeps its pixels when it moves";
  EXPECT_EQ(display->Image().At(310, 310), kWhite) << "the display shows what was composed";
}

TEST_F(CompositionTest, OnlyWhatChangedIsPresented) {
  HWND hwnd = Popup(0, 0, 640, 480);
  Pump();
  win16::CurrentScreen();
  uint64_t presents = display->PresentCount();
  // A dispatched message that draws one pixel presents once, and only near that pixel.
  std::vector<RECT> presented;
  CurrentAnswer() = [](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) {
      HDC dc = GetDC(h);
      SetPixel(dc, 300, 200, RGB(255, 255, 255));
      ReleaseDC(h, dc);
      return 0;
    }
    return std::nullopt;
  };
  PostMessage(hwnd, WM_USER, 0, 0);
  PostMessage(hwnd, WM_USER + 1, 0, 0);  // draws nothing, presents nothing
  Pump();
  EXPECT_EQ(display->PresentCount(), presents + 1);
  EXPECT_EQ(display->Image().At(300, 200), kWhite);
  EXPECT_EQ(ScreenPixel(300, 200), kWhite);
}

TEST_F(CompositionTest, PresentedRectanglesCoverTheChangeAndLittleElse) {
  auto scripted = std::make_unique<ScriptedDisplay>();
  ScriptedDisplay* screen = scripted.get();
  win16::SetCurrentDisplay(std::move(scripted));
  HWND hwnd = Popup(0, 0, 640, 480);
  Pump();
  win16::CurrentScreen();
  screen->presented.clear();
  HDC dc = GetDC(hwnd);
  SetPixel(dc, 300, 200, RGB(255, 255, 255));
  ReleaseDC(hwnd, dc);
  win16::CurrentScreen();
  ASSERT_EQ(screen->presented.size(), 1u);
  long area = 0;
  bool covers = false;
  // Right and bottom are exclusive: a rectangle from (300, 200) to (301, 201) covers the pixel
  // with an area of 1.
  for (const RECT& r : screen->presented[0]) {
    area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    covers = covers || (r.left <= 300 && r.right > 300 && r.top <= 200 && r.bottom > 200);
  }
  EXPECT_TRUE(covers);
  EXPECT_LE(area, 16);
}

// A line across the screen changes a pixel or two of each row: the screen presents
// about that, not the line's bounding box, and the screen shows the line.
TEST_F(CompositionTest, ALineAcrossTheScreenPresentsLittleMoreThanTheLine) {
  auto scripted = std::make_unique<ScriptedDisplay>();
  ScriptedDisplay* screen = scripted.get();
  win16::SetCurrentDisplay(std::move(scripted));
  HWND hwnd = Popup(0, 0, 640, 480);
  Pump();
  ASSERT_NE(ScreenPixel(320, 240), kWhite) << "the window is erased before the line";
  screen->presented.clear();
  HDC dc = GetDC(hwnd);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveTo(dc, 0, 0);
  // LineTo leaves out its end point, so the line stops at (639, 479), the last pixel checked. It
  // sets about 640 pixels, far below the 30720 allowed.
  LineTo(dc, 640, 480);
  ReleaseDC(hwnd, dc);
  win16::CurrentScreen();
  ASSERT_EQ(screen->presented.size(), 1u);
  long area = 0;
  for (const RECT& r : screen->presented[0]) area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  EXPECT_GT(area, 0);
  EXPECT_LT(area, 640L * 480 / 10) << "the bounding box would be the whole screen";
  EXPECT_EQ(ScreenPixel(320, 240), kWhite);
  EXPECT_EQ(ScreenPixel(639, 479), kWhite);
}

}  // namespace
}  // namespace nightfog_test
