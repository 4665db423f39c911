// Finding a code point's glyph in a hex font file: bisected on disk when the file is
// plain and sorted, read whole when it is compressed or unsorted; both find the same.
#include "win16/gdi/hex_font_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/temp_folder.h"

namespace win16::gdi {
namespace {

using nightfog_test::TempFolder;
using nightfog_test::WriteBytes;

std::string Digits(char fill, size_t count) { return std::string(count, fill); }

struct Glyphs {
  char32_t code;
  std::string digits;
};

// Narrow and wide glyphs, codes of several lengths, around a gap (0x42 to 0x4DFF).
const std::vector<Glyphs> kGlyphs = {
    {0x20, Digits('0', 32)}, {0x41, Digits('1', 32)},     {0x4E00, Digits('2', 64)},
    {0x4E01, Digits('3', 64)}, {0xFF61, Digits('4', 32)}, {0x1F600, Digits('5', 64)},
};

std::string Line(const Glyphs& g, const char* end) {
  char code[16];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(g.code));
  return std::string(code) + ":" + g.digits + end;
}

enum class Form { SortedPlain, SortedWithCrLf, Unsorted, Compressed };

std::string FileText(Form form) {
  std::vector<Glyphs> order = kGlyphs;
  // The last glyph first: the codes no longer rise.
  if (form == Form::Unsorted) std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
  std::string text;
  for (const Glyphs& g : order) text += Line(g, form == Form::SortedWithCrLf ? "\r\n" : "\n");
  return text;
}

class HexFontFileTest : public ::testing::TestWithParam<Form> {};

TEST_P(HexFontFileTest, FindsEveryGlyphAndNothingElse) {
  TempFolder folder;
  std::string path = folder / "font.hex";
  if (GetParam() == Form::Compressed) {
    // Only the compressed file exists: it is found beside the name asked for.
    gzFile gz = gzopen((path + ".gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    std::string text = FileText(Form::SortedPlain);
    gzwrite(gz, text.data(), static_cast<unsigned>(text.size()));
    gzclose(gz);
  } else {
    WriteBytes(path, FileText(GetParam()));
  }
  HexFontFile file;
  std::string message;
  ASSERT_TRUE(file.Open(path, &message)) << message;
  for (const Glyphs& g : kGlyphs) {
    EXPECT_EQ(file.Find(g.code), g.digits) << std::hex << static_cast<unsigned>(g.code);
  }
  for (unsigned absent : {0x0u, 0x1Fu, 0x21u, 0x42u, 0x4DFFu, 0x4E02u, 0x1F601u, 0x10FFFFu}) {
    EXPECT_EQ(file.Find(absent), std::nullopt) << std::hex << absent;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, HexFontFileTest,
                         ::testing::Values(Form::SortedPlain, Form::SortedWithCrLf, Form::Unsorted,
                                           Form::Compressed));

TEST(HexFontFile, SingleGlyphFileWithoutFinalLineEnd) {
  TempFolder folder;
  WriteBytes(folder / "one.hex", "0041:" + Digits('F', 32));
  HexFontFile file;
  std::string message;
  ASSERT_TRUE(file.Open(folder / "one.hex", &message)) << message;
  EXPECT_EQ(file.Find(0x41), Digits('F', 32));
  EXPECT_EQ(file.Find(0x40), std::nullopt);
  EXPECT_EQ(file.Find(0x42), std::nullopt);
}

TEST(HexFontFile, MissingFileSaysWhich) {
  HexFontFile file;
  std::string message;
  EXPECT_FALSE(file.Open("/nonexistent-fonts/x.hex", &message));
  EXPECT_NE(message.find("/nonexistent-fonts/x.hex not found"), std::string::npos) << message;
}

}  // namespace
}  // namespace win16::gdi
