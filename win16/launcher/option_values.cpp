/*
 * Reads sizes and X geometries into 16-bit values, refusing the whole text when a part does not
 * fit. ParseGeometry works on a view that shrinks from the front: TakeDigits and TakeOffset each
 * remove what they have read, so the order of the calls is the grammar itself. ParseSize cuts at
 * the first "x" and reads both halves.
 */
#include "win16/launcher/option_values.h"

#include <cctype>
#include <string_view>

#include "win16/crt/whole_number.h"

namespace win16::launcher {
namespace {

constexpr int16_t kLargest = INT16_MAX;

// The digits at the front of text, taken off it; false when there are none or they do
// not fit.
bool TakeDigits(std::string_view* text, int16_t low, int16_t* value) {
  size_t digits = 0;
  while (digits < text->size() && std::isdigit(static_cast<unsigned char>((*text)[digits]))) ++digits;
  // On failure text is left as it was; the upper limit for every number is 32767.
  if (!crt::ParseWholeNumber(text->substr(0, digits), low, kLargest, value)) return false;
  text->remove_prefix(digits);
  return true;
}

// "+10" or "-10" at the front of text, taken off it.
bool TakeOffset(std::string_view* text, std::optional<EdgeOffset>* offset) {
  // No sign means the offset is absent, which is no error: true is returned and offset stays
  // unset.
  if (text->empty() || (text->front() != '+' && text->front() != '-')) return true;
  EdgeOffset taken;
  taken.fromFarEdge = text->front() == '-';
  text->remove_prefix(1);
  if (!TakeDigits(text, 0, &taken.pixels)) return false;
  *offset = taken;
  return true;
}

}  // namespace

std::optional<Size> ParseSize(const std::string& text) {
  size_t x = text.find('x');
  int16_t width = 0;
  int16_t height = 0;
  if (x == std::string::npos || !crt::ParseWholeNumber(std::string_view(text).substr(0, x), int16_t{1}, kLargest, &width) ||
      !crt::ParseWholeNumber(std::string_view(text).substr(x + 1), int16_t{1}, kLargest, &height)) {
    return std::nullopt;
  }
  return Size{width, height};
}

std::optional<Geometry> ParseGeometry(const std::string& whole) {
  std::string_view text = whole;
  if (text.starts_with('=')) text.remove_prefix(1);
  // Tested after "=" is removed, so "=" alone is refused too.
  if (text.empty()) return std::nullopt;
  Geometry geometry;
  int16_t side = 0;
  if (text.front() != '+' && text.front() != '-' && text.front() != 'x') {
    if (!TakeDigits(&text, 1, &side)) return std::nullopt;
    geometry.width = side;
  }
  if (!text.empty() && (text.front() == 'x' || text.front() == 'X')) {
    text.remove_prefix(1);
    if (!TakeDigits(&text, 1, &side)) return std::nullopt;
    geometry.height = side;
  }
  if (!TakeOffset(&text, &geometry.x)) return std::nullopt;
  // y is tried only after an x: "320x200-0" sets x and leaves y unset.
  if (geometry.x && !TakeOffset(&text, &geometry.y)) return std::nullopt;
  // Whatever no step took, such as a third offset, makes the text invalid.
  if (!text.empty()) return std::nullopt;
  return geometry;
}

}  // namespace win16::launcher
