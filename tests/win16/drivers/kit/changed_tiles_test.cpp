// Finding what changed between two frames, tile by tile.
#include "win16/drivers/kit/changed_tiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace win16 {
namespace {

class ChangedTilesTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 40;
  static constexpr int kHeight = 30;

  ChangedTilesTest() : shown(kWidth * kHeight, 0), now(kWidth * kHeight, 0) {}

  std::vector<PixelRect> Find(PixelRect area, int tile = 8) {
    return FindChangedTiles(PixelView{now.data(), kWidth}, PixelView{shown.data(), kWidth}, area,
                            tile);
  }

  std::vector<uint32_t> shown;
  std::vector<uint32_t> now;
};

TEST_F(ChangedTilesTest, NothingChangedGivesNothing) {
  EXPECT_TRUE(Find(PixelRect{0, 0, kWidth, kHeight}).empty());
}

TEST_F(ChangedTilesTest, OnePixelGivesItsTileCutToTheArea) {
  now[3 * kWidth + 37] = 0xFFFFFF;  // tile column 4 (32..39), row 0
  EXPECT_EQ(Find(PixelRect{0, 0, kWidth, kHeight}),
            (std::vector<PixelRect>{{32, 0, 8, 8}}));
  // Tiles align to the area, and the last row of tiles is cut at its bottom.
  now[3 * kWidth + 37] = 0;
  now[29 * kWidth + 2] = 0xFFFFFF;
  EXPECT_EQ(Find(PixelRect{1, 1, 20, 29}), (std::vector<PixelRect>{{1, 25, 8, 5}}));
}

TEST_F(ChangedTilesTest, NeighbouringTilesMergeAlongRowsAndDown) {
  // A line across two tile columns in three tile rows, and a lone pixel elsewhere.
  for (int y = 2; y < 22; ++y) {
    now[y * kWidth + 7] = 0xF0F0F0;
    now[y * kWidth + 8] = 0xF0F0F0;
  }
  now[5 * kWidth + 30] = 0xFFFFFF;
  EXPECT_EQ(Find(PixelRect{0, 0, kWidth, kHeight}),
            (std::vector<PixelRect>{{0, 0, 16, 24}, {24, 0, 8, 8}}));
}

TEST_F(ChangedTilesTest, OnlyTheAreaIsLookedAt) {
  now[0] = 0xFFFFFF;
  EXPECT_TRUE(Find(PixelRect{8, 8, 16, 16}).empty());
}

}  // namespace
}  // namespace win16
