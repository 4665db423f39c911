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

// What else a run keeps for every pixel of the screen: a closing snapshot (the picture's
// colours and its encoded file, at worst stored uncompressed) and a recording (the last
// frame shown, the frame being made and its colour indices).
inline constexpr uint64_t kSnapshotBytesPerPixel = 3 + 4;
inline constexpr uint64_t kRecordingBytesPerPixel = 3;
struct ScreenUse {
  bool snapshot = false;
  bool recording = false;
};
uint64_t BytesPerPixel(const ScreenUse& use);

uint64_t ScreenBytes(int16_t width, int16_t height, const ScreenUse& use = {});

// The bytes this process can still allocate: the least of what its data and
// address-space limits leave beside what it already uses, its control group's room and
// the memory the machine has available. Empty when none of them can be read.
std::optional<uint64_t> ObtainableBytes();

// False, with the reason, when a screen of that size, with what the run keeps for each
// of its pixels, needs more than obtainable.
bool ScreenFits(int16_t width, int16_t height, std::optional<uint64_t> obtainable, std::string* why,
                const ScreenUse& use = {});

}  // namespace win16::headless
