// Typed text arrives from the desktop as UTF-8; the program reads code page 932 bytes.
#pragma once

#include <string>
#include <string_view>

namespace win16 {

// Characters that code page 932 cannot hold are left out: a key press the program
// cannot read is better dropped than turned into another character.
std::string Cp932FromUtf8(std::string_view utf8);
// For the desktop's window titles; bytes that are no code page 932 text become '?'.
std::string Utf8FromCp932(std::string_view cp932);

}  // namespace win16
