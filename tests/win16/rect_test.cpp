// Rectangle arithmetic as Windows does it: an empty result is all zeros and the call
// says so; an empty rectangle adds nothing to a union; right and bottom are exclusive.
#include <gtest/gtest.h>

#include <string>

#include "win16/rect.h"

namespace win16 {
namespace {

std::string Shown(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
         ", " + std::to_string(r.bottom) + "}";
}

struct PairCase {
  RECT a, b;
  RECT intersection;
  BOOL intersects;
  RECT unionRect;
  BOOL unionNotEmpty;
};

TEST(Rect, IntersectAndUnionAsWindowsGivesThem) {
  const PairCase cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, TRUE, {0, 0, 20, 20}, TRUE},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}, TRUE},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}, TRUE},  // edges only
      {{0, 0, 10, 10}, {30, 30, 40, 40}, {0, 0, 0, 0}, FALSE, {0, 0, 40, 40}, TRUE},
      {{-5, -5, 5, 5}, {-10, 0, 0, 10}, {-5, 0, 0, 5}, TRUE, {-10, -5, 5, 10}, TRUE},
      {{0, 0, 10, 10}, {20, 20, 20, 30}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}, TRUE},  // b empty
      {{7, 7, 7, 7}, {1, 2, 3, 4}, {0, 0, 0, 0}, FALSE, {1, 2, 3, 4}, TRUE},          // a empty
      {{5, 5, 1, 1}, {3, 3, 3, 9}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, FALSE},         // both empty
  };
  for (const PairCase& c : cases) {
    RECT out{99, 99, 99, 99};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects) << Shown(c.a) << Shown(c.b);
    EXPECT_EQ(Shown(out), Shown(c.intersection)) << Shown(c.a) << Shown(c.b);
    out = RECT{99, 99, 99, 99};
    EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.unionNotEmpty) << Shown(c.a) << Shown(c.b);
    EXPECT_EQ(Shown(out), Shown(c.unionRect)) << Shown(c.a) << Shown(c.b);
  }
}

TEST(Rect, PointsOffsetsAndTheValueForms) {
  const RECT r{10, 20, 30, 40};
  struct PointCase {
    POINT p;
    BOOL inside;
  };
  const PointCase points[] = {{{10, 20}, TRUE}, {{29, 39}, TRUE}, {{30, 20}, FALSE}, {{10, 40}, FALSE}, {{9, 25}, FALSE}};
  for (const PointCase& c : points) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;

  RECT moved = r;
  OffsetRect(&moved, -15, 5);
  EXPECT_EQ(Shown(moved), Shown(RECT{-5, 25, 15, 45}));
  InflateRect(&moved, 2, -3);
  EXPECT_EQ(Shown(moved), Shown(RECT{-7, 28, 17, 42}));
  EXPECT_EQ(Shown(Offset(r, 1, 2)), Shown(RECT{11, 22, 31, 42}));
  EXPECT_EQ(Width(r), 20);
  EXPECT_EQ(Height(r), 20);
  EXPECT_TRUE(Contains(r, RECT{10, 20, 30, 40}));
  EXPECT_FALSE(Contains(r, RECT{10, 20, 31, 40}));
  // The value form keeps where the overlap would begin, so that clipped code can offset it.
  EXPECT_EQ(Shown(Intersect(RECT{0, 0, 10, 10}, RECT{20, 30, 40, 50})), Shown(RECT{20, 30, 20, 30}));
  EXPECT_TRUE(IsEmpty(Intersect(RECT{0, 0, 10, 10}, RECT{20, 30, 40, 50})));
  EXPECT_EQ(Shown(Union(RECT{5, 5, 5, 5}, RECT{6, 6, 6, 6})), Shown(RECT{6, 6, 6, 6}));
  EXPECT_TRUE(EqualRect(&r, &r));
  EXPECT_TRUE((r == RECT{10, 20, 30, 40}));
  EXPECT_FALSE((r == RECT{10, 20, 30, 41}));
}

}  // namespace
}  // namespace win16
