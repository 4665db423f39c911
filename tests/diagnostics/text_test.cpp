/*
 * Checks the growing text buffer CText and the dump of a scene node that is returned in one. The
 * first tests follow a buffer from its empty state through appending, formatting, cutting and
 * moving to the failure when a text is too long. The last test links a few nodes and compares
 * their dumps with the addresses of their neighbours. Pointers are printed with the C library's
 * own %p on the expected side too, because its form differs between libraries.
 */
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "diagnostics/text.h"
#include "scene/coordinates.h"

namespace {

TEST(Text, GrowsToExactlyWhatItHolds) {
  CText text;
  // There is no buffer until the first Append; even an empty string then allocates one character
  // for the terminator.
  EXPECT_EQ(text.Buffer(), nullptr);
  EXPECT_EQ(text.Append(""), 0);
  EXPECT_EQ(text.Capacity(), 1);
  EXPECT_STREQ(text.Buffer(), "");
  EXPECT_EQ(text.Append("abc"), 3);
  EXPECT_EQ(text.Capacity(), 4);
  const char* before = text.Buffer();
  EXPECT_EQ(text.Append("de"), 5);
  // Capacity is the length plus the terminator, with no reserve: 3 + 1 = 4 and then 5 + 1 = 6.
  // Growing moves the text, so a pointer from Buffer must be fetched again after an Append.
  EXPECT_EQ(text.Capacity(), 6);
  EXPECT_NE(text.Buffer(), before);
  EXPECT_STREQ(text.Buffer(), "abcde");
}

TEST(Text, FormattedAppendsChain) {
  CText text;
  int dummy = 0;
  char pointer[32];
  std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(&dummy));
  // The type of the argument picks the format, hence the explicit types. An int16_t is padded to
  // five places and an int32_t to eight, unsigned values are in hexadecimal, and a float is padded
  // to six places where a double is not.
  text.Append(int16_t{42})
      .Append(uint16_t{0xBEEF})
      .AppendDecimal(int16_t{-7})
      .Append(int32_t{-123456})
      .Append(uint32_t{0xABCDEF12u})
      .Append(static_cast<const void*>(&dummy))
      .AppendString("str")
      .Append('c')
      .Append(1.5f)
      .Append(1.5);
  EXPECT_EQ(std::string(text.Buffer()),
            std::string("   42") + "beef" + "-7" + " -123456" + "abcdef12" + pointer + "str" + "c" +
                " 1.500" + "1.500");
  EXPECT_EQ(text.Length(), static_cast<int16_t>(std::string(text.Buffer()).size()));
}

TEST(Text, LongFormattedValueStaysInsideTheScratchArea) {
  const std::string longer(500, 'x');
  CText text;
  text.AppendString(longer.c_str());
  // The formatted form cuts the 500 characters to the scratch area less one for the terminator.
  EXPECT_EQ(text.Length(), CText::kScratchSize - 1);
  text.Append(longer.c_str());  // the plain string form takes it whole
  EXPECT_EQ(text.Length(), CText::kScratchSize - 1 + 500);
}

TEST(Text, MovingHandsOverTheBuffer) {
  CText first;
  first.Append("owned");
  const char* buffer = first.Buffer();
  CText second(std::move(first));
  EXPECT_EQ(second.Buffer(), buffer);
  EXPECT_EQ(first.Buffer(), nullptr);
  CText third;
  third.Append("old");
  // The target already holds a text here, which the assignment must replace and not extend.
  third = std::move(second);
  EXPECT_STREQ(third.Buffer(), "owned");
}

TEST(TextDeath, TooLongForSixteenBitsIsAnAllocationFailure) {
  const std::string huge(40000, 'x');
  CText text;
  // 40000 is past 32767, the largest 16-bit length. The append ends the process, so EXPECT_EXIT
  // runs it in a child and the other tests go on.
  EXPECT_EXIT(text.Append(huge.c_str()), testing::ExitedWithCode(3), "FAIL: alocation error");
}

std::string Pointer(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

TEST(NodeDump, NameThenTheFiveLinks) {
  CCoordinates lonely;
  lonely.SetName("Root Coordinates");
  const std::string none = Pointer(nullptr);
  EXPECT_EQ(std::string(lonely.Dump(0).Buffer()),
            "Root Coordinates\nnext Head   " + none + "\nnext Tail   " + none + "\nto Root     " +
                none + "\nlist Next   " + none + "\nlist Before " + none + "\n");

  CCoordinates parent;
  auto* first = new CCoordinates();
  auto* middle = new CCoordinates();
  auto* last = new CCoordinates();
  // AddHead puts a node in front of its siblings, so adding them in reverse gives the order first,
  // middle, last.
  parent.AddHead(last);
  parent.AddHead(middle);
  parent.AddHead(first);
  // The middle node has a neighbour on both sides, which would show "list Next" and "list Before"
  // being swapped.
  EXPECT_EQ(std::string(middle->Dump(0).Buffer()),
            "CCoordinates\nnext Head   " + none + "\nnext Tail   " + none + "\nto Root     " +
                Pointer(&parent) + "\nlist Next   " + Pointer(last) + "\nlist Before " +
                Pointer(first) + "\n");
  EXPECT_NE(std::string(parent.Dump(0).Buffer())
                .find("next Head   " + Pointer(first) + "\nnext Tail   " + Pointer(last) + "\n"),
            std::string::npos);
}

}  // namespace
