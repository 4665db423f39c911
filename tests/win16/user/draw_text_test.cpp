/*
 * Checks how DrawText measures, wraps, aligns, underlines and clips text, on a 200 x 80 surface in
 * memory. Measuring is compared with known sizes, based on System font cells of 8 x 16 pixels.
 * Drawing is compared pixel for pixel with a second surface, on which TextOut puts the lines where
 * the layout should place them. Both surfaces get their device context from the same helper, so
 * any difference comes from DrawText.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/surface.h"
#include "win16/user/user.h"

namespace {

// Full-width hiragana A, I, U, E, O, KA (two bytes each).
const std::string kA = "\x82\xA0", kI = "\x82\xA2", kU = "\x82\xA4", kE = "\x82\xA6",
                  kO = "\x82\xA8", kKa = "\x82\xA9";

class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.Resize(200, 80);
    dc = Open(&surface);
  }
  void TearDown() override { DeleteDC(dc); }

  // White text without a background leaves all but the glyph pixels at zero. The caller deletes
  // the context, and the surface must outlive it.
  static HDC Open(win16::Surface* s) {
    HDC d = win16::CreateSurfaceDC(s, {0, 0}, {0, 0, s->width, s->height}, nullptr);
    SetTextColor(d, RGB(255, 255, 255));
    SetBkMode(d, TRANSPARENT);
    return d;
  }

  win16::Surface surface;
  HDC dc = 0;
};

TEST_F(DrawTextTest, CalcRectMeasuresTheWrappedLines) {
  struct Case {
    const char* name;
    std::string text;
    short width;  // of the given rectangle
    UINT format;
    short right;   // what DT_CALCRECT gives back
    short bottom;
  };
  // In the first case "one two" takes 7 x 8 = 56 pixels and the full text 104, which is over 80,
  // so it breaks into two lines and the result is 56 x 32. Double-byte characters are 16 wide,
  // four to a line of 64. A word that does not fit is not split, so the result can be wider than
  // the given rectangle.
  const Case cases[] = {
      {"wraps at the last blank that fits", "one two three", 80, DT_WORDBREAK, 56, 32},
      {"blank run at a break is dropped", "one    two", 40, DT_WORDBREAK, 24, 32},
      {"long word stays whole", "abcdefghij k", 40, DT_WORDBREAK, 80, 32},
      {"line breaks", "a\r\nbb\nc", 200, 0, 16, 48},
      {"line breaks also wrap", "a\nbb cc", 24, DT_WORDBREAK, 16, 48},
      {"double-byte text breaks between characters", kA + kI + kU + kE + kO + kKa, 64,
       DT_WORDBREAK, 64, 32},
      {"no break between a letter and a double-byte character", "abcdefg" + kA, 64,
       DT_WORDBREAK, 72, 16},
      {"single line keeps line feeds as nothing", "a\r\nb", 8, DT_SINGLELINE | DT_WORDBREAK,
       16, 16},
      {"no word break: one line per paragraph", "one two three", 40, 0, 104, 16},
      {"control bytes take no room", "Interval (\x1ET\x1F\xB6):", 200, DT_WORDBREAK, 112, 16},
      {"empty text is one empty line", "", 50, DT_WORDBREAK, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The corner away from zero shows that the results are added to left and top, and the height
    // of one pixel that bottom is replaced. The return value is the height of the text, not the
    // bottom coordinate.
    RECT rect{10, 5, static_cast<short>(10 + c.width), 6};
    const short height = DrawText(dc, c.text.c_str(), -1, &rect, c.format | DT_CALCRECT);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 5);
    EXPECT_EQ(rect.right, 10 + c.right);
    EXPECT_EQ(rect.bottom, 5 + c.bottom);
    EXPECT_EQ(height, c.bottom);
  }
  for (uint32_t p : surface.pixels) ASSERT_EQ(p, 0u);  // measuring draws nothing
}

TEST_F(DrawTextTest, CountLimitsTheText) {
  RECT rect{0, 0, 200, 80};
  DrawText(dc, "abcdef", 3, &rect, DT_CALCRECT);
  EXPECT_EQ(rect.right, 24);
}

// Each case is drawn by DrawText and, as expected, line by line with TextOut.
TEST_F(DrawTextTest, LinesAreDrawnWhereTheLayoutPutsThem) {
  struct Line {
    std::string text;
    short x, y;
  };
  struct Case {
    const char* name;
    std::string text;
    RECT rect;
    UINT format;
    std::vector<Line> lines;
  };
  // Each line is centred by itself: in a width of 80, "one two" starts at 4 + 12 = 16 and "three"
  // at 4 + 20 = 24. On the single line, "OK" starts at x = 20 + 47 = 67 and y = 10 + 6 = 16.
  const Case cases[] = {
      {"left, wrapped", "one two three", {4, 2, 84, 60}, DT_LEFT | DT_WORDBREAK,
       {{"one two", 4, 2}, {"three", 4, 18}}},
      {"centred lines", "one two three", {4, 2, 84, 60}, DT_CENTER | DT_WORDBREAK,
       {{"one two", 4 + (80 - 56) / 2, 2}, {"three", 4 + (80 - 40) / 2, 18}}},
      {"centred both ways on a single line", "OK", {20, 10, 130, 38},
       DT_CENTER | DT_VCENTER | DT_SINGLELINE, {{"OK", 20 + (110 - 16) / 2, 10 + (28 - 16) / 2}}},
      {"double-byte wrap", kA + kI + kU + kE + kO + kKa, {0, 0, 64, 60}, DT_WORDBREAK,
       {{kA + kI + kU + kE, 0, 0}, {kO + kKa, 0, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This clears what the previous case drew; the context stays usable because it refers to the
    // surface object.
    surface.Resize(200, 80);
    RECT rect = c.rect;
    DrawText(dc, c.text.c_str(), static_cast<short>(c.text.size()), &rect, c.format);

    win16::Surface expected;
    expected.Resize(200, 80);
    HDC expectedDC = Open(&expected);
    for (const Line& line : c.lines) {
      TextOut(expectedDC, line.x, line.y, line.text.c_str(), static_cast<short>(line.text.size()));
    }
    DeleteDC(expectedDC);
    EXPECT_EQ(surface.pixels, expected.pixels);
    // Two blank surfaces would be equal as well, so at least one pixel must have been drawn.
    EXPECT_NE(std::count(surface.pixels.begin(), surface.pixels.end(), 0u),
              static_cast<long>(surface.pixels.size()));
  }
}

// "&" is not drawn and underlines the character after it; "&&" draws one "&";
// DT_NOPREFIX draws the text as it is.
TEST_F(DrawTextTest, PrefixesUnderlineTheirCharacter) {
  struct Case {
    const char* name;
    std::string text;
    UINT format;
    std::string drawn;
    int underlined;  // index of the underlined character in drawn; -1: none
  };
  // It is also the last row of the 16-pixel cell.
  constexpr short kUnderlineY = 15;  // one row below the ascent of the System font
  const Case cases[] = {
      {"mnemonic in the middle", "Set &Password...", DT_LEFT, "Set Password...", 4},
      {"mnemonic first", "&Test", DT_LEFT, "Test", 0},
      {"a doubled ampersand", "A && B", DT_LEFT, "A & B", -1},
      {"no prefix processing", "Set &Password", DT_LEFT | DT_NOPREFIX, "Set &Password", -1},
      {"a lone ampersand at the end", "A&", DT_LEFT, "A&", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface.Resize(200, 80);
    RECT rect{0, 0, 200, 40};
    DrawText(dc, c.text.c_str(), -1, &rect, c.format);

    win16::Surface expected;
    expected.Resize(200, 80);
    HDC expectedDC = Open(&expected);
    TextOut(expectedDC, 0, 0, c.drawn.c_str(), static_cast<short>(c.drawn.size()));
    if (c.underlined >= 0) {
      // The underline spans the full cell and is one row high: index 4 gives x from 32 to 40. The
      // index counts in the drawn text, where the ampersand is already gone.
      RECT line{static_cast<int16_t>(8 * c.underlined), kUnderlineY,
                static_cast<int16_t>(8 * c.underlined + 8), kUnderlineY + 1};
      HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
      FillRect(expectedDC, &line, white);
      DeleteObject(white);
    }
    DeleteDC(expectedDC);
    EXPECT_EQ(surface.pixels, expected.pixels);
  }
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangle) {
  // The text needs 32 x 16 pixels, so the rectangle cuts through the second letter and through the
  // lower rows.
  RECT rect{0, 0, 12, 10};
  DrawText(dc, "WWWW", -1, &rect, DT_LEFT);
  // Without this flag the test would pass if nothing were drawn at all.
  bool inside = false;
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      if (surface.At(x, y) == 0) continue;
      ASSERT_TRUE(x < 12 && y < 10) << x << "," << y;
      inside = true;
    }
  }
  EXPECT_TRUE(inside);
}

}  // namespace
