// When clearing a window may be sent as erasing what was drawn since, and when it must
// be a real fill.
#include "win16/drivers/x11/erase_ledger.h"

#include <gtest/gtest.h>

namespace win16::x11 {
namespace {

constexpr RECT kWindow{0, 0, 640, 480};
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

Stroke LineStroke(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return Stroke{Stroke::Kind::Line, x0, y0, x1, y1, kWindow};
}

// A window cleared once and drawn on: the next clear erases the strokes.
class ClearedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<Stroke> strokes;
    ASSERT_FALSE(ledger_.EraseInsteadOfFill(kWindow, kBlack, &strokes));
    ledger_.NoteFill(kWindow, kBlack);
    ledger_.Note(LineStroke(10, 10, 100, 50));
    ledger_.Note(Stroke{Stroke::Kind::Point, 5, 6, 5, 6, {}});
  }
  EraseLedger ledger_;
};

TEST_F(ClearedWindow, TheSameClearErasesWhatWasDrawnAndStartsAgain) {
  std::vector<Stroke> strokes;
  ASSERT_TRUE(ledger_.EraseInsteadOfFill(kWindow, kBlack, &strokes));
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0].kind, Stroke::Kind::Line);
  EXPECT_EQ(strokes[0].x1, 100);
  EXPECT_EQ(strokes[1].kind, Stroke::Kind::Point);
  // Nothing drawn since: the next clear erases nothing at all.
  ASSERT_TRUE(ledger_.EraseInsteadOfFill(kWindow, kBlack, &strokes));
  EXPECT_TRUE(strokes.empty());
}

TEST_F(ClearedWindow, AnotherColourOrAnotherAreaIsARealFill) {
  std::vector<Stroke> strokes;
  EXPECT_FALSE(ledger_.EraseInsteadOfFill(kWindow, kWhite, &strokes));
  EXPECT_FALSE(ledger_.EraseInsteadOfFill(RECT{0, 0, 320, 480}, kBlack, &strokes));
  EXPECT_FALSE(ledger_.EraseInsteadOfFill(RECT{0, 0, 641, 480}, kBlack, &strokes));
}

TEST_F(ClearedWindow, ASmallFillIsAStrokeAndALargerOneTheNewBackground) {
  ledger_.NoteFill(RECT{20, 20, 40, 30}, kWhite);
  std::vector<Stroke> strokes;
  ASSERT_TRUE(ledger_.EraseInsteadOfFill(kWindow, kBlack, &strokes));
  ASSERT_EQ(strokes.size(), 3u);
  EXPECT_EQ(strokes[2].kind, Stroke::Kind::Box);
  EXPECT_EQ(strokes[2].x1, 40);

  RECT larger{0, 0, 800, 600};
  ledger_.NoteFill(larger, kWhite);
  EXPECT_FALSE(ledger_.EraseInsteadOfFill(kWindow, kWhite, &strokes));
  EXPECT_TRUE(ledger_.EraseInsteadOfFill(larger, kWhite, &strokes));
  EXPECT_TRUE(strokes.empty());
}

// Exposure, a new size or more strokes than pay off: the window must be filled.
TEST_F(ClearedWindow, ForgottenOrOverflowedContentsNeedARealFill) {
  std::vector<Stroke> strokes;
  ledger_.Forget();
  EXPECT_FALSE(ledger_.EraseInsteadOfFill(kWindow, kBlack, &strokes));
  ledger_.NoteFill(kWindow, kBlack);
  for (size_t i = 0; i <= EraseLedger::kMaxStrokes; ++i) ledger_.Note(LineStroke(0, 0, 9, 9));
  EXPECT_FALSE(ledger_.EraseInsteadOfFill(kWindow, kBlack, &strokes));
  ledger_.NoteFill(kWindow, kBlack);
  EXPECT_TRUE(ledger_.EraseInsteadOfFill(kWindow, kBlack, &strokes));
}

TEST(EraseLedger, NothingIsKnownBeforeTheFirstFill) {
  EraseLedger ledger;
  ledger.Note(LineStroke(1, 1, 5, 5));
  std::vector<Stroke> strokes;
  EXPECT_FALSE(ledger.EraseInsteadOfFill(kWindow, kBlack, &strokes));
  ledger.NoteFill(RECT{10, 10, 20, 20}, kBlack);
  EXPECT_TRUE(ledger.Known());
  EXPECT_EQ(ledger.StrokeCount(), 0u);
}

}  // namespace
}  // namespace win16::x11
