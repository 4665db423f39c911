// TextOut and the text metrics of the one font there is, "System". Text draws no trace
// line: the trace has no line for it.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "win16/gdi/font.h"
#include "win16/gdi/gdi.h"
#ifdef WIN16_BUILT_IN_FONT
#include "win16/gdi/system_font.h"
#else
#include "win16/gdi/glyphs.h"
#endif
#include "win16/gdi/objects.h"
#include "win16/gdi/raster.h"
#include "win16/gdi/text_layout.h"
#include "win16/winnls/cp932.h"
#include "win16/winnls/cp932_convert.h"

namespace win16 {
namespace {

#ifdef WIN16_BUILT_IN_FONT
// The glyphs are part of the layer: nothing to open, nothing that can be missing.
bool FontAvailable() { return true; }
const gdi::Glyph* FindGlyph(char32_t code) { return gdi::SystemFontGlyph(code); }
#else
// A build without them (the web page) reads hex font files where the native build's
// come from; the page puts its cut copies there.
const char kFontDirectory[] = "/usr/share/unifont";
// The Japanese forms first, then everything else.
const char* const kFontFiles[] = {"unifont_jp.hex", "unifont.hex"};

struct FontState {
  std::unique_ptr<gdi::GlyphSet> glyphs;
  bool reported = false;
  void (*waitForFiles)() = nullptr;
};

FontState& Font() {
  static FontState state;
  return state;
}

// Null when the font cannot be loaded; says so once on standard error.
gdi::GlyphSet* LoadedGlyphs() {
  FontState& font = Font();
  if (!font.glyphs) {
    std::vector<std::string> files;
    for (const char* name : kFontFiles) files.push_back(std::string(kFontDirectory) + "/" + name);
    font.glyphs = std::make_unique<gdi::GlyphSet>(std::move(files));
  }
  gdi::GlyphSet& glyphs = *font.glyphs;
  if (glyphs.Loaded()) return &glyphs;
  if (font.waitForFiles) font.waitForFiles();
  std::string message;
  if (glyphs.Load(&message)) return &glyphs;
  if (!font.reported) {
    std::fprintf(stderr, "%s\n", message.c_str());
    font.reported = true;
  }
  return nullptr;
}

bool FontAvailable() { return LoadedGlyphs() != nullptr; }
const gdi::Glyph* FindGlyph(char32_t code) { return LoadedGlyphs()->Find(code); }
#endif

void DrawGlyphs(gdi::Raster& raster, int x, int y, const char* text, int count, uint32_t ink) {
  if (!FontAvailable()) return;
  for (int i = 0; i < count;) {
    const gdi::TextChar c = gdi::CharAt(text + i, count - i);
    if (c.width > 0) {
      const char32_t code = gdi::DecodeChar(text + i, c.length);
      if (const gdi::Glyph* glyph = code ? FindGlyph(code) : nullptr) {
        // A narrow glyph in a full-width cell sits in its middle; a wide glyph in a
        // half-width cell is cut to the cell.
        const int offset = glyph->width < c.width ? (c.width - glyph->width) / 2 : 0;
        raster.DrawGlyph(x + offset, y, glyph->rows, std::min(glyph->width, c.width), ink);
      }
    }
    x += c.width;
    i += c.length;
  }
}

}  // namespace

#ifdef WIN16_BUILT_IN_FONT
void SetFontFilesWait(void (*)()) {}
#else
void SetFontFilesWait(void (*wait)()) { Font().waitForFiles = wait; }
#endif

namespace gdi {

bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

TextChar CharAt(const char* text, int remaining) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  // A lead byte takes whatever byte follows as its second half. As the last byte of the text it
  // has no partner and counts as one half-width character, which keeps callers from reading past
  // count.
  if (remaining >= 2 && cp932::IsLeadByte(first)) return TextChar{2, kFullWidth};
  if (IsControlByte(first)) return TextChar{1, 0};
  return TextChar{1, kHalfWidth};
}

int TextWidth(const char* text, int count) {
  int width = 0;
  for (int i = 0; i < count;) {
    const TextChar c = CharAt(text + i, count - i);
    width += c.width;
    i += c.length;
  }
  return width;
}

char32_t DecodeChar(const char* bytes, int length) {
  return winnls::Cp932ToUnicode(std::string_view(bytes, static_cast<size_t>(length)));
}

bool TextOutClipped(HDC dc, short x, short y, const char* text, short count, const RECT* clip) {
  DeviceContext* context = Objects().FindDC(dc);
  // An unknown context, a negative count or null text with a positive count fails. A context with
  // no surface, or a count of 0, succeeds without drawing.
  if (!context || count < 0 || (count > 0 && !text)) return false;
  if (!context->OnSurface() || count == 0) return true;
  Raster raster(context->target);
  if (clip) raster.IntersectClip(clip->left, clip->top, clip->right, clip->bottom);
  // The background goes first, or it would cover the glyphs. Three half-width characters at x = 10
  // fill from 10 to 34, 16 pixels high.
  if (context->backMode == OPAQUE) {
    raster.Fill(x, y, x + TextWidth(text, count), y + kTextHeight,
                PixelFromColorRef(context->backColour));
  }
  DrawGlyphs(raster, x, y, text, count, PixelFromColorRef(context->textColour));
  return true;
}

}  // namespace gdi
}  // namespace win16

using win16::gdi::DeviceContext;
using win16::gdi::Objects;

// The colour is stored as given and turned into a pixel only when text is drawn, so the caller
// gets back exactly the value set before.
COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* context = Objects().FindDC(dc);
  if (!context) return CLR_INVALID;
  COLORREF previous = context->textColour;
  context->textColour = colour;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* context = Objects().FindDC(dc);
  if (!context) return CLR_INVALID;
  COLORREF previous = context->backColour;
  context->backColour = colour;
  return previous;
}

short SetBkMode(HDC dc, short mode) {
  DeviceContext* context = Objects().FindDC(dc);
  // 0 is the value of neither mode, so it can stand for failure; a refused mode leaves the old one
  // in place.
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  short previous = context->backMode;
  context->backMode = mode;
  return previous;
}

BOOL TextOut(HDC dc, short x, short y, LPCSTR text, short count) {
  return win16::gdi::TextOutClipped(dc, x, y, text, count, nullptr) ? TRUE : FALSE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, short count) {
  if (!Objects().FindDC(dc)) return 0;
  // Null text or a count of 0 or less still yields the height, so a result of 0 means an unknown
  // context. "ABC" gives 24 in the low word and 16 in the high word.
  const int width = count > 0 && text ? win16::gdi::TextWidth(text, count) : 0;
  return MAKELONG(width, win16::gdi::kTextHeight);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!Objects().FindDC(dc) || !metrics) return FALSE;
  metrics->tmHeight = win16::gdi::kTextHeight;
  metrics->tmAscent = win16::gdi::kTextAscent;
  // 16 - 14 leaves 2 pixels below the baseline.
  metrics->tmDescent = win16::gdi::kTextHeight - win16::gdi::kTextAscent;
  metrics->tmInternalLeading = 0;
  metrics->tmExternalLeading = 0;
  metrics->tmAveCharWidth = win16::gdi::kHalfWidth;
  metrics->tmMaxCharWidth = win16::gdi::kFullWidth;
  return TRUE;
}
