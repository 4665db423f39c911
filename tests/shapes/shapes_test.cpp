/*
 * Draws each shape on a RecordingEye and compares the logged moves, lines and pixels with expected
 * points. The string from Kinds() is checked first, with ASSERT, so that the number and order of
 * calls are known before single calls are read by index. ExpectPoint() then compares one call,
 * allowing for rounding in the coordinates.
 */
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "shapes/shape.h"
#include "shapes/shape_ball.h"
#include "shapes/shape_grid.h"
#include "shapes/shape_plane.h"
#include "shapes/shape_point.h"
#include "shapes/shape_star.h"
#include "tests/shapes/recording_eye.h"
#include "tests/support/dynamic_type.h"

namespace {

std::vector<EyeCall> Drawn(const CShape& shape) {
  RecordingEye eye;
  shape.Draw(&eye);
  // Returns a copy, since the log may end with the local eye.
  return *eye.log;
}

// The shape's calls as one string of kinds, e.g. "MLLM".
std::string Kinds(const std::vector<EyeCall>& calls) {
  std::string kinds;
  for (const EyeCall& call : calls) kinds += call.kind;
  return kinds;
}

void ExpectPoint(const EyeCall& call, char kind, double x, double y, double z) {
  EXPECT_EQ(call.kind, kind);
  EXPECT_NEAR(call.point.x, x, 1e-9);
  EXPECT_NEAR(call.point.y, y, 1e-9);
  EXPECT_NEAR(call.point.z, z, 1e-9);
}

TEST(Shape, PlainShapeDrawsNothingAndTagsMinusOne) {
  const CShape shape;
  EXPECT_TRUE(Drawn(shape).empty());
  EXPECT_EQ(shape.tag, -1);
}

TEST(Shape, CloneKeepsTheClassAndTheTagButNotTheGeometry) {
  CShapeBall ball(30.0);
  CShapeStar star(50.0);
  CShapeGrid grid;
  CShapePoint point;
  CShapePlane plane;
  CShape plain;
  CShape* shapes[] = {&ball, &star, &grid, &point, &plane, &plain};
  for (CShape* shape : shapes) {
    // Differs from the default of -1, so a tag left uncopied would be noticed.
    shape->tag = 7;
    std::unique_ptr<CShape> copy(shape->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(nightfog_test::DynamicType(*copy), nightfog_test::DynamicType(*shape));
    EXPECT_EQ(copy->tag, 7);
  }
  std::unique_ptr<CShape> ballCopy(ball.Clone());
  // The copy of a ball of radius 30 falls back to the default radius of 50.
  ExpectPoint(Drawn(*ballCopy).front(), 'M', 50.0, 0.0, 0.0);
  std::unique_ptr<CShape> starCopy(star.Clone());
  // The star's copy has size 0: it still makes its 13 calls, all at the origin.
  for (const EyeCall& call : Drawn(*starCopy)) ExpectPoint(call, call.kind, 0, 0, 0);
  EXPECT_EQ(Drawn(*starCopy).size(), 13u);
}

TEST(Shape, DrawingTwiceEmitsTheSameFigure) {
  const CShapePlane plane;
  const std::vector<EyeCall> first = Drawn(plane);
  const std::vector<EyeCall> second = Drawn(plane);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].point.z, second[i].point.z);
}

TEST(ShapeGrid, ElevenLinesEachWayOffTheHundredsAtHeightPointOne) {
  const std::vector<EyeCall> calls = Drawn(CShapeGrid());
  ASSERT_EQ(Kinds(calls), [] {
    std::string kinds;
    // Eleven lines in each of two directions, one move and one line call each, make 44 calls.
    for (int i = 0; i < 22; ++i) kinds += "ML";
    return kinds;
  }());
  ExpectPoint(calls[0], 'M', 500.1, 0.1, -500.1);
  ExpectPoint(calls[1], 'L', 500.1, 0.1, 500.1);
  // The last line lies at 500.1 - 10 * 100 = -499.9, so the line positions are not symmetric about
  // the origin.
  ExpectPoint(calls[42], 'M', -500.1, 0.1, -499.9);
  ExpectPoint(calls[43], 'L', 500.1, 0.1, -499.9);
  // Four calls make one step: a line parallel to z, then one parallel to x. At i = 8 both lie at
  // 500.1 - 200 = 300.1.
  for (size_t i = 0; i < calls.size(); i += 4) {
    const double c = 500.1 - 100.0 * static_cast<double>(i / 4);
    EXPECT_NEAR(calls[i].point.x, c, 1e-9);      // z-parallel line at x = c
    EXPECT_NEAR(calls[i + 2].point.z, c, 1e-9);  // x-parallel line at z = c
  }
  for (const EyeCall& call : calls) EXPECT_EQ(call.point.y, 0.1);
}

