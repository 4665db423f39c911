// One hex font file: lines "XXXX:" followed by 32 hex digits (8x16) or 64 (16x16).
// The usual file is plain and sorted by code point: it stays on disk, and a code point
// is found by bisecting the file, so that the memory holds only the glyphs drawn
// (glyphs.h keeps those). A compressed or unsorted file is read whole and indexed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win16/kernel/unique_fd.h"

namespace win16::gdi {

// The value of a hex digit, -1 for any other character.
int HexDigitValue(char c);

class HexFontFile {
 public:
  HexFontFile() = default;
  ~HexFontFile();
  HexFontFile(HexFontFile&& other) noexcept;
  HexFontFile& operator=(HexFontFile&& other) noexcept;
  HexFontFile(const HexFontFile&) = delete;
  HexFontFile& operator=(const HexFontFile&) = delete;

  // Opens path (or path.gz); false with *message set when it is missing or unreadable.
  bool Open(const std::string& path, std::string* message);
  // The hex digits of the code point's glyph; nullopt when the file has none.
  std::optional<std::string> Find(char32_t code) const;

 private:
  struct Entry {
    char32_t code;
    uint32_t offset;  // of the first hex digit after the colon
    uint32_t digits;
  };

  bool ReadWhole(const std::string& path, std::string* message);
  std::optional<std::string> Bisect(char32_t code) const;

  UniqueFd fd_;                // the sorted plain file, bisected on disk
  uint64_t size_ = 0;
  std::string contents_;       // or the whole text of any other file, with its index
  std::vector<Entry> index_;   // sorted by code, the earlier line first
};

}  // namespace win16::gdi
