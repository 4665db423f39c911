#include "win16/launcher/option_values.h"

namespace win16::launcher {

std::optional<Size> ParseSize(const std::string& text) {
  size_t x = text.find('x');
  int16_t width = 0;
  int16_t height = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), &width) ||
      !ParseNumber(text.substr(x + 1), &height) || width <= 0 || height <= 0) {
    return std::nullopt;
  }
  return Size{width, height};
}

std::optional<Geometry> ParseGeometry(const std::string& text) {
  Geometry geometry;
  size_t plus = text.find('+');
  if (plus != 0) {
    geometry.size = ParseSize(text.substr(0, plus));
    if (!geometry.size) return std::nullopt;
  }
  if (plus == std::string::npos) return geometry;
  size_t second = text.find('+', plus + 1);
  int16_t x = 0;
  int16_t y = 0;
  if (second == std::string::npos || !ParseNumber(text.substr(plus + 1, second - plus - 1), &x) ||
      !ParseNumber(text.substr(second + 1), &y) || x < 0 || y < 0) {
    return std::nullopt;
  }
  geometry.position = std::make_pair(x, y);
  return geometry;
}

}  // namespace win16::launcher
