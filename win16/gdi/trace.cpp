/*
 * Sends finished trace lines to a file or a string, adding the newline there, and builds them from
 * a word followed by numbers and colours, each after one space.
 */
#include "win16/gdi/trace.h"

#include "win16/gdi/trace_format.h"

namespace win16 {

void FileTrace::Line(std::string_view line) {
  fwrite(line.data(), 1, line.size(), file_);
  fputc('\n', file_);
}

void StringTrace::Line(std::string_view line) {
  text_.append(line);
  text_.push_back('\n');
}

namespace gdi {

TraceLine& TraceLine::Word(std::string_view word) {
  text_.clear();
  text_.append(word);
  return *this;
}

TraceLine& TraceLine::Int(int value) {
  // Room for the longest 32-bit value, the 11 characters of -2147483648, so the conversion's error
  // code needs no check.
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  text_.push_back(' ');
  text_.append(digits, result.ptr);
  return *this;
}

TraceLine& TraceLine::Colour(COLORREF colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const BYTE parts[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  text_.push_back(' ');
  for (BYTE part : parts) {
    text_.push_back(kHex[part >> 4]);
    text_.push_back(kHex[part & 0xF]);
  }
  return *this;
}

// Every caller shares this one line: write it out before asking for the next, which clears it.
TraceLine& ReusableTraceLine(std::string_view word) {
  static TraceLine line;  // keeps its capacity: no allocation per call once warm
  return line.Word(word);
}

}  // namespace gdi
}  // namespace win16
