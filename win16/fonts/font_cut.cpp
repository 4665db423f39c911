// win16_font_cut OUTPUT.cpp FONT.hex...: writes the source of the layer's built-in
// "System" font (win16/gdi/system_font.h), run while building. It holds the glyph of
// every character code page 932 can name, taken from the first hex font file that has
// one, so that the font the layer draws does not depend on what is installed where the
// program runs.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "win16/winnls/cp932_convert.h"

namespace {

constexpr size_t kNarrowDigits = 32;
constexpr size_t kWideDigits = 64;
constexpr int kRows = 16;

// Every code point a character of one or two bytes of the code page decodes to.
std::set<char32_t> CodePageCharacters() {
  std::set<char32_t> codes;
  for (int first = 1; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    if (char32_t code = win16::winnls::Cp932ToUnicode(one)) codes.insert(code);
    for (int second = 0; second < 256; ++second) {
      const std::string two = one + static_cast<char>(second);
      if (char32_t code = win16::winnls::Cp932ToUnicode(two)) codes.insert(code);
    }
  }
  return codes;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsHex(const std::string& text) {
  for (char c : text) {
    if (DigitValue(c) < 0) return false;
  }
  return !text.empty();
}

// The rows of one glyph from its hex digits, leftmost pixel in bit 15.
std::string RowsOf(const std::string& digits) {
  const int perRow = digits.size() == kNarrowDigits ? 2 : 4;
  std::string rows;
  for (int row = 0; row < kRows; ++row) {
    unsigned bits = 0;
    for (int d = 0; d < perRow; ++d) bits = bits << 4 | static_cast<unsigned>(DigitValue(digits[row * perRow + d]));
    if (perRow == 2) bits <<= 8;
    char text[16];
    std::snprintf(text, sizeof text, "%s0x%04X", row == 0 ? "" : ",", bits);
    rows += text;
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: win16_font_cut OUTPUT.cpp FONT.hex...\n";
    return 2;
  }
  const std::set<char32_t> wanted = CodePageCharacters();
  std::map<char32_t, std::string> digits;  // the first file's glyph wins
  for (int f = 2; f < argc; ++f) {
    std::ifstream file(argv[f]);
    if (!file) {
      std::cerr << "win16_font_cut: cannot read " << argv[f]
                << " (the unifont package's font files are needed to build)\n";
      return 1;
    }
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t colon = line.find(':');
      if (colon == std::string::npos || colon == 0 || colon > 6) continue;
      const std::string code = line.substr(0, colon);
      const std::string glyph = line.substr(colon + 1);
      if (!IsHex(code) || !IsHex(glyph) || (glyph.size() != kNarrowDigits && glyph.size() != kWideDigits)) {
        continue;
      }
      const char32_t point = static_cast<char32_t>(std::stoul(code, nullptr, 16));
      if (wanted.count(point) != 0) digits.emplace(point, glyph);
    }
  }
  if (digits.empty()) {
    std::cerr << "win16_font_cut: no glyph of code page 932 in the font files\n";
    return 1;
  }

  const std::string output = argv[1];
  const std::string temporary = output + ".part";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << "// Written by win16_font_cut while building, from";
    for (int f = 2; f < argc; ++f) out << ' ' << argv[f];
    out << ":\n// " << digits.size() << " glyphs of the characters of code page 932.\n"
        << "#include <algorithm>\n#include <iterator>\n\n"
        << "#include \"win16/gdi/system_font.h\"\n\nnamespace win16::gdi {\nnamespace {\n\n"
        << "const char32_t kCodes[] = {\n";
    for (const auto& [code, glyph] : digits) out << "  0x" << std::hex << static_cast<unsigned long>(code) << std::dec << ",\n";
    out << "};\n\nconst Glyph kGlyphs[] = {\n";
    for (const auto& [code, glyph] : digits) {
      out << "  {" << (glyph.size() == kNarrowDigits ? 8 : 16) << ", {" << RowsOf(glyph) << "}},\n";
    }
    out << "};\n\n}  // namespace\n\n"
        << "const Glyph* SystemFontGlyph(char32_t code) {\n"
        << "  const char32_t* found = std::lower_bound(std::begin(kCodes), std::end(kCodes), code);\n"
        << "  if (found == std::end(kCodes) || *found != code) return nullptr;\n"
        << "  return &kGlyphs[found - std::begin(kCodes)];\n"
        << "}\n\n}  // namespace win16::gdi\n";
    if (!out.flush()) {
      std::cerr << "win16_font_cut: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::perror(("win16_font_cut: " + output).c_str());
    return 1;
  }
  return 0;
}
