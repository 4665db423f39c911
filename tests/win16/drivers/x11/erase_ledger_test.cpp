// When clearing a window may be sent as erasing what was drawn since, and when it must
// be a real fill.
// gtest first: Xlib's macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include "win16/drivers/x11/erase_ledger.h"

namespace win16::x11 {
namespace {

constexpr RECT kWindow{0, 0, 640, 480};
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

void NoteLine(EraseLedger& ledger, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
              const RECT& clip = kWindow) {
  XSegment segment{x0, y0, x1, y1};
  ledger.NoteLines(&segment, 1, &clip);
}

// A window cleared once and drawn on: the next clear erases the requests.
class ClearedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ledger_.ErasesFill(kWindow, kBlack));
    ledger_.NoteFill(kWindow, kBlack);
    NoteLine(ledger_, 10, 10, 100, 50);
    XPoint point{5, 6};
    ledger_.NotePoints(&point, 1, nullptr);
  }
  EraseLedger ledger_;
};

TEST_F(ClearedWindow, TheSameClearErasesWhatWasDrawnAndStartsAgain) {
  ASSERT_TRUE(ledger_.ErasesFill(kWindow, kBlack));
  const std::vector<SentRequest>& requests = ledger_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, SentRequest::Kind::Lines);
  EXPECT_TRUE(requests[0].clipped);
  EXPECT_EQ(ledger_.Segments()[requests[0].first].x2, 100);
  EXPECT_EQ(requests[1].kind, SentRequest::Kind::Points);
  EXPECT_FALSE(requests[1].clipped);
  // Nothing drawn since: the next clear erases nothing at all.
  ledger_.Restart();
  ASSERT_TRUE(ledger_.ErasesFill(kWindow, kBlack));
  EXPECT_TRUE(ledger_.Requests().empty());
}

// Lines sent one after another with one clip are erased as one request; a line cut to
// another clip keeps its own, so that erasing it touches no pixel it could not have.
TEST_F(ClearedWindow, EachRequestKeepsTheClipItWasSentWith) {
  ledger_.Restart();
  constexpr RECT kLeftHalf{0, 0, 320, 480};
  NoteLine(ledger_, 0, 0, 600, 400);
  NoteLine(ledger_, 0, 400, 600, 0);
  NoteLine(ledger_, 0, 200, 600, 200, kLeftHalf);
  const std::vector<SentRequest>& requests = ledger_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].count, 2u);
  EXPECT_TRUE(requests[0].clip == kWindow);
  EXPECT_EQ(requests[1].count, 1u);
  EXPECT_TRUE(requests[1].clip == kLeftHalf);
  EXPECT_EQ(ledger_.Segments()[requests[1].first].y1, 200);
}

TEST_F(ClearedWindow, AnotherColourOrAnotherAreaIsARealFill) {
  EXPECT_FALSE(ledger_.ErasesFill(kWindow, kWhite));
  EXPECT_FALSE(ledger_.ErasesFill(RECT{0, 0, 320, 480}, kBlack));
  EXPECT_FALSE(ledger_.ErasesFill(RECT{0, 0, 641, 480}, kBlack));
}

TEST_F(ClearedWindow, ASmallFillIsABoxAndALargerOneTheNewBackground) {
  ledger_.NoteFill(RECT{20, 20, 40, 30}, kWhite);
  ASSERT_TRUE(ledger_.ErasesFill(kWindow, kBlack));
  const std::vector<SentRequest>& requests = ledger_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].kind, SentRequest::Kind::Boxes);
  const XRectangle& box = ledger_.Boxes()[requests[2].first];
  EXPECT_EQ(box.x + box.width, 40);
  EXPECT_EQ(box.y + box.height, 30);

  RECT larger{0, 0, 800, 600};
  ledger_.NoteFill(larger, kWhite);
  EXPECT_FALSE(ledger_.ErasesFill(kWindow, kWhite));
  EXPECT_TRUE(ledger_.ErasesFill(larger, kWhite));
  EXPECT_TRUE(ledger_.Requests().empty());
}

// Exposure, a new size or more shapes than pay off: the window must be filled.
TEST_F(ClearedWindow, ForgottenOrOverflowedContentsNeedARealFill) {
  ledger_.Forget();
  EXPECT_FALSE(ledger_.ErasesFill(kWindow, kBlack));
  ledger_.NoteFill(kWindow, kBlack);
  for (size_t i = 0; i <= EraseLedger::kMaxShapes; ++i) NoteLine(ledger_, 0, 0, 9, 9);
  EXPECT_FALSE(ledger_.ErasesFill(kWindow, kBlack));
  ledger_.NoteFill(kWindow, kBlack);
  EXPECT_TRUE(ledger_.ErasesFill(kWindow, kBlack));
}

TEST(EraseLedger, NothingIsKnownBeforeTheFirstFill) {
  EraseLedger ledger;
  NoteLine(ledger, 1, 1, 5, 5);
  EXPECT_FALSE(ledger.ErasesFill(kWindow, kBlack));
  ledger.NoteFill(RECT{10, 10, 20, 20}, kBlack);
  EXPECT_TRUE(ledger.Known());
  EXPECT_EQ(ledger.ShapeCount(), 0u);
}

}  // namespace
}  // namespace win16::x11
