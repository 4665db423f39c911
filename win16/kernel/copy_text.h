// The one rule every call that fills a caller's buffer follows: copy what fits in
// size - 1 bytes, always terminate, return the number of bytes copied.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace win16 {

inline size_t CopyTextToBuffer(std::string_view text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  size_t count = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return count;
}

}  // namespace win16
