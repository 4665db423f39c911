/*
 * Checks what GDI calls on a DC over an in-memory surface leave behind: which pixels they set,
 * which rectangles they mark as dirty and what they write to a trace. A test draws through the
 * fixture's DC and then reads the shared surface directly, as a text picture, as single pixels or
 * as the rectangles TakeDirty hands over. Open has to run before any drawing on that DC, since it
 * sizes the surface, makes the DC and selects a white pen. TakeDirty also empties the marks, so
 * tests call it once just before the step they want to measure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/surface.h"
#include "win16/gdi/trace.h"
#include "win16/user/user.h"

namespace {

using win16::Surface;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGrey = 0xF0F0F0;

// Draws the surface as text, '.' for background (0) and '#' for anything else, so a
// failing expectation shows the picture.
std::string Picture(const Surface& s) {
  std::string out;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) out += s.At(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

class SurfaceDCTest : public ::testing::Test {
 protected:
  // The origin moves drawing coordinates, while the clip is given in surface coordinates. The
  // default clip is far larger than the surfaces used here, so the surface's own edges do the
  // cutting.
  void Open(int16_t width, int16_t height, POINT origin = {0, 0}, RECT clip = {0, 0, 32767, 32767}) {
    surface.Resize(width, height);
    dc = win16::CreateSurfaceDC(&surface, origin, clip, nullptr);
    pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SelectObject(dc, pen);
  }
  // The DC goes first, so the pen is no longer selected anywhere when it is deleted. A test that
  // never calls Open arrives here with both handles still 0.
  void TearDown() override {
    DeleteDC(dc);
    DeleteObject(pen);
  }

  Surface surface;
  HDC dc = 0;
  HPEN pen = 0;
};

// The first line moves 4 across and 2 down. Its second pixel lies exactly half a row down and
// stays in row 0, which gives rows 0, 0, 1, 1. The upward line sets rows 3, 2 and 1 of column 5
// and leaves out its end in row 0.
TEST_F(SurfaceDCTest, LinesStopBeforeTheirEndPoint) {
  Open(6, 4);
  MoveTo(dc, 0, 0);
  LineTo(dc, 4, 2);
  MoveTo(dc, 5, 3);
  LineTo(dc, 5, 0);
  EXPECT_EQ(Picture(surface),
            "##....\n"
            "..##.#\n"
            ".....#\n"
            ".....#\n");
}

// Five rows against three columns makes y the major axis, so each row from 5 up to 1 gets one
// pixel, in columns 3, 2, 2, 1, 1. The end point (0,0) stays empty.
TEST_F(SurfaceDCTest, SteepAndBackwardLinesStepTheirMajorAxis) {
  Open(4, 6);
  MoveTo(dc, 3, 5);
  LineTo(dc, 0, 0);
  EXPECT_EQ(Picture(surface),
            "....\n"
            ".#..\n"
            ".#..\n"
            "..#.\n"
            "..#.\n"
            "...#\n");
}

TEST_F(SurfaceDCTest, PolylineIgnoresThePositionAndSkipsOnlyTheLastPoint) {
  Open(5, 3);
  MoveTo(dc, 4, 2);  // must not be joined to the first point
  const POINT path[] = {{0, 0}, {3, 0}, {3, 2}};
  Polyline(dc, path, 3);
  EXPECT_EQ(Picture(surface),
            "####.\n"
            "...#.\n"
            ".....\n");
  // MoveTo returns the previous position. Getting (4,2) back shows that Polyline did not move it
  // either.
  EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(4, 2)));
}

TEST_F(SurfaceDCTest, OnePointPolylineAndZeroLengthLineDrawNothing) {
  Open(3, 3);
  // Drops whatever was marked before the drawing, so that HasDirty below answers for the two calls
  // alone.
  surface.TakeDirty();
  const POINT one[] = {{1, 1}};
  EXPECT_TRUE(Polyline(dc, one, 1));
  MoveTo(dc, 2, 2);
  LineTo(dc, 2, 2);
  EXPECT_EQ(Picture(surface), "...\n...\n...\n");
  EXPECT_FALSE(surface.HasDirty());
}

TEST_F(SurfaceDCTest, DottedPenDrawsEveryOtherPixelFromTheStart) {
  Open(7, 2);
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
  SelectObject(dc, dotted);
  MoveTo(dc, 0, 0);
  LineTo(dc, 7, 0);
  MoveTo(dc, 6, 1);
  // The end point is left out, so the line has to aim at column -1 to reach column 0. The dots
  // count from the start at column 6: 6, 4, 2, 0.
  LineTo(dc, -1, 1);
  EXPECT_EQ(Picture(surface), "#.#.#.#\n#.#.#.#\n");
  SelectObject(dc, pen);
  DeleteObject(dotted);
}

TEST_F(SurfaceDCTest, NullPenDrawsNoLine) {
  Open(3, 1);
  SelectObject(dc, GetStockObject(NULL_PEN));
  MoveTo(dc, 0, 0);
  LineTo(dc, 3, 0);
  EXPECT_EQ(Picture(surface), "...\n");
}

// The clipped stepping must hit exactly the pixels that stepping the whole line and
// dropping what lies outside would hit, also for far-off end points.
TEST_F(SurfaceDCTest, ClippedLinesMatchUnclippedStepping) {
  // Plain ints, because the differences between 16-bit end points reach 65535 and would not fit in
  // a short.
  struct Case {
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {-32767, -32767, 32767, 32767}, {-32767, 20, 32767, 5},   {13, -32000, 2, 32000},
      {32767, 32767, -32768, -32768}, {-5, 3, 40, 17},          {25, 25, -30000, 11},
      {31, 0, 0, 23},                 {-32768, 12, 32767, 12},  {7, -32768, 7, 32767},
      {-100, -90, 120, 110},          {32000, -31000, -31000, 32000},
  };
  // Smaller than the surface on all four sides, so a pixel that slips past the clip still lands in
  // the picture and shows up in the comparison.
  const RECT clip{3, 2, 29, 21};
  Open(32, 24, {0, 0}, clip);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
    // Relied on to blank the picture even though the size stays the same. Pixels left from the
    // previous case would fail the comparison.
    surface.Resize(32, 24);
    MoveTo(dc, static_cast<short>(c.x0), static_cast<short>(c.y0));
    LineTo(dc, static_cast<short>(c.x1), static_cast<short>(c.y1));

    Surface expected;
    expected.Resize(32, 24);
    const int dx = c.x1 - c.x0, dy = c.y1 - c.y0;
    const bool steep = std::abs(dy) > std::abs(dx);
    // 64 bits are needed for the product below: with n and m both 65535, 2 * i * m comes to about
    // 8.6 billion.
    const int64_t n = steep ? std::abs(dy) : std::abs(dx);
    const int64_t m = steep ? std::abs(dx) : std::abs(dy);
    const int majorSign = (steep ? dy : dx) > 0 ? 1 : -1;
    const int minorSign = (steep ? dx : dy) >= 0 ? 1 : -1;
    for (int64_t i = 0; i < n; ++i) {
      // Rounds i * m / n to the nearest whole step, with exact halves going down, towards the
      // start. With n = 4, m = 2 and i = 1 the exact value is 0.5, and (4 + 3) / 8 gives 0.
      const int64_t minor = (2 * i * m + n - 1) / (2 * n);
      const int64_t x = steep ? c.x0 + minorSign * minor : c.x0 + majorSign * i;
      const int64_t y = steep ? c.y0 + majorSign * i : c.y0 + minorSign * minor;
      if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
        expected.At(static_cast<int>(x), static_cast<int>(y)) = kWhite;
      }
    }
    EXPECT_EQ(Picture(surface), Picture(expected));
  }
}

TEST_F(SurfaceDCTest, OriginShiftsAndClipCutsEverything) {
  Open(6, 4, {2, 1}, RECT{1, 1, 5, 3});
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  RECT all{-10, -10, 10, 10};
  // In surface coordinates this covers -8 to 12 across and -9 to 11 down, so only the clip shapes
  // the result: columns 1 to 4 of rows 1 and 2. A clip shifted by the origin would give another
  // picture.
  FillRect(dc, &all, brush);
  EXPECT_EQ(Picture(surface),
            "......\n"
            ".####.\n"
            ".####.\n"
            "......\n");
  surface.Resize(6, 4);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  // Surface pixels hold red in the high byte, the reverse of a COLORREF, where RGB(1, 2, 3) is
  // 0x030201.
  EXPECT_EQ(surface.At(2, 1), 0x010203u);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(SetPixel(dc, -2, -1, RGB(1, 2, 3)), CLR_INVALID);  // surface (0,0): clipped
  EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);                  // surface (5,1): clipped
  EXPECT_EQ(surface.At(0, 0), 0u);
  DeleteObject(brush);
}

TEST_F(SurfaceDCTest, ClipIsAlsoCutToTheSurfaceAfterItShrinks) {
  Open(8, 8);
  // The DC was made while the surface was 8 by 8. Drawing has to go by the present size, or it
  // would write beyond the six pixels that remain.
  surface.Resize(3, 2);
  MoveTo(dc, -20, 1);
  LineTo(dc, 20, 1);
  Rectangle(dc, -4, -4, 30, 30);
  EXPECT_EQ(SetPixel(dc, 5, 5, 0), CLR_INVALID);
  EXPECT_EQ(surface.pixels.size(), 6u);
}

// Right and bottom are exclusive: (1, 1, 6, 5) covers columns 1 to 5 and rows 1 to 4. With the
// null pen the brush fills that same area, outline cells included.
TEST_F(SurfaceDCTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  struct Case {
    const char* name;
    int pen;    // stock pen, or -1 for the white solid pen of the fixture
    int brush;  // stock brush
    const char* picture;
  };
  const Case cases[] = {
      {"pen and brush", -1, GRAY_BRUSH,
       ".......\n.#####.\n.#+++#.\n.#+++#.\n.#####.\n.......\n"},
      {"null pen", NULL_PEN, GRAY_BRUSH,
       ".......\n.+++++.\n.+++++.\n.+++++.\n.+++++.\n.......\n"},
      {"null brush", -1, NULL_BRUSH,
       "+++++++\n+#####+\n+#+++#+\n+#+++#+\n+#####+\n+++++++\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(7, 6);
    if (c.pen >= 0) SelectObject(dc, GetStockObject(static_cast<short>(c.pen)));
    SelectObject(dc, GetStockObject(static_cast<short>(c.brush)));
    const bool framed = c.brush == NULL_BRUSH;
    // A null brush must leave the inside alone. On a grey ground an untouched inside shows as '+',
    // whereas on a blank one it could not be told from a black fill.
    if (framed) surface.pixels.assign(surface.pixels.size(), 0x808080);
    Rectangle(dc, 1, 1, 6, 5);
    std::string picture;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        const uint32_t p = surface.At(x, y);
        picture += p == kWhite ? '#' : p == 0x808080 ? '+' : p == 0 ? '.' : '?';
      }
      picture += '\n';
    }
    EXPECT_EQ(picture, c.picture);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteDC(dc);
  }
  // The loop has already deleted the last DC, so TearDown must not be given that handle again.
  dc = 0;
}

TEST_F(SurfaceDCTest, FrameRectangleLeavesTheOutlineOutsideTheClientArea) {
  // The saver's frame: a grey pen and a black brush over the client area widened by 2.
  Open(64, 48);
  surface.pixels.assign(surface.pixels.size(), kWhite);
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(240, 240, 240));
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  SelectObject(dc, grey);
  SelectObject(dc, black);
  // The outline falls on columns -2 and 65 and rows -2 and 49, all off the 64 by 48 surface, so
  // only the black inside is visible.
  Rectangle(dc, -2, -2, 66, 50);
  for (uint32_t p : surface.pixels) ASSERT_EQ(p, 0u);
  // Inverted corners draw the same rectangle.
  surface.pixels.assign(surface.pixels.size(), kWhite);
  Rectangle(dc, 66, 50, -2, -2);
  for (uint32_t p : surface.pixels) ASSERT_EQ(p, 0u);
  Rectangle(dc, 0, 0, 64, 48);
  EXPECT_EQ(surface.At(0, 0), kGrey);
  EXPECT_EQ(surface.At(63, 47), kGrey);
  EXPECT_EQ(surface.At(1, 1), 0u);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(grey);
  DeleteObject(black);
}

TEST_F(SurfaceDCTest, DrawingMarksWhatChangedAsDirty) {
  Open(100, 100);
  surface.TakeDirty();
  MoveTo(dc, 10, 20);
  LineTo(dc, 30, 25);
  SetPixel(dc, 90, 90, RGB(255, 255, 255));
  std::vector<RECT> dirty = surface.TakeDirty();
  ASSERT_EQ(dirty.size(), 2u);
  // The order of the dirty rectangles is left open, so each expected one is searched for.
  auto has = [&](RECT r) {
    for (const RECT& d : dirty) {
      if (d.left == r.left && d.top == r.top && d.right == r.right && d.bottom == r.bottom) return true;
    }
    return false;
  };
  // The line's end point is not drawn, yet its last pixel, (29,25), is already in row 25, hence a
  // bottom of 26 and a right edge of 30.
  EXPECT_TRUE(has(RECT{10, 20, 30, 26}));
  EXPECT_TRUE(has(RECT{90, 90, 91, 91}));
  EXPECT_TRUE(surface.TakeDirty().empty());
  // Off-surface drawing changes nothing.
  MoveTo(dc, -500, -5);
  LineTo(dc, 500, -5);
  EXPECT_TRUE(surface.TakeDirty().empty());
}

TEST_F(SurfaceDCTest, FillMarksOnlyThePixelsItChanged) {
  Open(100, 100);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 100, 100};
  FillRect(dc, &all, black);
  MoveTo(dc, 10, 20);
  LineTo(dc, 30, 25);
  SetPixel(dc, 90, 90, RGB(255, 255, 255));
  // Discards the marks made by the drawing itself, so the next take holds only what the fill
  // changed.
  surface.TakeDirty();
  FillRect(dc, &all, black);
  std::vector<RECT> dirty = surface.TakeDirty();
  ASSERT_EQ(dirty.size(), 2u);
  for (const RECT& d : dirty) {
    bool line = d.left == 10 && d.top == 20 && d.right == 30 && d.bottom == 26;
    bool pixel = d.left == 90 && d.top == 90 && d.right == 91 && d.bottom == 91;
    EXPECT_TRUE(line || pixel) << d.left << " " << d.top << " " << d.right << " " << d.bottom;
  }
  for (uint32_t p : surface.pixels) ASSERT_EQ(p, 0u);
  // Filling what is already there changes nothing.
  FillRect(dc, &all, black);
  EXPECT_TRUE(surface.TakeDirty().empty());
}

// A clear looks at a row in blocks from both ends: one pixel anywhere, at a block's
// edge or inside one, is all it changes.
TEST_F(SurfaceDCTest, FillFindsOnePixelWhereverItLiesInTheRow) {
  Open(100, 10);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 100, 10};
  // The columns sit at the row's ends and around multiples of 16 counted from either side: 16 and
  // 48 from the left, and 84, 68 and 52 as 100 less 16, 32 and 48.
  for (int16_t x : {0, 1, 15, 16, 17, 47, 48, 52, 67, 68, 83, 84, 85, 98, 99}) {
    FillRect(dc, &all, black);
    SetPixel(dc, x, 5, RGB(255, 255, 255));
    surface.TakeDirty();
    FillRect(dc, &all, black);
    const std::vector<RECT> dirty = surface.TakeDirty();
    ASSERT_EQ(dirty.size(), 1u) << x;
    EXPECT_EQ(dirty[0].left, x);
    EXPECT_EQ(dirty[0].right, x + 1);
    EXPECT_EQ(dirty[0].top, 5) << x;
    EXPECT_EQ(surface.At(x, 5), 0u) << x;
  }
}

TEST_F(SurfaceDCTest, RememberedFillsStillClearEverythingDrawnSince) {
  surface.RememberUniformFills();
  Open(100, 70);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  RECT all{0, 0, 100, 70};
  auto onlyPixel = [&](uint32_t pixel) {
    for (uint32_t p : surface.pixels) {
      if (p != pixel) return false;
    }
    return true;
  };
  // Each round shifts some of the lines, so a later clear has to find pixels in places the earlier
  // rounds did not touch.
  for (int frame = 0; frame < 3; ++frame) {
    FillRect(dc, &all, black);
    ASSERT_TRUE(onlyPixel(0)) << "frame " << frame;
    // Across tile borders, in a far corner, and a line that runs off the surface.
    MoveTo(dc, static_cast<short>(5 + frame * 20), 30);
    LineTo(dc, 70, static_cast<short>(35 + frame));
    SetPixel(dc, 99, 69, RGB(255, 255, 255));
    // Barely touches the surface: it enters at column 99 in row 0 and has left by row 3, so just
    // three pixels need clearing.
    MoveTo(dc, 90, -20);
    LineTo(dc, 120, 50);
    // Slanting across many tiles, flat and steep, whose boxes are mostly untouched.
    MoveTo(dc, 0, static_cast<short>(frame));
    LineTo(dc, 99, 69);
    MoveTo(dc, static_cast<short>(60 + frame), 0);
    LineTo(dc, 40, 70);
  }
  FillRect(dc, &all, black);
  EXPECT_TRUE(onlyPixel(0));
  // Another colour, or a fill outside the remembered one, looks at everything again.
  FillRect(dc, &all, grey);
  EXPECT_TRUE(onlyPixel(0x808080));
  RECT part{10, 10, 50, 40};
  // Leaves black inside the part and grey around it. The full black fill that follows must still
  // repaint the grey, although the latest fill had the same colour.
  FillRect(dc, &part, black);
  FillRect(dc, &all, black);
  EXPECT_TRUE(onlyPixel(0));
  DeleteObject(grey);
}

TEST_F(SurfaceDCTest, SurfaceDCWritesTheSameTrace) {
  surface.Resize(4, 4);
  win16::StringTrace trace;
  HDC traced = win16::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 4, 4}, &trace);
  MoveTo(traced, 0, 0);
  // -20000 fits a 16-bit coordinate, which -40000 would not.
  LineTo(traced, -40000 / 2, 3);
  SetPixel(traced, 9, 9, RGB(0, 0, 255));
  // Calls are recorded with the coordinates they were given, even when the pixel at (9,9) lies
  // outside the clip. The colour is written red first, so blue reads 0000FF.
  EXPECT_EQ(trace.Text(), "MoveTo 0 0\nLineTo -20000 3\nSetPixel 9 9 0000FF\n");
  DeleteDC(traced);
}

}  // namespace
