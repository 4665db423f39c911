/*
 * Checks the DCs that record drawing calls instead of painting: one writes a line of text for each
 * call, to a string or a file, and another only counts. The position set by MoveTo and LineTo is
 * still kept, so its return value can be tested without a surface. The trace or counter belongs to
 * the test and has to outlive the DC that writes to it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/trace.h"
#include "win16/user/user.h"

namespace {

using win16::StringTrace;

class TraceDCTest : public ::testing::Test {
 protected:
  void SetUp() override { dc = win16::CreateTraceDC(&trace); }
  void TearDown() override { DeleteDC(dc); }

  StringTrace trace;
  HDC dc = 0;
};

TEST_F(TraceDCTest, WritesOneLinePerCallWithArgumentsAsPassed) {
  const POINT points[] = {{-32767, 32767}, {0, -1}, {644, 484}};
  MoveTo(dc, 322, -4566);
  LineTo(dc, -1, 0);
  Polyline(dc, points, 3);
  SetPixel(dc, 505, 151, RGB(255, 255, 255));
  // RGB() keeps red in the low byte, so this value is 0x0CAB12, but the trace writes red first:
  // 12AB0C.
  SetPixel(dc, 1, 2, RGB(0x12, 0xAB, 0x0C));
  Rectangle(dc, 0, 0, 644, 484);
  RECT rect{-5, 3, 10, 20};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(trace.Text(),
            "MoveTo 322 -4566\n"
            "LineTo -1 0\n"
            "Polyline 3 -32767 32767 0 -1 644 484\n"
            "SetPixel 505 151 FFFFFF\n"
            "SetPixel 1 2 12AB0C\n"
            "Rectangle 0 0 644 484\n"
            "FillRect -5 3 10 20\n");
}

TEST_F(TraceDCTest, OnePointAndEmptyPolylinesAreStillTraced) {
  const POINT one[] = {{7, 8}};
  Polyline(dc, one, 1);
  // A count of 0 reads no points, so the line holds just the count.
  Polyline(dc, one, 0);
  EXPECT_EQ(trace.Text(), "Polyline 1 7 8\nPolyline 0\n");
}

TEST_F(TraceDCTest, MoveToReturnsThePreviousPositionPacked) {
  EXPECT_EQ(MoveTo(dc, 10, -20), 0u);
  DWORD previous = MoveTo(dc, 3, 4);
  // LOWORD and HIWORD give unsigned words, in which -20 reads as 65516; the cast to short brings
  // the sign back.
  EXPECT_EQ(static_cast<short>(LOWORD(previous)), 10);
  EXPECT_EQ(static_cast<short>(HIWORD(previous)), -20);
  LineTo(dc, -7, 9);  // LineTo moves the position too
  previous = MoveTo(dc, 0, 0);
  EXPECT_EQ(static_cast<short>(LOWORD(previous)), -7);
  EXPECT_EQ(static_cast<short>(HIWORD(previous)), 9);
}

TEST_F(TraceDCTest, PolylineLeavesThePositionAlone) {
  MoveTo(dc, 5, 6);
  const POINT points[] = {{100, 100}, {200, 200}};
  Polyline(dc, points, 2);
  DWORD previous = MoveTo(dc, 0, 0);
  EXPECT_EQ(LOWORD(previous), 5);
  EXPECT_EQ(HIWORD(previous), 6);
}

TEST(TraceDC, CallsOnAnInvalidDCFailAndWriteNothing) {
  StringTrace trace;
  HDC dc = win16::CreateTraceDC(&trace);
  // The handle keeps its old number but no longer names a DC, so the calls below must fail without
  // reaching the trace.
  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(LineTo(dc, 1, 1));
  EXPECT_FALSE(Rectangle(dc, 0, 0, 1, 1));
  EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(0));
  EXPECT_EQ(trace.Text(), "");
}

TEST(CountingDC, CountsEveryDrawingCall) {
  uint64_t calls = 0;
  HDC dc = win16::CreateCountingDC(&calls);
  const POINT points[] = {{0, 0}, {1, 1}};
  MoveTo(dc, 0, 0);
  LineTo(dc, 1, 1);
  Polyline(dc, points, 2);
  SetPixel(dc, 0, 0, 0);
  Rectangle(dc, 0, 0, 2, 2);
  RECT rect{0, 0, 1, 1};
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // One for each call, however much it draws: the two-point Polyline counts once, and MoveTo
  // counts although it draws nothing.
  EXPECT_EQ(calls, 6u);
  DeleteDC(dc);
}

TEST(FileTrace, WritesLinesToTheFile) {
  FILE* file = tmpfile();
  ASSERT_NE(file, nullptr);
  win16::FileTrace trace(file);
  HDC dc = win16::CreateTraceDC(&trace);
  MoveTo(dc, 1, 2);
  LineTo(dc, 3, 4);
  DeleteDC(dc);
  // The stream was last written to, and C requires a repositioning call such as this before it can
  // be read.
  rewind(file);
  char buffer[64] = {};
  size_t read = fread(buffer, 1, sizeof buffer - 1, file);
  fclose(file);
  EXPECT_EQ(std::string(buffer, read), "MoveTo 1 2\nLineTo 3 4\n");
}

}  // namespace
