// How the launcher reads the values of its options: whole numbers, sizes (WxH) and X
// geometries (WxH+X+Y).
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace win16::launcher {

// The whole text as a decimal number of that type.
template <typename Number>
bool ParseNumber(const std::string& text, Number* value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, *value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

using Size = std::pair<int16_t, int16_t>;

// "800x600": both above 0.
std::optional<Size> ParseSize(const std::string& text);

struct Geometry {
  std::optional<Size> size;
  std::optional<std::pair<int16_t, int16_t>> position;  // from the top left corner
};

// An X geometry: "WxH", "WxH+X+Y" or "+X+Y" (offsets from the top left only).
std::optional<Geometry> ParseGeometry(const std::string& text);

}  // namespace win16::launcher
