// Glyphs from hex font files: lines "XXXX:" followed by 32 hex digits (8x16) or 64
// (16x16). The files are read once and indexed; a glyph is decoded when first asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace win16::gdi {

constexpr int kGlyphHeight = 16;

struct Glyph {
  int width = 0;                 // 8 or 16
  uint16_t rows[kGlyphHeight] = {};  // leftmost pixel in the top bit (bit 15)
};

class GlyphSet {
 public:
  // Earlier files win when several have a glyph for the same code point.
  explicit GlyphSet(std::vector<std::string> files) : files_(std::move(files)) {}

  // Reads the files; false with *message set when one is missing or unreadable.
  bool Load(std::string* message);
  bool Loaded() const { return loaded_; }
  // Null when no file has the code point.
  const Glyph* Find(char32_t code);

 private:
  struct Entry {
    char32_t code;
    uint32_t file;
    uint32_t offset;  // of the first hex digit after the colon
    uint32_t digits;
  };

  std::vector<std::string> files_;
  std::vector<std::string> contents_;
  std::vector<Entry> index_;  // sorted by code, the first file's entry first
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> decoded_;
  bool loaded_ = false;
};

}  // namespace win16::gdi
