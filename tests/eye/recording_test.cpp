/*
 * Checks what CEyeSDK3 records while drawing and how Flash replays it on a device context. The
 * device context writes its calls as text into a trace, so a test draws, flashes and compares
 * lines. The list of recorded primitives is shared by the eyes, not kept in each, which is why
 * clones feed one list and why it has to be emptied between tests. Pixels enter the list at once,
 * a polyline when it is closed, so the replay order can differ from the drawing order.
 */
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eye/eye_sdk3.h"
#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/trace.h"

namespace {

constexpr short kWidth = 644;
constexpr short kHeight = 484;

class Recording : public testing::Test {
 protected:
  void SetUp() override {
    // The point buffer belongs to the class, not to one eye, and is set up before any eye draws.
    CEyeSDK3::AllocatePointBuffer();
    dc = win16::CreateTraceDC(&trace);
    eye = std::make_unique<CEyeSDK3>(dc, kWidth, kHeight);
  }
  void TearDown() override {
    // Empties the shared list, so nothing is left for the next test. This must come before
    // DeleteDC, since the replay draws on that device context.
    eye->Flash();
    DeleteDC(dc);
  }
  // Replays the recording and returns the trace lines.
  std::vector<std::string> Flash() {
    // Drops the text of earlier replays, so the result holds the lines of this one alone.
    trace.Clear();
    eye->Flash();
    std::vector<std::string> lines;
    std::istringstream text(trace.Text());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  // The device context writes into this trace, so it must outlive dc; TearDown deletes dc while
  // the trace still exists.
  win16::StringTrace trace;
  HDC dc = 0;
  std::unique_ptr<CEyeSDK3> eye;
};

using Lines = std::vector<std::string>;

TEST_F(Recording, LinesCentreOnHalfTheWidthPixelsOnHalfTheHeight) {
  eye->MoveTo(CVector(183.945, 91.973, 0));
  eye->PutPoint(CVector(183.945, 91.973, 0));
  // Offsets are cut to 183 and 91, and y counts downwards. The line is at 322 + 183 = 505 and 322
  // - 91 = 231, the pixel at 242 - 91 = 151. The pixel comes first because the polyline is closed
  // only by Flash.
  EXPECT_EQ(Flash(), (Lines{"SetPixel 505 151 FFFFFF", "Polyline 1 505 231"}));
}

TEST_F(Recording, PositionsTruncateTowardZeroAndWrap) {
  eye->MoveTo(CVector(-0.7, -0.7, 0));
  eye->LineTo(CVector(-183.945, 0, 0));
  eye->LineTo(CVector(919727336.74, 0, 0));
  // -0.7 is cut to 0 and stays at 322; -183.945 gives 322 - 183 = 139. The huge value keeps its
  // low 16 bits, -4888, and 322 - 4888 = -4566.
  EXPECT_EQ(Flash(), (Lines{"Polyline 3 322 322 139 322 -4566 322"}));
}

TEST_F(Recording, PixelsJoinTheListAtOnceAndPolylinesWhenClosed) {
  eye->MoveTo(CVector(1, 1, 0));
  eye->LineTo(CVector(2, 2, 0));
  eye->LineTo(CVector(3, 3, 0));
  eye->PutPoint(CVector(4, 4, 0));
  // This MoveTo closes the first polyline, which joins the list behind the pixel drawn meanwhile.
  // The second polyline is closed by Flash.
  eye->MoveTo(CVector(5, 5, 0));
  eye->LineTo(CVector(6, 6, 0));
  EXPECT_EQ(Flash(), (Lines{"SetPixel 326 238 FFFFFF", "Polyline 3 323 321 324 320 325 319",
                            "Polyline 2 327 317 328 316"}));
  // Replaying uses the list up, so a second Flash draws nothing.
  EXPECT_EQ(Flash(), Lines{});
}

TEST_F(Recording, LineWithoutOpenPolylineStartsOne) {
  eye->LineTo(CVector(10, 0, 0));
  eye->LineTo(CVector(20, 0, 0));
  // The first LineTo supplies the starting point itself; no line is drawn from the centre.
  EXPECT_EQ(Flash(), (Lines{"Polyline 2 332 322 342 322"}));
}

TEST_F(Recording, ProjectingOperationsProjectRecordAndMoveThePen) {
  eye->placement.position = {0, 0, -500};
  eye->placement.angle = {0, 0, 0};
  eye->MoveTo3D(CVector(100, 50, 0));
  EXPECT_NEAR(eye->pen.x, 183.945, 1e-3);
  eye->PutPoint3D(CVector(0, 0, 0));
  // A pixel is projected and recorded but leaves the pen where the last move put it.
  EXPECT_NEAR(eye->pen.x, 183.945, 1e-3);
  eye->LineTo3D(CVector(0, 0, 0));
  EXPECT_EQ(eye->pen.x, 0.0);
  projectionCount = 0;
  const CVector points[] = {{1, 2, 3}, {4, 5, 6}};
  eye->PolyLine3D(points, 2);
  // PolyLine3D projects both points, as the counter shows, while the trace below has nothing from
  // it.
  EXPECT_EQ(projectionCount, 2u);
  EXPECT_EQ(Flash(), (Lines{"SetPixel 322 242 FFFFFF", "Polyline 2 505 231 322 322"}));
}

TEST_F(Recording, ALonePolylinePointIsRecorded) {
  eye->MoveTo3D(CVector(0, 0, 0));
  // MoveTo3D with no line after it still gives a polyline of one point.
  EXPECT_EQ(Flash().size(), 1u);
}

TEST_F(Recording, ClonesFeedTheOneListInRecordingOrder) {
  std::unique_ptr<CEye> first(eye->Clone());
  first->PutPoint(CVector(1, 0, 0));
  first->MoveTo(CVector(2, 0, 0));
  std::unique_ptr<CEye> second(eye->Clone());
  first.reset();  // destroying a clone keeps what it recorded
  second->PutPoint(CVector(3, 0, 0));
  // The open polyline is shared too: this line continues the one the destroyed clone began, giving
  // a single polyline from 324 to 326.
  second->LineTo(CVector(4, 0, 0));
  EXPECT_EQ(Flash(), (Lines{"SetPixel 323 242 FFFFFF", "SetPixel 325 242 FFFFFF",
                            "Polyline 2 324 322 326 322"}));
}

TEST_F(Recording, LongPolylineIsSplitWithoutABreakOrAnOverflow) {
  // More points than one piece may hold here, with x rising by one each time, so a lost, doubled
  // or swapped point shows in the numbers.
  constexpr int kPoints = 121;
  eye->MoveTo(CVector(0, 0, 0));
  for (int i = 1; i < kPoints; ++i) eye->LineTo(CVector(i, 0, 0));
  std::vector<int> xs;
  for (const std::string& line : Flash()) {
    std::istringstream words(line);
    std::string word;
    int count = 0;
    words >> word >> count;
    ASSERT_EQ(word, "Polyline");
    ASSERT_LE(count, CEyeSDK3::kPointBufferSize);
    for (int i = 0; i < count; ++i) {
      int x = 0;
      int y = 0;
      words >> x >> y;
      // Each continuation starts at the last point of the piece before.
      if (i == 0 && !xs.empty()) {
        EXPECT_EQ(x, xs.back());
        // The repeated joint is checked but not collected. That way the pieces together must give
        // exactly the 121 points drawn, from 322 to 442.
        continue;
      }
      xs.push_back(x);
    }
  }
  ASSERT_EQ(xs.size(), static_cast<size_t>(kPoints));
  for (int i = 0; i < kPoints; ++i) EXPECT_EQ(xs[i], 322 + i);
}

TEST_F(Recording, MovesAndLinesReplayAsTheirOwnCalls) {
  // MoveTo and LineTo on an eye record polylines, so primitives of these two kinds are built by
  // hand and linked into the shared list.
  for (int16_t kind : {CPrimitive::kMoveTo, CPrimitive::kLineTo}) {
    auto* primitive = new CPrimitive();
    primitive->kind = kind;
    primitive->x = 7;
    primitive->y = -8;
    primitive->next = nullptr;
    // Appends at the end: behind the old tail if there is a list, otherwise as the head. In both
    // cases the tail becomes the new primitive.
    CEyeSDK3::primitiveTail = CEyeSDK3::primitiveHead ? (CEyeSDK3::primitiveTail->next = primitive)
                                                      : (CEyeSDK3::primitiveHead = primitive);
  }
  // Coordinates in the list are already screen positions, so 7 and -8 are replayed without
  // centring.
  EXPECT_EQ(Flash(), (Lines{"MoveTo 7 -8", "LineTo 7 -8"}));
  EXPECT_EQ(CEyeSDK3::primitiveHead, nullptr);
  EXPECT_EQ(CEyeSDK3::primitiveTail, nullptr);
}

TEST_F(Recording, UnknownPrimitiveEndsTheProgram) {
  // Runs in a child process, so the broken primitive never enters the list of this one. The
  // message is a regular expression, hence the escaped parentheses.
  EXPECT_EXIT(
      {
        eye->PutPoint(CVector());
        CEyeSDK3::primitiveHead->kind = 9;
        eye->Flash();
      },
      testing::ExitedWithCode(3), "CEyeSDK3::Flash\\(\\)\tSelect no mode");
}

}  // namespace
