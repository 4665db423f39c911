/*
 * Checks the random start, the step and the restart of CComeOnTransform against the program's own
 * random generator. Reseeding crt::srand with the same number replays the same draws, so a test
 * can record them first and then predict the fields made from them. The number drawn after an
 * operation also shows how many draws it used. The generator is shared state, so the tests seed it
 * themselves before they rely on it.
 */
#include <gtest/gtest.h>

#include "motion/come_on_transform.h"
#include "win16/crt/crt.h"

namespace {

struct Range {
  double low;
  double high;
};

void ExpectWithin(double value, Range range) {
  EXPECT_GE(value, range.low);
  EXPECT_LE(value, range.high);
}

TEST(ComeOnTransform, DefaultStartStaysInItsBox) {
  crt::srand(1);
  for (int i = 0; i < 300; ++i) {
    const CComeOnTransform t;
    EXPECT_EQ(t.depth, 15000);
    ExpectWithin(t.position.x, {-1000, 999});
    ExpectWithin(t.position.y, {-1000, 999});
    ExpectWithin(t.position.z, {0, 14999});
    ExpectWithin(t.velocity.x, {-10, 9});
    ExpectWithin(t.velocity.y, {-10, 9});
    ExpectWithin(t.velocity.z, {-210, -191});
    ExpectWithin(t.spin.x, {0, 9});
    ExpectWithin(t.spin.y, {0, 9});
    EXPECT_EQ(t.spin.z, 0.0);
    ExpectWithin(t.angle.x, {0, 89});
    ExpectWithin(t.angle.z, {0, 89});
    EXPECT_EQ(t.acceleration.z, 0.0);
  }
}

TEST(ComeOnTransform, CompanionBoxIsDeeperAndWider) {
  crt::srand(1);
  double widest = 0.0;
  for (int i = 0; i < 300; ++i) {
    const CComeOnTransform t(30000, 10000, -200);
    ExpectWithin(t.position.x, {-5000, 4999});
    ExpectWithin(t.position.z, {0, 29999});
    widest = std::max(widest, t.position.x);
  }
  // 999 is the top of the default box, so a larger x shows that the spread argument is used.
  EXPECT_GT(widest, 999.0);
}

TEST(ComeOnTransform, DrawsInOrderElevenAtStartTenAtReset) {
  crt::srand(5);
  int draws[11];
  for (int& d : draws) d = crt::rand();
  const int twelfth = crt::rand();
  crt::srand(5);
  CComeOnTransform t(30000, 10000, -200);
  // The constructor used exactly eleven draws if the next one is the recorded twelfth.
  EXPECT_EQ(crt::rand(), twelfth);
  EXPECT_EQ(t.position.x, draws[0] % 10000 - 5000);
  EXPECT_EQ(t.position.y, draws[1] % 10000 - 5000);
  EXPECT_EQ(t.position.z, draws[2] % 30000);
  EXPECT_EQ(t.velocity.z, draws[5] % 20 - 10 - 200);
  EXPECT_EQ(t.spin.y, draws[7] % 10);
  EXPECT_EQ(t.angle.z, draws[10] % 90);

  crt::srand(9);
  int resetDraws[10];
  for (int& d : resetDraws) d = crt::rand();
  const int eleventh = crt::rand();
  crt::srand(9);
  t.Reset(0);
  EXPECT_EQ(crt::rand(), eleventh);
  EXPECT_EQ(t.position.x, resetDraws[0] % 10000 - 5000);
  EXPECT_EQ(t.position.z, 30000.0);
  // Reset sets z to the depth without a draw, so the third draw, which is z's in the constructor,
  // goes to velocity x.
  EXPECT_EQ(t.velocity.x, resetDraws[2] % 20 - 10);
  EXPECT_EQ(t.angle.z, resetDraws[9] % 90);
}

TEST(ComeOnTransform, StepMovesAndTumbles) {
  crt::srand(1);
  CComeOnTransform t;
  t.position = {10, 20, 5000};
  t.velocity = {1, -2, -200};
  t.angle = {1, 2, 3};
  t.spin = {4, 5, 0};
  t.Update();
  EXPECT_EQ(t.position.x, 11.0);
  EXPECT_EQ(t.position.y, 18.0);
  EXPECT_EQ(t.position.z, 4800.0);
  EXPECT_EQ(t.angle.x, 5.0);
  EXPECT_EQ(t.angle.y, 7.0);
  EXPECT_EQ(t.angle.z, 3.0);
}

TEST(ComeOnTransform, ResetsToExactlyTheDepthOnlyBelowZero) {
  crt::srand(1);
  CComeOnTransform t;
  t.position = {0, 0, 200};
  t.velocity = {0, 0, -200};
  crt::srand(3);
  const int next = crt::rand();
  crt::srand(3);
  t.Update();
  // 200 - 200 lands on 0, which is not below zero: no reset, hence no draw. The next start, 150 -
  // 200 = -50, does reset.
  EXPECT_EQ(t.position.z, 0.0);
  EXPECT_EQ(crt::rand(), next);

  t.position = {0, 0, 150};
  t.velocity = {0, 0, -200};
  t.Update();
  EXPECT_EQ(t.position.z, 15000.0);
  EXPECT_LE(t.velocity.z, -191.0);
}

// A remainder by zero is undefined for integers, so zero arguments need a path of their own that
// yields 0.
TEST(ComeOnTransform, ZeroSpreadAndDepthDrawButDoNotDivide) {
  crt::srand(1);
  const CComeOnTransform t(0, 0, -200);
  EXPECT_EQ(t.position.x, 0.0);
  EXPECT_EQ(t.position.z, 0.0);
  ExpectWithin(t.velocity.z, {-210, -191});
}

}  // namespace
