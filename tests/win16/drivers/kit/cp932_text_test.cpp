// Text between the desktop's UTF-8 and the layer's code page 932, both ways.
#include "win16/drivers/kit/cp932_text.h"

#include <gtest/gtest.h>

namespace win16 {
namespace {

TEST(Cp932Text, ConvertsTypedTextBothWays) {
  EXPECT_EQ(Cp932FromUtf8("a1"), "a1");
  EXPECT_EQ(Cp932FromUtf8("ｷｬﾝｾﾙ"), "\xB7\xAC\xDD\xBE\xD9");
  EXPECT_EQ(Cp932FromUtf8("日本"), "\x93\xFA\x96\x7B");
  // No code page 932 character: left out, the rest kept.
  EXPECT_EQ(Cp932FromUtf8("a\xF0\x9F\x98\x80" "b"), "ab");
  EXPECT_EQ(Utf8FromCp932("Configer Vesko"), "Configer Vesko");
  EXPECT_EQ(Utf8FromCp932("\x83\x58\x83\x4E"), "スク");
  EXPECT_EQ(Utf8FromCp932("\xB6"), "ｶ");
}

}  // namespace
}  // namespace win16
