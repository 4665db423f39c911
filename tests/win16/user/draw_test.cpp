/*
 * Checks FillRect, FrameRect and DrawFocusRect pixel by pixel on a 6 x 5 surface in memory. Each
 * test gets a black surface, a device context that draws on it and a white brush; the surface is
 * then turned into rows of text and compared with a drawn picture. The context also writes to a
 * string trace, which shows which calls leave a line there.
 */
#include <gtest/gtest.h>

#include <string>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/surface.h"
#include "win16/gdi/trace.h"
#include "win16/user/user.h"

namespace {

// Zero pixels become dots and all others '#', so the picture shows shape but not colour; tests
// that care about colour read the pixel itself.
std::string Picture(const win16::Surface& s) {
  std::string out;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) out += s.At(x, y) == 0 ? '.' : '#';
    out += '\n';
  }
  return out;
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.Resize(6, 5);
    dc = win16::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 6, 5}, &trace);
    white = CreateSolidBrush(RGB(255, 255, 255));
  }
  void TearDown() override {
    // The context goes first, while the surface and trace it was given still exist as members.
    DeleteDC(dc);
    DeleteObject(white);
  }

  win16::Surface surface;
  win16::StringTrace trace;
  HDC dc = 0;
  HBRUSH white = 0;
};

TEST_F(DrawTest, FillRectUsesTheGivenBrushNotThePenAndExcludesRightAndBottom) {
  // White pen first, black pen later: neither may change the filled area, columns 1 to 3 and rows
  // 1 to 2.
  SelectObject(dc, GetStockObject(WHITE_PEN));
  RECT rect{1, 1, 4, 3};
  EXPECT_TRUE(FillRect(dc, &rect, white));
  EXPECT_EQ(Picture(surface),
            "......\n"
            ".###..\n"
            ".###..\n"
            "......\n"
            "......\n");
  SelectObject(dc, GetStockObject(BLACK_PEN));
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(surface.At(1, 1), 0u);  // black brush, whatever the pen
  EXPECT_EQ(trace.Text(), "FillRect 1 1 4 3\nFillRect 1 1 4 3\n");
}

TEST_F(DrawTest, FillRectWithEmptyRectangleOrNullBrushChangesNothing) {
  RECT inverted{4, 3, 1, 1};
  FillRect(dc, &inverted, white);
  RECT all{0, 0, 6, 5};
  // The stock null brush is a valid handle that paints nothing, unlike handle 0 below, which makes
  // the call fail.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(Picture(surface), "......\n......\n......\n......\n......\n");
  EXPECT_FALSE(FillRect(dc, &all, 0));
  EXPECT_FALSE(FillRect(dc, nullptr, white));
}

TEST_F(DrawTest, FrameRectDrawsTheOnePixelBorderWithoutATraceLine) {
  RECT rect{1, 0, 5, 4};
  FrameRect(dc, &rect, white);
  EXPECT_EQ(Picture(surface),
            ".####.\n"
            ".#..#.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
  EXPECT_EQ(trace.Text(), "");
}

TEST_F(DrawTest, FocusRectInvertsADottedFrameAndASecondCallRemovesIt) {
  RECT rect{0, 0, 6, 5};
  // Pixels of the border with x + y even are inverted, so black turns to 0xFFFFFF and a second
  // call restores it.
  DrawFocusRect(dc, &rect);
  EXPECT_EQ(Picture(surface),
            "#.#.#.\n"
            ".....#\n"
            "#.....\n"
            ".....#\n"
            "#.#.#.\n");
  EXPECT_EQ(surface.At(0, 0), 0xFFFFFFu);
  DrawFocusRect(dc, &rect);
  EXPECT_EQ(Picture(surface), "......\n......\n......\n......\n......\n");
}

}  // namespace