TEST(ShapeBall, ThreeClosedOctagonsOfTheRadius) {
  const std::vector<EyeCall> calls = Drawn(CShapeBall(30.0));
  // A closed octagon takes one move and eight lines, so the three start at calls 0, 9 and 18. They
  // lie in the planes z = 0, x = 0 and y = 0.
  ASSERT_EQ(Kinds(calls), "MLLLLLLLLMLLLLLLLLMLLLLLLLL");
  const double r = 30.0;
  // The rounded factor is needed: an exact cosine of 45 degrees would differ by about 0.0002 at
  // radius 30, far beyond the 1e-9 tolerance.
  const double d = 0.7071 * r;
  const double first[][2] = {{r, 0}, {d, -d}, {0, -r}, {-d, -d}, {-r, 0},
                             {-d, d}, {0, r},  {d, d},   {r, 0}};
  for (int k = 0; k < 9; ++k) ExpectPoint(calls[k], k ? 'L' : 'M', first[k][0], first[k][1], 0);
  ExpectPoint(calls[9], 'M', 0, r, 0);
  ExpectPoint(calls[10], 'L', 0, d, -d);
  ExpectPoint(calls[17], 'L', 0, r, 0);
  ExpectPoint(calls[18], 'M', 0, 0, r);
  ExpectPoint(calls[19], 'L', -d, 0, d);
  ExpectPoint(calls[26], 'L', 0, 0, r);
  ExpectPoint(Drawn(CShapeBall()).front(), 'M', 50.0, 0.0, 0.0);
}

TEST(ShapeStar, OnePolylineOfThirteenPointsScaledBySize) {
  const std::vector<EyeCall> calls = Drawn(CShapeStar(50.0));
  ASSERT_EQ(Kinds(calls), "MLLLLLLLLLLLL");
  // Points 0 and 1 coincide, as do 6 and 7, so two of the twelve lines have no length. The
  // repeated entries keep the indices in step with the calls.
  const double expected[][2] = {{0, 50},      {0, 50},     {11, 15.5},  {47.5, 15.5}, {18, -6},
                                {29.5, -40.5}, {0, -19},    {0, -19},    {-29.5, -40.5},
                                {-18, -6},    {-47.5, 15.5}, {-11, 15.5}, {0, 50}};
  for (int i = 0; i < 13; ++i) {
    ExpectPoint(calls[i], i ? 'L' : 'M', expected[i][0], expected[i][1], 0.0);
  }
  // Zero works as a start for all four because the star surrounds the origin.
  double lowX = 0, highX = 0, lowY = 0, highY = 0;
  for (const EyeCall& call : Drawn(CShapeStar(30.0))) {
    lowX = std::min(lowX, call.point.x);
    highX = std::max(highX, call.point.x);
    lowY = std::min(lowY, call.point.y);
    highY = std::max(highY, call.point.y);
  }
  // Size 30 is 0.6 of 50: 47.5 becomes 28.5 and 40.5 becomes 24.3. The star reaches further up
  // than down.
  EXPECT_NEAR(lowX, -28.5, 1e-9);
  EXPECT_NEAR(highX, 28.5, 1e-9);
  EXPECT_NEAR(lowY, -24.3, 1e-9);
  EXPECT_NEAR(highY, 30.0, 1e-9);
}

TEST(ShapePoint, OnePixelAtTheOrigin) {
  const std::vector<EyeCall> calls = Drawn(CShapePoint());
  ASSERT_EQ(Kinds(calls), "P");
  ExpectPoint(calls[0], 'P', 0, 0, 0);
}

TEST(ShapePlane, StoredHalfThenItsMirrorEachClosed) {
  const std::vector<EyeCall> calls = Drawn(CShapePlane());
  // Each half is one move and thirteen lines, so call k + 14 is call k with x negated: (15, 0,
  // -35) at 0 and (-15, 0, -35) at 14.
  ASSERT_EQ(Kinds(calls), "MLLLLLLLLLLLLLMLLLLLLLLLLLLL");
  ExpectPoint(calls[0], 'M', 15, 0, -35);
  ExpectPoint(calls[1], 'L', 5, 20, -45);
  ExpectPoint(calls[2], 'L', 2, 0, 100);
  ExpectPoint(calls[12], 'L', 20, 0, -40);
  ExpectPoint(calls[13], 'L', 15, 0, -35);
  ExpectPoint(calls[14], 'M', -15, 0, -35);
  // Point 9 of the mirrored half, so the stored half has x = 50 there.
  ExpectPoint(calls[14 + 9], 'L', -50, -20, 0);
  ExpectPoint(calls[27], 'L', -15, 0, -35);
}

}  // namespace
