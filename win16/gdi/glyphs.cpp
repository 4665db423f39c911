#include "win16/gdi/glyphs.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace win16::gdi {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// zlib reads plain and gzip-compressed files alike.
bool ReadWholeFile(const std::string& path, std::string* out, std::string* message) {
  // Some systems ship the font files compressed only.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) file = gzopen((path + ".gz").c_str(), "rb");
  if (!file) {
    *message = "nightfog: font file " + path + " not found";
    return false;
  }
  out->clear();
  char buffer[1 << 16];
  int read;
  while ((read = gzread(file, buffer, sizeof buffer)) > 0) out->append(buffer, read);
  const bool failed = read < 0;
  gzclose(file);
  if (failed) {
    *message = "nightfog: font file " + path + " cannot be read";
    return false;
  }
  return true;
}

}  // namespace

bool GlyphSet::Load(std::string* message) {
  if (loaded_) return true;
  std::vector<std::string> contents(files_.size());
  for (size_t f = 0; f < files_.size(); ++f) {
    if (!ReadWholeFile(files_[f], &contents[f], message)) return false;
  }
  contents_ = std::move(contents);
  for (size_t f = 0; f < contents_.size(); ++f) {
    const std::string& text = contents_[f];
    size_t line = 0;
    while (line < text.size()) {
      size_t end = text.find('\n', line);
      if (end == std::string::npos) end = text.size();
      size_t colon = text.find(':', line);
      if (colon != std::string::npos && colon < end) {
        char32_t code = 0;
        bool valid = colon > line;
        for (size_t i = line; i < colon && valid; ++i) {
          const int v = HexValue(text[i]);
          valid = v >= 0;
          code = code * 16 + static_cast<char32_t>(v);
        }
        size_t digits = end - colon - 1;
        while (digits > 0 && (text[colon + digits] == '\r')) --digits;
        if (valid && (digits == 32 || digits == 64)) {
          index_.push_back(Entry{code, static_cast<uint32_t>(f),
                                 static_cast<uint32_t>(colon + 1),
                                 static_cast<uint32_t>(digits)});
        }
      }
      line = end + 1;
    }
  }
  std::stable_sort(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) {
    return a.code != b.code ? a.code < b.code : a.file < b.file;
  });
  loaded_ = true;
  return true;
}

const Glyph* GlyphSet::Find(char32_t code) {
  if (!loaded_) return nullptr;
  auto cached = decoded_.find(code);
  if (cached != decoded_.end()) return cached->second.get();
  auto it = std::lower_bound(index_.begin(), index_.end(), code,
                             [](const Entry& e, char32_t c) { return e.code < c; });
  std::unique_ptr<Glyph> glyph;
  if (it != index_.end() && it->code == code) {
    glyph = std::make_unique<Glyph>();
    glyph->width = it->digits == 32 ? 8 : 16;
    const char* hex = contents_[it->file].data() + it->offset;
    const int perRow = glyph->width / 4;
    for (int row = 0; row < kGlyphHeight; ++row) {
      uint16_t bits = 0;
      for (int d = 0; d < perRow; ++d) {
        bits = static_cast<uint16_t>(bits << 4 | std::max(HexValue(hex[row * perRow + d]), 0));
      }
      glyph->rows[row] = static_cast<uint16_t>(bits << (16 - glyph->width));
    }
  }
  const Glyph* result = glyph.get();
  decoded_.emplace(code, std::move(glyph));
  return result;
}

}  // namespace win16::gdi
