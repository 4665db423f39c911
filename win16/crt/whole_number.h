// A number read from text as strtol would read it, but strict: the whole text is one
// decimal number of the type (optional '-', no blanks, no '+', nothing after it). Options,
// scripts and tools all read numbers this one way.
#pragma once

#include <charconv>
#include <string_view>

namespace crt {

template <typename Number>
bool ParseWholeNumber(std::string_view text, Number* value) {
  const char* end = text.data() + text.size();
  Number parsed{};
  auto result = std::from_chars(text.data(), end, parsed);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return false;
  *value = parsed;
  return true;
}

// The same, and within [low, high].
template <typename Number>
bool ParseWholeNumber(std::string_view text, Number low, Number high, Number* value) {
  Number parsed{};
  if (!ParseWholeNumber(text, &parsed) || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

}  // namespace crt
