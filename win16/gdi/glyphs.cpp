/*
 * Turns the hex digits of font files into 16-row bitmaps and caches them by code point. Load must
 * succeed before Find returns anything but null. Find then asks the files in order and decodes the
 * first match.
 */
#include "win16/gdi/glyphs.h"

#include <algorithm>
#include <optional>

namespace win16::gdi {
namespace {

constexpr size_t kNarrowDigits = 32;
constexpr int kNarrowWidth = 8;
constexpr int kWideWidth = 16;

std::unique_ptr<Glyph> Decode(const std::string& hex) {
  auto glyph = std::make_unique<Glyph>();
  glyph->width = hex.size() == kNarrowDigits ? kNarrowWidth : kWideWidth;
  const int perRow = glyph->width / 4;
  for (int row = 0; row < kGlyphHeight; ++row) {
    uint16_t bits = 0;
    for (int d = 0; d < perRow; ++d) {
      bits = static_cast<uint16_t>(bits << 4 | std::max(HexDigitValue(hex[row * perRow + d]), 0));
    }
    // Narrow rows move to the high byte, so both widths start at bit 15: digits 18 become 0x1800.
    glyph->rows[row] = static_cast<uint16_t>(bits << (kWideWidth - glyph->width));
  }
  return glyph;
}

}  // namespace

bool GlyphSet::Load(std::string* message) {
  if (loaded_) return true;
  // Opened into a local list, so a failure leaves the set unloaded and Load can be tried again.
  std::vector<HexFontFile> files(paths_.size());
  for (size_t f = 0; f < paths_.size(); ++f) {
    if (!files[f].Open(paths_[f], message)) return false;
  }
  files_ = std::move(files);
  loaded_ = true;
  return true;
}

const Glyph* GlyphSet::Find(char32_t code) {
  if (!loaded_) return nullptr;
  auto cached = decoded_.find(code);
  if (cached != decoded_.end()) return cached->second.get();
  std::unique_ptr<Glyph> glyph;
  for (const HexFontFile& file : files_) {
    if (std::optional<std::string> hex = file.Find(code)) {
      glyph = Decode(*hex);
      break;
    }
  }
  const Glyph* result = glyph.get();
  // A miss is stored as null too, so the files are searched once per code point.
  decoded_.emplace(code, std::move(glyph));
  return result;
}

}  // namespace win16::gdi
