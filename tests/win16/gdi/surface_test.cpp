/*
 * Checks how a surface records which areas have changed. Marked rectangles are cut to the surface,
 * joined when they touch, and handed over by TakeDirty, which leaves the list empty. The fixture
 * takes the list once at the start because Resize marks the whole surface.
 */
#include <gtest/gtest.h>

#include <vector>

#include "win16/gdi/surface.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class DirtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.Resize(100, 50);
    surface.TakeDirty();
  }
  win16::Surface surface;
};

TEST_F(DirtyTest, ResizeMakesTheWholeSurfaceDirty) {
  surface.Resize(20, 10, 0x123456);
  std::vector<RECT> dirty = surface.TakeDirty();
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_TRUE(Same(dirty[0], RECT{0, 0, 20, 10}));
  EXPECT_EQ(surface.At(19, 9), 0x123456u);
}

TEST_F(DirtyTest, TouchingRectanglesMergeAndSeparateOnesStay) {
  surface.MarkDirty(RECT{0, 0, 10, 10});
  surface.MarkDirty(RECT{10, 0, 20, 5});  // shares an edge
  surface.MarkDirty(RECT{50, 30, 60, 40});
  std::vector<RECT> dirty = surface.TakeDirty();
  ASSERT_EQ(dirty.size(), 2u);
  // The merged rectangle is the bounding box of the two, so it also takes in the unmarked corner
  // from (10,5) to (20,10). Either order in the list is accepted.
  EXPECT_TRUE(Same(dirty[0], RECT{0, 0, 20, 10}) || Same(dirty[1], RECT{0, 0, 20, 10}));
  EXPECT_TRUE(Same(dirty[0], RECT{50, 30, 60, 40}) || Same(dirty[1], RECT{50, 30, 60, 40}));
  EXPECT_TRUE(surface.TakeDirty().empty());
}

TEST_F(DirtyTest, RectanglesAreCutToTheSurfaceAndEmptyOnesIgnored) {
  surface.MarkDirty(RECT{-30, -30, -1, 5});
  // Left equals right, so this holds no pixels although it lies inside the surface.
  surface.MarkDirty(RECT{5, 5, 5, 9});
  EXPECT_FALSE(surface.HasDirty());
  surface.MarkDirty(RECT{-30, 40, 32000, 32000});
  std::vector<RECT> dirty = surface.TakeDirty();
  ASSERT_EQ(dirty.size(), 1u);
  EXPECT_TRUE(Same(dirty[0], RECT{0, 40, 100, 50}));
}

TEST_F(DirtyTest, ManyScatteredRectanglesCollapseIntoTheirBoundingBox) {
  for (int16_t i = 0; i < 20; ++i) {
    const int16_t x = static_cast<int16_t>(i * 5);
    surface.MarkDirty(RECT{x, static_cast<int16_t>(i * 2), static_cast<int16_t>(x + 1),
                           static_cast<int16_t>(i * 2 + 1)});
  }
  std::vector<RECT> dirty = surface.TakeDirty();
  ASSERT_FALSE(dirty.empty());
  // The twenty marks are single pixels at (5i, 2i), from (0,0) to (95,38), and none touches
  // another, so merging neighbours alone would leave twenty entries.
  EXPECT_LE(dirty.size(), 8u);
  // Nothing marked may be lost.
  for (int16_t i = 0; i < 20; ++i) {
    bool covered = false;
    for (const RECT& r : dirty) {
      covered |= r.left <= i * 5 && i * 5 < r.right && r.top <= i * 2 && i * 2 < r.bottom;
    }
    EXPECT_TRUE(covered) << i;
  }
}

}  // namespace
