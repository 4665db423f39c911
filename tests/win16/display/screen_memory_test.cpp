// What a headless screen costs, against what the run can have.
#include "win16/display/headless/screen_memory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using win16::headless::ScreenFits;

constexpr uint64_t kMiB = 1ull << 20;
constexpr uint64_t kGiB = 1ull << 30;

TEST(ScreenMemory, TwelveBytesAPixel) {
  // 640 x 480 is 307,200 pixels, so 3,686,400 bytes.
  EXPECT_EQ(win16::headless::ScreenBytes(640, 480), 640u * 480u * 12u);
  // The largest int16_t size needs 12,884,115,468 bytes, which no longer fits in 32 bits; hence
  // the ull factors here.
  EXPECT_EQ(win16::headless::ScreenBytes(32767, 32767), 32767ull * 32767ull * 12u);
}

// A snapshot and a recording keep more for every pixel, and the refusal counts it.
TEST(ScreenMemory, WhatScalesWithTheScreenIsCounted) {
  using win16::headless::ScreenUse;
  // The first flag adds 7 bytes a pixel and the second adds 3. Together they make 12 + 7 + 3 = 22.
  EXPECT_EQ(win16::headless::ScreenBytes(640, 480, ScreenUse{true, false}), 640u * 480u * 19u);
  EXPECT_EQ(win16::headless::ScreenBytes(640, 480, ScreenUse{false, true}), 640u * 480u * 15u);
  EXPECT_EQ(win16::headless::ScreenBytes(640, 480, ScreenUse{true, true}), 640u * 480u * 22u);
  std::string why;
  // 12,000,000 bytes stay below 12 MiB (12,582,912). With both flags the same size needs
  // 22,000,000 bytes, about 21.0 MiB, and is refused.
  EXPECT_TRUE(ScreenFits(1000, 1000, 12 * kMiB, &why));
  EXPECT_FALSE(ScreenFits(1000, 1000, 12 * kMiB, &why, ScreenUse{true, true}));
  EXPECT_EQ(why,
            "a headless screen of 1000x1000 needs 21.0 MiB (22 bytes a pixel), more than the "
            "12.0 MiB this run can have; choose a smaller size");
}

TEST(ScreenMemory, SizeIsRefusedOnlyWhenItCannotBeHad) {
  // The exact need marks the border: having just that many bytes is enough, one byte less is not.
  const uint64_t largest = win16::headless::ScreenBytes(32767, 32767);
  struct Case {
    int16_t width, height;
    std::optional<uint64_t> obtainable;
    bool fits;
  } const kCases[] = {
      {640, 480, kGiB, true},
      {32767, 32767, kGiB, false},
      {32767, 32767, std::nullopt, true},   // nothing known: no refusal on a guess
      {32767, 32767, largest, true},
      {32767, 32767, largest - 1, false},
      {1000, 1000, 11 * kMiB, false},
  };
  for (const Case& c : kCases) {
    std::string why;
    EXPECT_EQ(ScreenFits(c.width, c.height, c.obtainable, &why), c.fits) << c.width;
    // A reason is written exactly when the size is refused.
    EXPECT_EQ(why.empty(), c.fits) << why;
  }
  std::string why;
  ScreenFits(32767, 32767, kGiB, &why);
  EXPECT_EQ(why,
            "a headless screen of 32767x32767 needs 12.0 GiB (12 bytes a pixel), more than the "
            "1.0 GiB this run can have; choose a smaller size");
  // The string still holds the first message, so the comparison also shows that a refusal replaces
  // the old text and does not append to it.
  ScreenFits(1000, 1000, 11 * kMiB, &why);
  EXPECT_EQ(why,
            "a headless screen of 1000x1000 needs 11.4 MiB (12 bytes a pixel), more than the "
            "11.0 MiB this run can have; choose a smaller size");
}

TEST(ScreenMemory, ThisProcessCanHaveSomething) {
  const std::optional<uint64_t> obtainable = win16::headless::ObtainableBytes();
  // Must stop the test here, since the next line dereferences the value.
  ASSERT_TRUE(obtainable.has_value()) << "/proc/meminfo is readable on Linux";
  EXPECT_GT(*obtainable, 0u);
}

}  // namespace
