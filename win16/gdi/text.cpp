// TextOut and the text metrics of the one font there is, "System". Text draws no trace
// line: the trace has no line for it.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "win16/gdi/font.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/glyphs.h"
#include "win16/gdi/objects.h"
#include "win16/gdi/raster.h"
#include "win16/gdi/text_layout.h"
#include "win16/winnls/cp932.h"
#include "win16/winnls/cp932_convert.h"

namespace win16 {
namespace {

const char kDefaultFontDirectory[] = "/usr/share/unifont";
// The Japanese forms first, then everything else.
const char* const kFontFiles[] = {"unifont_jp.hex", "unifont.hex"};

struct FontState {
  std::string directory = kDefaultFontDirectory;
  std::unique_ptr<gdi::GlyphSet> glyphs;
  bool reported = false;
  void (*waitForFiles)() = nullptr;
};

FontState& Font() {
  static FontState state;
  return state;
}

gdi::GlyphSet& Glyphs() {
  FontState& font = Font();
  if (!font.glyphs) {
    std::vector<std::string> files;
    for (const char* name : kFontFiles) files.push_back(font.directory + "/" + name);
    font.glyphs = std::make_unique<gdi::GlyphSet>(std::move(files));
  }
  return *font.glyphs;
}

// Null when the font cannot be loaded; says so once on standard error.
gdi::GlyphSet* LoadedGlyphs() {
  gdi::GlyphSet& glyphs = Glyphs();
  if (glyphs.Loaded()) return &glyphs;
  if (Font().waitForFiles) Font().waitForFiles();
  std::string message;
  if (glyphs.Load(&message)) return &glyphs;
  if (!Font().reported) {
    std::fprintf(stderr, "%s\n", message.c_str());
    Font().reported = true;
  }
  return nullptr;
}

void DrawGlyphs(gdi::Raster& raster, int x, int y, const char* text, int count, uint32_t ink) {
  gdi::GlyphSet* glyphs = LoadedGlyphs();
  if (!glyphs) return;
  for (int i = 0; i < count;) {
    const gdi::TextChar c = gdi::CharAt(text + i, count - i);
    if (c.width > 0) {
      const char32_t code = gdi::DecodeChar(text + i, c.length);
      if (const gdi::Glyph* glyph = code ? glyphs->Find(code) : nullptr) {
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

void SetFontDirectory(const std::string& directory) {
  FontState& font = Font();
  font.directory = directory;
  font.glyphs.reset();
  font.reported = false;
}

void SetFontFilesWait(void (*wait)()) { Font().waitForFiles = wait; }

bool LoadFontFiles(std::string* message) {
  if (Font().waitForFiles) Font().waitForFiles();
  std::string ignored;
  return Glyphs().Load(message ? message : &ignored);
}

namespace gdi {

bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

TextChar CharAt(const char* text, int remaining) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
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
  if (!context || count < 0 || (count > 0 && !text)) return false;
  if (!context->OnSurface() || count == 0) return true;
  Raster raster(context->target);
  if (clip) raster.IntersectClip(clip->left, clip->top, clip->right, clip->bottom);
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
  const int width = count > 0 && text ? win16::gdi::TextWidth(text, count) : 0;
  return MAKELONG(width, win16::gdi::kTextHeight);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!Objects().FindDC(dc) || !metrics) return FALSE;
  metrics->tmHeight = win16::gdi::kTextHeight;
  metrics->tmAscent = win16::gdi::kTextAscent;
  metrics->tmDescent = win16::gdi::kTextHeight - win16::gdi::kTextAscent;
  metrics->tmInternalLeading = 0;
  metrics->tmExternalLeading = 0;
  metrics->tmAveCharWidth = win16::gdi::kHalfWidth;
  metrics->tmMaxCharWidth = win16::gdi::kFullWidth;
  return TRUE;
}
