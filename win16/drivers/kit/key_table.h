// A driver's table from its display server's key codes to Windows virtual-key codes: runs of
// consecutive codes on both sides (letters, digits, function keys), then single pairs.
#pragma once

#include <cstdint>
#include <span>

namespace win16 {

template <typename Code>
struct KeyPair {
  Code code;
  uint16_t vk;
};

template <typename Code>
struct KeyRun {
  Code first;
  Code last;
  uint16_t firstVk;
};

template <typename Code>
uint16_t LookUpVirtualKey(Code code, std::span<const KeyRun<Code>> runs,
                          std::span<const KeyPair<Code>> pairs, uint16_t unmapped) {
  for (const KeyRun<Code>& run : runs) {
    if (code >= run.first && code <= run.last) {
      return static_cast<uint16_t>(run.firstVk + (code - run.first));
    }
  }
  for (const KeyPair<Code>& pair : pairs) {
    if (pair.code == code) return pair.vk;
  }
  return unmapped;
}

}  // namespace win16
