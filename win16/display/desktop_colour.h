// The colour of the desktop where no window lies (Windows 3.1's default background), as
// a screen pixel 0x00RRGGBB: what a new screen starts as and what composition shows
// between the windows.
#pragma once

#include <cstdint>

namespace win16 {

inline constexpr uint32_t kDesktopColour = 0xC0C0C0;

}  // namespace win16
