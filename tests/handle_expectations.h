// gtest's EXPECT_EQ(handle, 0) takes the 0 as an int, which no handle compares with
// outside the tests; here a handle compares with the number it stands for, and a failed
// expectation prints that number.
#pragma once

#include <ostream>

#include "win16/handle.h"

namespace win16 {

template <typename Kind>
constexpr bool operator==(Handle<Kind> handle, int value) {
  return HandleValue(handle) == value;
}

template <typename Kind>
void PrintTo(Handle<Kind> handle, std::ostream* out) {
  *out << HandleValue(handle);
}

}  // namespace win16
