// Finds what really changed between the frame on the screen and the new one. The
// saver clears its whole window every frame, so everything is marked dirty, but only
// the places that held last frame's lines or hold this frame's differ: sending just
// those to the X server is what keeps a frame cheap.
#pragma once

#include <cstdint>
#include <vector>

namespace win16 {

struct PixelRect {
  int x, y, w, h;
  bool operator==(const PixelRect&) const = default;
};

struct PixelView {
  const uint32_t* pixels;  // the pixel at (0, 0)
  int pitch;               // pixels from one row to the next
};

// The tiles of area (tile x tile pixels, aligned to the area's corner) in which now
// differs from shown, merged into rectangles: runs of tiles along a row, and runs of
// rows with the same span.
std::vector<PixelRect> FindChangedTiles(PixelView now, PixelView shown, PixelRect area, int tile);

}  // namespace win16
