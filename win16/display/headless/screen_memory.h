// What a headless screen costs, and whether this process can have it: a size whose
// surfaces cannot be allocated is refused before the run starts, with a message,
// rather than ending in the middle with the allocation failing or the process killed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace win16::headless {

// Three 32-bit pictures of the whole screen: the display's image of it, the composed
// screen and a full-screen window such as a program's main window.
inline constexpr uint64_t kScreenBytesPerPixel = 3 * sizeof(uint32_t);

uint64_t ScreenBytes(int16_t width, int16_t height);

// The bytes this process can still allocate: the least of its data and address-space
// limits, its control group's room and the memory the machine has available. Empty when
// none of them can be read.
std::optional<uint64_t> ObtainableBytes();

// False, with the reason, when a screen of that size needs more than obtainable.
bool ScreenFits(int16_t width, int16_t height, std::optional<uint64_t> obtainable, std::string* why);

}  // namespace win16::headless
