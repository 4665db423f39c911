#include "win16/gdi/surface.h"

#include <algorithm>

namespace win16 {

void Surface::Resize(int16_t newWidth, int16_t newHeight, uint32_t fill) {
  width = std::max<int16_t>(newWidth, 0);
  height = std::max<int16_t>(newHeight, 0);
  pixels.assign(static_cast<size_t>(width) * height, fill);
}

}  // namespace win16
