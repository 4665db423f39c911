// DrawText: lines broken at "\r\n" or "\n", wrapped at blanks (and between two
// double-byte characters) with DT_WORDBREAK, drawn left-aligned or centred and clipped to
// the rectangle. Unless DT_NOPREFIX, "&" underlines the character after it and "&&" is
// one "&".
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win16/gdi/gdi.h"
#include "win16/gdi/text_layout.h"
#include "win16/user/user.h"

namespace {

using win16::gdi::CharAt;
using win16::gdi::TextChar;
using win16::gdi::TextWidth;

// One laid-out line as byte offsets into the text, without a terminator of its own. The width is
// in pixels.
struct TextLine {
  int start;
  int length;
  int width;
};

// The constructor does all the measuring, and the lines are then read top to bottom. Even empty
// text yields one line, so its height is never zero.
class TextLayout {
 public:
  TextLayout(const char* text, int count, int maxWidth, bool singleLine, bool wordBreak)
      : text_(text), maxWidth_(maxWidth), wordBreak_(wordBreak) {
    if (singleLine) {
      Add(0, count);
      return;
    }
    int paragraph = 0;
    for (int i = 0; i < count;) {
      // Stepping by whole characters keeps the second byte of a double-byte character from being
      // taken for a newline.
      const TextChar c = CharAt(text + i, count - i);
      if (c.length == 1 && text[i] == '\n') {
        // The test against paragraph keeps the look back for '\r' inside the current paragraph. In
        // "a\r\nb" the newline is at 2, so the first line ends at 1 and the next starts at 3.
        const int end = i > paragraph && text[i - 1] == '\r' ? i - 1 : i;
        Paragraph(paragraph, end);
        paragraph = i + 1;
      }
      i += c.length;
    }
    // The rest after the last newline is a line even when empty: "a\n" gives two lines.
    Paragraph(paragraph, count);
  }

  const std::vector<TextLine>& Lines() const { return lines_; }
  int Width() const {
    int width = 0;
    for (const TextLine& line : lines_) width = std::max(width, line.width);
    return width;
  }

 private:
  void Add(int start, int end) {
    lines_.push_back(TextLine{start, end - start, TextWidth(text_ + start, end - start)});
  }

  // Greedy wrapping: each line takes as much as fits, ending at the last place where a
  // break is allowed; a word wider than the line stays whole and overflows.
  void Paragraph(int start, int end) {
    if (!wordBreak_) {
      Add(start, end);
      return;
    }
    int lineStart = start;
    while (true) {
      int width = 0;
      // The latest allowed break: where this line would end and where the next would start. They
      // differ by the blanks swallowed between them: "ab  cd" gives 2 and 4.
      int breakEnd = -1;
      int breakNext = -1;
      bool previousDouble = false;
      bool previousBlank = false;
      int i = lineStart;
      for (; i < end;) {
        const TextChar c = CharAt(text_ + i, end - i);
        const bool blank = c.length == 1 && text_[i] == ' ';
        const bool isDouble = c.length == 2;
        // Only the first blank of a run records a break, so none of the run is left at the end of
        // a wrapped line.
        if (i > lineStart && blank && !previousBlank) {
          breakEnd = i;
          breakNext = i;
          while (breakNext < end && text_[breakNext] == ' ') ++breakNext;
        } else if (i > lineStart && isDouble && previousDouble) {
          breakEnd = i;
          breakNext = i;
        }
        // Blanks never force a break, so they may run past the edge. Requiring a break after
        // lineStart makes every wrapped line advance. With 8-pixel characters and a width of 32,
        // "abc de" overflows at 'd' (40), giving "abc" and "de".
        if (!blank && width + c.width > maxWidth_ && breakEnd > lineStart) break;
        width += c.width;
        previousDouble = isDouble;
        previousBlank = blank;
        i += c.length;
      }
      if (i >= end) {
        // The last line keeps its trailing blanks, and they count in its width.
        Add(lineStart, end);
        return;
      }
      Add(lineStart, breakEnd);
      lineStart = breakNext;
    }
  }

