#include <gtest/gtest.h>

#include <string>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/glyphs.h"
#include "win16/gdi/surface.h"
#include "win16/gdi/system_font.h"
#include "win16/winnls/cp932_convert.h"

namespace {

constexpr uint32_t kInk = 0xFFFFFF;
constexpr uint32_t kPaper = 0x0000FF;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.Resize(64, 20);
    dc = win16::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 64, 20}, nullptr);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
  }
  void TearDown() override { DeleteDC(dc); }

  // Row y of the surface from x, width pixels: '#' ink, '.' anything else.
  std::string Row(int x, int y, int width) const {
    std::string row;
    for (int i = 0; i < width; ++i) row += surface.At(x + i, y) == kInk ? '#' : '.';
    return row;
  }
  // Counts ink over the full height in columns left to right - 1. A result of 0 beside a cell
  // shows that nothing spilled out of it.
  int InkIn(int left, int right) const {
    int ink = 0;
    for (int y = 0; y < surface.height; ++y) {
      for (int x = left; x < right; ++x) ink += surface.At(x, y) == kInk;
    }
    return ink;
  }

  win16::Surface surface;
  HDC dc = 0;
};

TEST_F(TextTest, ExtentCountsHalfAndFullWidthCellsAndSkipsControlBytes) {
  struct Case {
    const char* text;
    short width;
  };
  // Single-byte characters are 8 wide and two-byte ones 16. In the "Interval" label the two
  // control bytes count for nothing, which leaves 14 cells of 8, or 112.
  const Case cases[] = {
      {"OK", 16},
      {"\xB7\xAC\xDD\xBE\xD9", 40},                   // half-width katakana cancel label
      {"\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68", 80},  // five full-width characters
      {"Interval (\x1ET\x1F\xB6):", 112},
      {"", 0},
      {"\x82", 8},  // a lead byte with nothing after it stands alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The length passed is in bytes, so a two-byte character counts as two. The height is 16 even
    // for an empty text.
    const DWORD extent = GetTextExtent(dc, c.text, static_cast<short>(std::string(c.text).size()));
    EXPECT_EQ(LOWORD(extent), c.width);
    EXPECT_EQ(HIWORD(extent), 16);
  }
}

TEST_F(TextTest, SystemFontMetricsAreThoseDialogUnitsRestOn) {
  TEXTMETRIC metrics{};
  ASSERT_TRUE(GetTextMetrics(dc, &metrics));
  EXPECT_EQ(metrics.tmHeight, 16);
  EXPECT_EQ(metrics.tmAveCharWidth, 8);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 16);
  EXPECT_FALSE(GetTextMetrics(0, &metrics));
}

TEST_F(TextTest, HalfWidthKatakanaDrawsItsGlyphInAnEightPixelCell) {
  // The katakana KA (0xB6): its fifth row is a bar over seven columns.
  ASSERT_TRUE(TextOut(dc, 3, 2, "\xB6", 1));
  EXPECT_EQ(Row(3, 2 + 4, 8), ".#######");
  EXPECT_EQ(InkIn(0, 3) + InkIn(11, 64), 0);
}

TEST_F(TextTest, FullWidthCharactersUseTheJapaneseForms) {
  // Hiragana A (0x82 0xA0) differs between the two font files; the Japanese file's form
  // has its first stroke in column 7 of row 1, the other file's in column 5.
  TextOut(dc, 0, 0, "\x82\xA0", 2);
  EXPECT_EQ(surface.At(7, 1), kInk);
  EXPECT_NE(surface.At(5, 1), kInk);
  EXPECT_GT(InkIn(8, 16), 0);  // the glyph is sixteen wide
  EXPECT_EQ(InkIn(16, 64), 0);
}

TEST_F(TextTest, ANarrowGlyphSitsInTheMiddleOfItsFullWidthCell) {
  // The black square (0x81 0xA1) has an eight-pixel glyph.
  TextOut(dc, 0, 0, "\x81\xA1", 2);
  // The eight-pixel glyph has (16 - 8) / 2 = 4 blank columns on each side. The fifth dot on the
  // left is the glyph's own empty first column.
  EXPECT_EQ(Row(0, 8, 16), ".....#######....");
}

TEST_F(TextTest, ControlBytesDrawNothingAndTakeNoRoom) {
  TextOut(dc, 0, 0, "T\x1E\x1FX", 4);
  const std::vector<uint32_t> withControls = surface.pixels;
  // Blanks the surface, so the second text is compared by itself with the saved pixels.
  surface.Resize(64, 20);
  TextOut(dc, 0, 0, "TX", 2);
  EXPECT_EQ(surface.pixels, withControls);
  EXPECT_GT(InkIn(0, 16), 0);
}

TEST_F(TextTest, OpaqueModeFillsTheTextCellsWithTheBackgroundColour) {
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  TextOut(dc, 2, 1, "-", 1);
  int paper = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inCell = x >= 2 && x < 10 && y >= 1 && y < 17;
      const uint32_t p = surface.At(x, y);
      if (inCell) {
        ASSERT_TRUE(p == kInk || p == kPaper) << x << "," << y;
      } else {
        ASSERT_EQ(p, 0u) << x << "," << y;
      }
      paper += p == kPaper;
    }
  }
  // The cell has 8 * 16 = 128 pixels, so more than 100 of paper leaves at most 27 for the dash.
  EXPECT_GT(paper, 100);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
}

TEST_F(TextTest, TextIsClippedToTheDC) {
  HDC clipped = win16::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 4, 20}, nullptr);
  SetTextColor(clipped, RGB(255, 255, 255));
  SetBkMode(clipped, TRANSPARENT);
  TextOut(clipped, 0, 0, "\x82\xA0", 2);  // hiragana A, sixteen wide
  TextOut(clipped, -30000, -30000, "W", 1);
  // Part of the glyph has to appear; without this, a DC that drew nothing would pass the check
  // below.
  EXPECT_GT(InkIn(0, 4), 0);
  EXPECT_EQ(InkIn(4, 64), 0);
  DeleteDC(clipped);
}

// The built-in font is the font files' own, glyph for glyph, for every character of
// the code page; the files are those the build cut it from.
TEST(SystemFont, HasEveryCharacterOfTheCodePageAsTheFontFilesDrawIt) {
  win16::gdi::GlyphSet files({WIN16_UNIFONT_DIR "/unifont_jp.hex", WIN16_UNIFONT_DIR "/unifont.hex"});
  std::string message;
  ASSERT_TRUE(files.Load(&message)) << message;
  int compared = 0;
  for (int first = 0x20; first < 0x100; ++first) {
    for (int second = -1; second < 0x100; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      const char32_t code = win16::winnls::Cp932ToUnicode(bytes);
      if (code == 0) continue;
      const win16::gdi::Glyph* built = win16::gdi::SystemFontGlyph(code);
      const win16::gdi::Glyph* read = files.Find(code);
      ASSERT_EQ(built == nullptr, read == nullptr) << std::hex << static_cast<unsigned long>(code);
      if (built == nullptr) continue;
      ASSERT_EQ(built->width, read->width) << std::hex << static_cast<unsigned long>(code);
      for (int row = 0; row < win16::gdi::kGlyphHeight; ++row) {
        ASSERT_EQ(built->rows[row], read->rows[row]) << std::hex << static_cast<unsigned long>(code) << " row " << row;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 7000) << "the code page's characters with a glyph";
}

}  // namespace
