/*
 * Compares two frames tile by tile and returns the differing places as a few rectangles. Each row
 * of tiles is first gathered into horizontal spans, and each span then lengthens a rectangle that
 * ends just above it or starts a new one. Neither view is written to, so copying the pixels is
 * left to the caller.
 */
#include "win16/drivers/kit/changed_tiles.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace win16 {
namespace {

bool TileDiffers(PixelView now, PixelView shown, const PixelRect& t) {
  for (int row = t.y; row < t.y + t.h; ++row) {
    const uint32_t* a = now.pixels + static_cast<ptrdiff_t>(row) * now.pitch + t.x;
    const uint32_t* b = shown.pixels + static_cast<ptrdiff_t>(row) * shown.pitch + t.x;
    if (std::memcmp(a, b, static_cast<size_t>(t.w) * sizeof(uint32_t)) != 0) return true;
  }
  return false;
}

}  // namespace

std::vector<PixelRect> FindChangedTiles(PixelView now, PixelView shown, PixelRect area, int tile) {
  std::vector<PixelRect> result;
  std::vector<PixelRect> spans;
  // Both loops step by tile, so it must be positive; an empty area gives no rectangles.
  for (int y = area.y; y < area.y + area.h; y += tile) {
    int h = std::min(tile, area.y + area.h - y);
    spans.clear();
    for (int x = area.x; x < area.x + area.w; x += tile) {
      PixelRect t{x, y, std::min(tile, area.x + area.w - x), h};
      if (!TileDiffers(now, shown, t)) continue;
      // With tiles of 32, changes at x 0 and 32 make one span 64 wide; a change at 96 starts
      // another.
      if (!spans.empty() && spans.back().x + spans.back().w == x) {
        spans.back().w += t.w;
      } else {
        spans.push_back(t);
      }
    }
    // A span under a rectangle that reaches down to this row, with the same columns,
    // makes that rectangle taller.
    for (const PixelRect& span : spans) {
      auto above = std::find_if(result.begin(), result.end(), [&](const PixelRect& r) {
        return r.x == span.x && r.w == span.w && r.y + r.h == span.y;
      });
      if (above != result.end()) {
        above->h += span.h;
      } else {
        result.push_back(span);
      }
    }
  }
  return result;
}

}  // namespace win16