  const char* text_;
  int maxWidth_;
  bool wordBreak_;
  std::vector<TextLine> lines_;
};

constexpr short kUnderlineOffset = win16::gdi::kTextAscent + 1;

// The text as drawn, and the byte offset of the character the last single "&" marks
// (-1 for none).
struct PrefixedText {
  std::string text;
  int mnemonic = -1;
};

// The first '&' of a pair is skipped and the character after it copied, so "a&&b&c" becomes "a&bc"
// with mnemonic 3. An '&' at the very end has nothing to mark and is kept as text.
PrefixedText WithoutPrefixes(const char* text, int count) {
  PrefixedText result;
  for (int i = 0; i < count;) {
    if (text[i] == '&' && i + 1 < count) {
      if (text[i + 1] != '&') result.mnemonic = static_cast<int>(result.text.size());
      ++i;
    }
    const int length = CharAt(text + i, count - i).length;
    result.text.append(text + i, static_cast<size_t>(length));
    i += length;
  }
  return result;
}

void Underline(HDC dc, short x, short y, short width) {
  // SetTextColor returns the previous colour, so setting one and putting the old one back reads
  // the current colour.
  COLORREF colour = SetTextColor(dc, 0);
  SetTextColor(dc, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT line{x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + 1)};
  FillRect(dc, &line, brush);
  DeleteObject(brush);
}

}  // namespace

short DrawText(HDC dc, LPCSTR text, short count, LPRECT rect, UINT format) {
  if (!rect || !text) return 0;
  int length = count == -1 ? static_cast<int>(std::strlen(text)) : count;
  if (length < 0) return 0;
  // Declared outside the block because text points into its string until the last line is drawn.
  PrefixedText prefixed;
  if ((format & DT_NOPREFIX) == 0) {
    prefixed = WithoutPrefixes(text, length);
    text = prefixed.text.c_str();
    length = static_cast<int>(prefixed.text.size());
  }
  const bool singleLine = (format & DT_SINGLELINE) != 0;
  const TextLayout layout(text, length, rect->right - rect->left, singleLine,
                          (format & DT_WORDBREAK) != 0);
  const int lineCount = static_cast<int>(layout.Lines().size());
  const int height = lineCount * win16::gdi::kTextHeight;

  // Measuring only: left and top stay as they are and nothing is drawn.
  if (format & DT_CALCRECT) {
    rect->right = static_cast<short>(rect->left + layout.Width());
    rect->bottom = static_cast<short>(rect->top + height);
    return static_cast<short>(height);
  }

  int y = rect->top;
  if (singleLine && (format & DT_VCENTER)) {
    // The spare height is split evenly; text taller than the rectangle starts above its top and is
    // clipped.
    y = rect->top + (rect->bottom - rect->top - win16::gdi::kTextHeight) / 2;
  }
  for (const TextLine& line : layout.Lines()) {
    int x = rect->left;
    if (format & DT_CENTER) x += (rect->right - rect->left - line.width) / 2;
    win16::gdi::TextOutClipped(dc, static_cast<short>(x), static_cast<short>(y),
                               text + line.start, static_cast<short>(line.length), rect);
    const int mnemonic = prefixed.mnemonic;
    // Without a mnemonic the -1 fails the first test, as no line starts below 0.
    if (mnemonic >= line.start && mnemonic < line.start + line.length) {
      const short left = static_cast<short>(x + TextWidth(text + line.start, mnemonic - line.start));
      const short width = static_cast<short>(CharAt(text + mnemonic, length - mnemonic).width);
      // The text is clipped to rect but the underline is a plain fill, so it is left out when its
      // row would fall at or below the bottom edge.
      if (y + kUnderlineOffset < rect->bottom) Underline(dc, left, static_cast<short>(y + kUnderlineOffset), width);
    }
    y += win16::gdi::kTextHeight;
  }
  return static_cast<short>(height);
}
