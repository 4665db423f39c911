// Code page 932 both ways: text between the desktop's UTF-8 and the layer, and the
// layer's own table beside the C library's converter.
#include "win16/winnls/cp932_convert.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace win16::winnls {
namespace {

TEST(Cp932Convert, ConvertsTypedTextBothWays) {
  EXPECT_EQ(Utf8ToCp932("a1"), "a1");
  EXPECT_EQ(Utf8ToCp932("ｷｬﾝｾﾙ"), "\xB7\xAC\xDD\xBE\xD9");
  EXPECT_EQ(Utf8ToCp932("日本"), "\x93\xFA\x96\x7B");
  EXPECT_EQ(Cp932ToUtf8("Configer Vesko"), "Configer Vesko");
  EXPECT_EQ(Cp932ToUtf8("\x83\x58\x83\x4E"), "スク");
  EXPECT_EQ(Cp932ToUtf8("\xB6"), "ｶ");
}

TEST(Cp932Convert, LeavesOutWhatTheOtherSideCannotHold) {
  struct Case {
    const char* utf8;
    const char* cp932;
  };
  const Case cases[] = {
      {"a\xF0\x9F\x98\x80" "b", "ab"},  // no such character in the code page
      {"a\x80" "b", "ab"},              // a stray continuation byte
      {"a\xE6\x97", "a"},               // a sequence cut short
      {"\xC0\xAF", ""},                 // an overlong '/'
      {"\xED\xA0\x80", ""},             // a surrogate
  };
  for (const Case& c : cases) {
    bool complete = true;
    EXPECT_EQ(Utf8ToCp932(c.utf8, &complete), c.cp932) << c.utf8;
    EXPECT_FALSE(complete) << c.utf8;
  }
  bool complete = false;
  EXPECT_EQ(Utf8ToCp932("日本", &complete), "\x93\xFA\x96\x7B");
  EXPECT_TRUE(complete);
  // 0x85 0x40 is an unassigned double-byte character; a lead byte at the end is cut.
  EXPECT_EQ(Cp932ToUtf8("a\x85\x40" "b\x93"), "a?b");
}

// What the C library's converter makes of bytes (UTF-32), or nothing when it refuses them.
class LibraryConverter {
 public:
  LibraryConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~LibraryConverter() {
    if (Valid()) iconv_close(cd_);
  }
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  bool Convert(std::string in, std::string* out) {
    char buffer[16];
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
    out->assign(buffer, static_cast<size_t>(outPtr - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

char32_t FromUtf32(const std::string& bytes) {
  if (bytes.size() != 4) return 0;
  char32_t code = 0;
  for (int i = 3; i >= 0; --i) code = code << 8 | static_cast<unsigned char>(bytes[i]);
  return code;
}

std::vector<std::string> EveryCharacterSequence() {
  std::vector<std::string> all;
  for (int b = 0; b < 0x100; ++b) all.emplace_back(1, static_cast<char>(b));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      all.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  return all;
}

// Where the C library has the code page, every character both define decodes alike,
// and every character our table encodes comes back to itself. (Libraries differ in the
// extension rows and in the bytes the code page leaves undefined, so only characters
// both know are compared.)
TEST(Cp932Convert, AgreesWithTheLibraryWhereBothDefineACharacter) {
  LibraryConverter decoder("UTF-32LE", "CP932");
  if (!decoder.Valid()) GTEST_SKIP() << "the C library has no CP932 converter";
  int compared = 0;
  for (const std::string& sequence : EveryCharacterSequence()) {
    const char32_t ours = Cp932ToUnicode(sequence);
    std::string utf32;
    if (ours == 0 || !decoder.Convert(sequence, &utf32)) continue;
    EXPECT_EQ(FromUtf32(utf32), ours) << std::hex << "bytes 0x" << (static_cast<unsigned char>(sequence[0]) | 0)
                                      << (sequence.size() > 1 ? static_cast<unsigned char>(sequence[1]) : 0);
    ++compared;
  }
  // The JIS rows alone hold some 7,000 characters: a comparison of a handful means the
  // library's converter is not the code page.
  EXPECT_GT(compared, 7000);
}

TEST(Cp932Convert, EveryEncodedCharacterDecodesToItsCodePoint) {
  for (const std::string& sequence : EveryCharacterSequence()) {
    const char32_t code = Cp932ToUnicode(sequence);
    if (code == 0) continue;
    const std::string back = UnicodeToCp932(code);
    // Duplicates (the same character in two rows) encode to one of them.
    EXPECT_EQ(Cp932ToUnicode(back), code) << std::hex << static_cast<unsigned>(code);
  }
}

}  // namespace
}  // namespace win16::winnls
