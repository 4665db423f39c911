// Glyphs from hex font files (hex_font_file.h). A glyph is looked up and decoded when
// first asked for and kept from then on: the memory holds the glyphs drawn, not the
// font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win16/gdi/glyph.h"
#include "win16/gdi/hex_font_file.h"

namespace win16::gdi {

class GlyphSet {
 public:
  // Earlier files win when several have a glyph for the same code point.
  explicit GlyphSet(std::vector<std::string> files) : paths_(std::move(files)) {}

  // Opens the files; false with *message set when one is missing or unreadable.
  bool Load(std::string* message);
  bool Loaded() const { return loaded_; }
  // Null when no file has the code point.
  const Glyph* Find(char32_t code);

 private:
  std::vector<std::string> paths_;
  std::vector<HexFontFile> files_;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> decoded_;
  bool loaded_ = false;
};

}  // namespace win16::gdi
