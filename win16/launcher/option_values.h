// How the launcher reads the values of its options: sizes (WxH) and X geometries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace win16::launcher {

using Size = std::pair<int16_t, int16_t>;

// "800x600": both above 0.
std::optional<Size> ParseSize(const std::string& text);

// One offset of an X geometry: "+10" from the left (top) edge of the screen, "-10" from
// its right (bottom) edge to the window's.
struct EdgeOffset {
  int16_t pixels = 0;
  bool fromFarEdge = false;

  bool operator==(const EdgeOffset&) const = default;
};

// What an X geometry gives; a part it leaves out is the program's default.
struct Geometry {
  std::optional<int16_t> width;
  std::optional<int16_t> height;
  std::optional<EdgeOffset> x;
  std::optional<EdgeOffset> y;
};

// An X geometry as X reads it: [=][W][xH][{+-}X[{+-}Y]], such as "800x600+10+10",
// "320x200-0-0" (the bottom right corner) or "+5+5". Sides are above 0; all parts fit
// 16 bits. Nothing at all is not a geometry.
std::optional<Geometry> ParseGeometry(const std::string& text);

}  // namespace win16::launcher
